#include "platform/backend/text/bidi.h"

#include <fribidi.h>

#include <algorithm>

#include "platform/backend/loaded_library.h"
#include "platform/rtl/unicode_facts.h"

namespace backend::text {
namespace {

// FriBidi is loaded on the first paragraph that holds right-to-left text, so
// that a start showing none does not map it.
struct Library {
#define TOLVEN_FRIBIDI_FUNCTIONS(X) \
  X(fribidi_get_bidi_types) X(fribidi_get_bracket_types) X(fribidi_get_par_embedding_levels_ex)
#define TOLVEN_FRIBIDI_POINTER(name) decltype(&::name) name = nullptr;
  TOLVEN_FRIBIDI_FUNCTIONS(TOLVEN_FRIBIDI_POINTER)
  bool loaded = false;
};

Library Load() {
  Library library;
  const LoadedLibrary fribidi("libfribidi.so.0");
  bool all = true;
#define TOLVEN_FRIBIDI_LOOKUP(name) all = fribidi.Find(#name, library.name) && all;
  TOLVEN_FRIBIDI_FUNCTIONS(TOLVEN_FRIBIDI_LOOKUP)
  library.loaded = all;
  return library;
}

const Library& TheLibrary() {
  static const Library library = Load();
  return library;
}

}  // namespace

void LoadFriBidi() { TheLibrary(); }

bool HasRightToLeft(std::u32string_view text) {
  return std::any_of(text.begin(), text.end(), rtl::IsRightToLeft);
}

std::vector<std::uint8_t> EmbeddingLevels(std::u32string_view paragraph) {
  const Library& library = TheLibrary();
  std::vector<std::uint8_t> result(paragraph.size(), 0);
  if (!library.loaded) return result;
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
