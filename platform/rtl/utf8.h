#pragma once
// Texts are byte strings, as on the original platform. A text whose bytes are
// valid UTF-8 is read as UTF-8; any other text is single-byte (Windows-1252),
// so files written by a Linux editor and by the old program both read right.
#include <cstddef>
#include <string_view>

namespace rtl {

bool IsValidUtf8(std::string_view text);

// The byte length of the longest valid UTF-8 beginning of the text.
std::size_t ValidUtf8Prefix(std::string_view text);

// Length in characters: code points of valid UTF-8, else bytes.
std::size_t CharacterCount(std::string_view text);

// The byte length of the first `count` characters (all of the text if shorter).
std::size_t PrefixBytes(std::string_view text, std::size_t count);

}  // namespace rtl
