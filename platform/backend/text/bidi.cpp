#include "platform/backend/text/bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <array>

#include "platform/backend/loaded_library.h"
#include "platform/rtl/code_points.h"

namespace backend::text {
namespace {

// The blocks of the right-to-left scripts, and the marks and controls that
// start a right-to-left stretch. Text with none of them reads left to right
// throughout, whatever the algorithm would make of its neutrals.
constexpr std::array kRightToLeft = {
    rtl::CodeRange{0x0590, 0x08FF},   rtl::CodeRange{0x200F, 0x200F},   rtl::CodeRange{0x202B, 0x202B},
    rtl::CodeRange{0x202E, 0x202E},   rtl::CodeRange{0x2067, 0x2067},   rtl::CodeRange{0xFB1D, 0xFDFF},
    rtl::CodeRange{0xFE70, 0xFEFF},   rtl::CodeRange{0x10800, 0x10FFF}, rtl::CodeRange{0x1E800, 0x1EFFF},
};
static_assert(rtl::AreSortedRanges(kRightToLeft));

// FriBidi is loaded on the first paragraph that holds right-to-left text, so
// that a start showing none does not map it.
struct FriBidi : LoadedLibrary {
  FriBidi() : LoadedLibrary("libfribidi.so.0") {}
  TOLVEN_LIBRARY_FUNCTION(fribidi_get_bidi_types);
  TOLVEN_LIBRARY_FUNCTION(fribidi_get_bracket_types);
  TOLVEN_LIBRARY_FUNCTION(fribidi_get_par_embedding_levels_ex);
};

}  // namespace

void LoadFriBidi() { Loaded<FriBidi>(); }

bool HasRightToLeft(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char32_t code) { return rtl::InRanges(kRightToLeft, code); });
}

std::vector<std::uint8_t> EmbeddingLevels(std::u32string_view paragraph) {
  const FriBidi& library = Loaded<FriBidi>();
  std::vector<std::uint8_t> result(paragraph.size(), 0);
  if (!library.Complete()) return result;
  const auto length = FriBidiStrIndex(paragraph.size());
  const auto* codes = reinterpret_cast<const FriBidiChar*>(paragraph.data());
  std::vector<FriBidiCharType> types(paragraph.size());
  std::vector<FriBidiBracketType> brackets(paragraph.size());
  std::vector<FriBidiLevel> levels(paragraph.size());
  library.fribidi_get_bidi_types(codes, length, types.data());
  library.fribidi_get_bracket_types(codes, length, types.data(), brackets.data());
  FriBidiParType direction = FRIBIDI_PAR_ON;
  const bool done = library.fribidi_get_par_embedding_levels_ex(
                        types.data(), brackets.data(), length, &direction, levels.data()) != 0;
  if (done)
    for (std::size_t i = 0; i < paragraph.size(); ++i) result[i] = std::uint8_t(levels[i]);
  return result;
}

}  // namespace backend::text
