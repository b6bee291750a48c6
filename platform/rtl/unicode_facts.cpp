/*
 * Answers questions about a character by a binary search in the generated table of ranges, then
 * testing a bit or the grapheme break value in the word of facts found there.
 */
#include "platform/rtl/unicode_facts.h"

#include <algorithm>

#include "platform/rtl/unicode_table.h"

namespace rtl {
namespace unicode {

std::uint16_t FactsOf(char32_t code) {
  const FactRange* end = kFactRanges + kFactRangeCount;
  // This finds the first range that starts beyond the code, so the one before holds it: with
  // ranges from 0 and 0x41, 0x40 stops at the second and steps back to the first.
  const FactRange* after = std::upper_bound(
      kFactRanges, end, code, [](char32_t c, const FactRange& range) { return c < range.first; });
  return after == kFactRanges ? 0 : after[-1].facts;
}

}  // namespace unicode

bool IsRightToLeft(char32_t code) { return unicode::FactsOf(code) & unicode::kRightToLeft; }
bool NeedsShaping(char32_t code) { return unicode::FactsOf(code) & unicode::kShaped; }
bool BreaksAtBlanksOnly(char32_t code) { return unicode::FactsOf(code) & unicode::kBlanksOnly; }

bool IsRegionalIndicator(char32_t code) {
  return unicode::GraphemeBreakOf(code) == unicode::GraphemeBreak::kRegionalIndicator;
}

bool HasEmojiPresentation(char32_t code) {
  return unicode::FactsOf(code) & unicode::kEmojiPresentation;
}

bool IsDefaultIgnorable(char32_t code) {
  return unicode::FactsOf(code) & unicode::kDefaultIgnorable;
}

}  // namespace rtl
