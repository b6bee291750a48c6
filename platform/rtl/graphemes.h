#pragma once
// Where one user-perceived character (a grapheme cluster) ends and the next
// begins, close to the Unicode rules: combining marks, the vowel signs and
// viramas of the Indic scripts, joiners, variation selectors, emoji
// modifiers and tags, Hangul jamo and flag pairs stay with what they follow.
#include <cstddef>
#include <string_view>

namespace rtl {

// A mark, sign, joiner or selector that belongs to the character before it.
bool IsClusterExtender(char32_t code);

// Whether a cluster ends before codes[i] (always true at 0 and at the end).
bool IsClusterBoundary(std::u32string_view codes, std::size_t i);

}  // namespace rtl
