#pragma once
// Where one user-perceived character (an extended grapheme cluster) ends and
// the next begins, by the Unicode rules (UAX #29) over the properties of the
// Unicode Character Database the program was built with.
#include <cstddef>
#include <string_view>

namespace rtl {

// A mark, sign, joiner or selector that belongs to the character before it
// (Extend, ZWJ, SpacingMark), or a Hangul vowel or final jamo.
bool IsClusterExtender(char32_t code);

// Whether a cluster ends before codes[i] (always true at 0 and at the end).
bool IsClusterBoundary(std::u32string_view codes, std::size_t i);

}  // namespace rtl
