#pragma once
// Where a line may break, by the Unicode line-breaking rules (libunibreak):
// at spaces, after hyphens, between Chinese and Japanese characters, and
// between Thai words (libthai's dictionary).
#include <string_view>
#include <vector>

namespace backend::text {

// For each character of one paragraph (no line breaks inside), whether a
// line may break after it; never after the last. None at all where
// libunibreak is not installed (but for Thai words): lines then break at
// blanks alone.
std::vector<bool> BreakOpportunities(std::u32string_view paragraph);

// Maps libunibreak now, on the calling thread, rather than at the first
// paragraph that needs it.
void LoadUnibreak();

}  // namespace backend::text
