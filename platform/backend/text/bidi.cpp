#include "platform/backend/text/bidi.h"

#include <fribidi.h>

namespace backend::text {

bool HasRightToLeft(std::u32string_view text) {
  for (const char32_t code : text) {
    const FriBidiCharType type = fribidi_get_bidi_type(code);
    if (FRIBIDI_IS_RTL(type) || type == FRIBIDI_TYPE_RLE || type == FRIBIDI_TYPE_RLO ||
        type == FRIBIDI_TYPE_RLI)
      return true;
  }
  return false;
}

std::vector<std::uint8_t> EmbeddingLevels(std::u32string_view paragraph) {
  const auto length = FriBidiStrIndex(paragraph.size());
  const auto* codes = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  std::vector<FriBidiCharType> types(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  std::vector<FriBidiLevel> levels(paragraph.size());
  fribidi_get_bidi_types(codes, length, types.data());
  fribidi_get_bracket_types(codes, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  const bool done = fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length,
                                                        &direction, levels.data()) != 0;
  std::vector<std::uint8_t> result(paragraph.size(), 0);
  if (done)
    for (std::size_t i = 0; i < paragraph.size(); ++i) result[i] = std::uint8_t(levels[i]);
  return result;
}

}  // namespace backend::text
