#pragma once
// The table of Unicode facts the build generates from the Unicode Character
// Database (tools/unicode_table_compiler.cpp): for each range of code points
// that share all of them, one word of facts. Private to the runtime library
// and its generator; the rest of the program asks unicode_facts.h and
// graphemes.h.
#include <cstddef>
#include <cstdint>

namespace rtl::unicode {

// Grapheme_Cluster_Break (GraphemeBreakProperty.txt).
enum class GraphemeBreak : std::uint8_t {
  kOther, kCR, kLF, kControl, kExtend, kZwj, kRegionalIndicator, kPrepend, kSpacingMark,
  kL, kV, kT, kLV, kLVT,
};

// Indic_Conjunct_Break (DerivedCoreProperties.txt, from Unicode 15.1 on).
enum class IndicConjunct : std::uint8_t { kNone, kLinker, kConsonant, kExtend };

// The layout of one word of facts.
inline constexpr std::uint16_t kGraphemeBreakMask = 0x000F;
inline constexpr int kIndicConjunctShift = 4;
inline constexpr std::uint16_t kIndicConjunctMask = 0x0030;
inline constexpr std::uint16_t kExtendedPictographic = 0x0040;
inline constexpr std::uint16_t kRightToLeft = 0x0080;
inline constexpr std::uint16_t kShaped = 0x0100;
inline constexpr std::uint16_t kBlanksOnly = 0x0200;
inline constexpr std::uint16_t kEmojiPresentation = 0x0400;
inline constexpr std::uint16_t kDefaultIgnorable = 0x0800;

// Code points from `first` up to the next range's first share `facts`. The
// ranges are sorted and the first starts at 0.
struct FactRange {
  char32_t first;
  std::uint16_t facts;
};

extern const FactRange kFactRanges[];
extern const std::size_t kFactRangeCount;

// The word of facts of `code`.
std::uint16_t FactsOf(char32_t code);

inline GraphemeBreak GraphemeBreakOf(char32_t code) {
  return GraphemeBreak(FactsOf(code) & kGraphemeBreakMask);
}

inline IndicConjunct IndicConjunctOf(char32_t code) {
  return IndicConjunct((FactsOf(code) & kIndicConjunctMask) >> kIndicConjunctShift);
}

}  // namespace rtl::unicode
