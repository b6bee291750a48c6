#pragma once
// The Unicode Bidirectional Algorithm (FriBidi) for one paragraph.
#include <cstdint>
#include <string_view>
#include <vector>

namespace backend::text {

// Whether any character of `text` is right to left, an Arabic number or
// starts a right-to-left stretch (rtl::IsRightToLeft): only then does a
// paragraph need the algorithm.
bool HasRightToLeft(std::u32string_view text);

// The embedding level of each character (even: left to right, odd: right to
// left); the paragraph's direction comes from its first strong character,
// left to right when it has none. All left to right where FriBidi is not
// installed.
std::vector<std::uint8_t> EmbeddingLevels(std::u32string_view paragraph);

// Maps FriBidi now, on the calling thread, rather than at the first
// paragraph that needs it.
void LoadFriBidi();

}  // namespace backend::text
