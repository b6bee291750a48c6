#pragma once
// Every text the program keeps or passes on holds at most 255 characters; a
// longer one is cut to its first 255, never inside a character.
#include <string>
#include <string_view>

namespace rtl {

inline constexpr std::size_t kShortStringMax = 255;

std::string ShortString(std::string_view text);

}  // namespace rtl
