#pragma once
// Every text the program keeps or passes on holds at most 255 characters; a
// longer one is cut to its first 255.
//
// The part that is kept decides how it is read: when its first 255
// characters are valid UTF-8 they are kept (whatever stray byte follows),
// never ending inside a user-perceived character where the cut can move back
// to its start; any other text is Windows-1252 and keeps its first 255 bytes.
#include <string>
#include <string_view>

namespace rtl {

inline constexpr std::size_t kShortStringMax = 255;

std::string ShortString(std::string_view text);

}  // namespace rtl
