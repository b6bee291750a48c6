#pragma once
// What the text routine needs to know of a character, from the Unicode
// Character Database the program was built with (docs/unicode.md): one
// table, generated at build time, answers all of it.
namespace rtl {

// Whether the character makes its paragraph need the bidirectional
// algorithm: a right-to-left letter, an Arabic number, or a control that
// opens a right-to-left stretch.
bool IsRightToLeft(char32_t code);

// Whether runs holding the character are shaped: the letters of scripts
// that join or combine into clusters, the marks, joiners and selectors that
// belong to the character before, Hangul jamo and regional indicators.
bool NeedsShaping(char32_t code);

// Whether lines break beside the character at blanks alone: Latin, Greek,
// Cyrillic and their punctuation and symbols, as the system the program's
// layouts come from did (so "ninety-nine" stays whole). A break the
// line-breaking rules allow elsewhere is taken where a character of any
// other script, or a wide (East Asian) one or an emoji, stands beside it.
bool BreaksAtBlanksOnly(char32_t code);

// One of the regional indicators, which pair into flags.
bool IsRegionalIndicator(char32_t code);

// Whether the character is an emoji unless the text selector follows it.
bool HasEmojiPresentation(char32_t code);

// Whether the character is never drawn (joiners, direction marks and
// controls, selectors, the soft hyphen): it has no glyph and no width.
bool IsDefaultIgnorable(char32_t code);

}  // namespace rtl
