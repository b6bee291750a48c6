#include "platform/rtl/graphemes.h"

#include "platform/rtl/unicode_table.h"

namespace rtl {
namespace {

using unicode::GraphemeBreak;
using unicode::IndicConjunct;

bool IsControlBreak(GraphemeBreak value) {
  return value == GraphemeBreak::kControl || value == GraphemeBreak::kCR ||
         value == GraphemeBreak::kLF;
}

// The Hangul syllable rules: a leading jamo takes what can follow it, a
// vowel or open syllable a vowel or trailing jamo, a closed one trailing jamo.
bool JoinsHangul(GraphemeBreak before, GraphemeBreak after) {
  using enum GraphemeBreak;
  switch (before) {
    case kL: return after == kL || after == kV || after == kLV || after == kLVT;
    case kLV:
    case kV: return after == kV || after == kT;
    case kLVT:
    case kT: return after == kT;
    default: return false;
  }
}

// An emoji, any extenders, a zero-width joiner, then the emoji codes[i].
bool JoinsEmoji(std::u32string_view codes, std::size_t i) {
  if (!(unicode::FactsOf(codes[i]) & unicode::kExtendedPictographic)) return false;
  if (unicode::GraphemeBreakOf(codes[i - 1]) != GraphemeBreak::kZwj) return false;
  std::size_t k = i - 1;
  while (k > 0 && unicode::GraphemeBreakOf(codes[k - 1]) == GraphemeBreak::kExtend) --k;
  return k > 0 && (unicode::FactsOf(codes[k - 1]) & unicode::kExtendedPictographic);
}

// A consonant, then linkers and extenders among which at least one linker,
// then the consonant codes[i]: an Indic conjunct.
bool JoinsConjunct(std::u32string_view codes, std::size_t i) {
  if (unicode::IndicConjunctOf(codes[i]) != IndicConjunct::kConsonant) return false;
  bool linked = false;
  for (std::size_t k = i; k > 0; --k) {
    switch (unicode::IndicConjunctOf(codes[k - 1])) {
      case IndicConjunct::kLinker: linked = true; break;
      case IndicConjunct::kExtend: break;
      case IndicConjunct::kConsonant: return linked;
      case IndicConjunct::kNone: return false;
    }
  }
  return false;
}

// Regional indicators pair up from the start of their run.
bool JoinsFlag(std::u32string_view codes, std::size_t i) {
  std::size_t run = 0;
  while (run < i && unicode::GraphemeBreakOf(codes[i - 1 - run]) ==
                        GraphemeBreak::kRegionalIndicator)
    ++run;
  return run % 2 == 1;
}

}  // namespace

bool IsClusterExtender(char32_t code) {
  using enum GraphemeBreak;
  const GraphemeBreak value = unicode::GraphemeBreakOf(code);
  return value == kExtend || value == kZwj || value == kSpacingMark || value == kV || value == kT;
}

bool IsClusterBoundary(std::u32string_view codes, std::size_t i) {
  using enum GraphemeBreak;
  if (i == 0 || i >= codes.size()) return true;
  const GraphemeBreak before = unicode::GraphemeBreakOf(codes[i - 1]);
  const GraphemeBreak after = unicode::GraphemeBreakOf(codes[i]);
  if (before == kCR && after == kLF) return false;
  if (IsControlBreak(before) || IsControlBreak(after)) return true;
  if (JoinsHangul(before, after)) return false;
  if (after == kExtend || after == kZwj || after == kSpacingMark || before == kPrepend)
    return false;
  if (JoinsConjunct(codes, i) || JoinsEmoji(codes, i)) return false;
  if (before == kRegionalIndicator && after == kRegionalIndicator) return !JoinsFlag(codes, i);
  return true;
}

}  // namespace rtl
