#pragma once
// Where Thai words end, by libthai's dictionary: Thai is written without
// blanks between its words, so the line-breaking rules alone find no place
// to break it.
#include <cstddef>
#include <string_view>
#include <vector>

namespace backend::text {

bool IsThai(char32_t code);

// Marks in `break_after` (one flag per character of `paragraph`) the end of
// each Thai word inside a stretch of Thai letters; nothing where libthai or
// its dictionary is not installed.
void MarkThaiWordEnds(std::u32string_view paragraph, std::vector<bool>& break_after);

// Maps libthai and reads its dictionary now, on the calling thread, rather
// than at the first Thai paragraph.
void LoadThaiDictionary();

}  // namespace backend::text
