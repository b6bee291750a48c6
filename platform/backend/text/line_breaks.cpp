#include "platform/backend/text/line_breaks.h"

#include <linebreak.h>

#include <string>

#include "platform/rtl/loaded_library.h"
#include "platform/backend/text/thai_words.h"
#include "platform/rtl/unicode_facts.h"

namespace backend::text {

namespace {

// The library's tables predate flags and end its text at U+FFFF (where it
// fails an assertion): a flag's first half goes in as an ideograph and its
// second as a combining mark, so flags break like ideographs and never in
// two; U+FFFF as the replacement character.
std::u32string Understood(std::u32string_view paragraph) {
  std::u32string codes(paragraph);
  bool second_half = false;
  for (char32_t& code : codes) {
    if (rtl::IsRegionalIndicator(code)) {
      code = second_half ? U'\u0300' : U'\u2F00';
      second_half = !second_half;
      continue;
    }
    second_half = false;
    if (code == 0xFFFF) code = U'\uFFFD';
  }
  return codes;
}

// The library is loaded on the first text that asks, so that a start
// showing Latin text (which breaks at blanks alone) does not map it.
struct Unibreak : rtl::LoadedLibrary {
  Unibreak() : rtl::LoadedLibrary("libunibreak.so.1") {
    if (Complete()) init_linebreak();
  }
  TOLVEN_LIBRARY_FUNCTION(init_linebreak);
  TOLVEN_LIBRARY_FUNCTION(set_linebreaks_utf32);
};

}  // namespace

void LoadUnibreak() { rtl::Loaded<Unibreak>(); }

std::vector<bool> BreakOpportunities(std::u32string_view paragraph) {
  const Unibreak& library = rtl::Loaded<Unibreak>();
  std::vector<bool> allowed(paragraph.size(), false);
  if (library.Complete() && !paragraph.empty()) {
    std::vector<char> breaks(paragraph.size());
    const std::u32string codes = Understood(paragraph);
    library.set_linebreaks_utf32(reinterpret_cast<const utf32_t*>(codes.data()), codes.size(),
                                 nullptr, breaks.data());
    for (std::size_t i = 0; i + 1 < paragraph.size(); ++i)
      allowed[i] = breaks[i] == LINEBREAK_ALLOWBREAK || breaks[i] == LINEBREAK_MUSTBREAK;
  }
  // The rules leave Thai to a dictionary (its letters are of the class
  // "complex context"): its words end where libthai's says.
  MarkThaiWordEnds(paragraph, allowed);
  return allowed;
}

}  // namespace backend::text
