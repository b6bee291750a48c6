/*
 * Finds whether text needs bidirectional treatment and, through FriBidi, the level of each
 * character. The library is shared by the whole process, and the level arrays run parallel to the
 * paragraph.
 */
#include "platform/backend/text/bidi.h"

#include <fribidi.h>

#include <algorithm>

#include "platform/rtl/loaded_library.h"
#include "platform/rtl/unicode_facts.h"

namespace backend::text {
namespace {

// FriBidi is loaded on the first paragraph that holds right-to-left text, so
// that a start showing none does not map it.
struct FriBidi : rtl::LoadedLibrary {
  FriBidi() : rtl::LoadedLibrary("libfribidi.so.0") {}
  TOLVEN_LIBRARY_FUNCTION(fribidi_get_bidi_types);
  TOLVEN_LIBRARY_FUNCTION(fribidi_get_bracket_types);
  TOLVEN_LIBRARY_FUNCTION(fribidi_get_par_embedding_levels_ex);
};

}  // namespace

void LoadFriBidi() { rtl::Loaded<FriBidi>(); }

bool HasRightToLeft(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), rtl::IsRightToLeft);
}

std::vector<std::uint8_t> EmbeddingLevels(std::u32string_view paragraph) {
  const FriBidi& library = rtl::Loaded<FriBidi>();
  std::vector<std::uint8_t> result(paragraph.size(), 0);
  // Without the library the zeros stand, which read as left to right throughout.
  if (!library.Complete()) return result;
  const auto length = FriBidiStrIndex(paragraph.size());
  // Both types are 32-bit code points, so the text is read in place without a copy.
  const auto* codes = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  std::vector<FriBidiCharType> types(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  std::vector<FriBidiLevel> levels(paragraph.size());
  library.fribidi_get_bidi_types(codes, length, types.data());
  // Takes the types just filled in, so it must follow that call.
  library.fribidi_get_bracket_types(codes, length, types.data(), brackets.data());
  // A neutral start lets the text decide the direction; the call writes the one it settled on back
  // here.
  FriBidiParType direction = FRIBIDI_PAR_ON;
  const bool done = library.fribidi_get_par_embedding_levels_ex(
                        types.data(), brackets.data(), length, &direction, levels.data()) != 0;
  // The call returns 0 on failure, and the levels are then left unread.
  if (done)
    for (std::size_t i = 0; i < paragraph.size(); ++i) result[i] = std::uint8_t(levels[i]);
  return result;
}

}  // namespace backend::text
