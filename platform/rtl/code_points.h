#pragma once
// Texts to code points and back: UTF-8, and the single-byte Windows-1252 the
// program's first data files were written in. The one place where a text
// changes its encoding; Latin-1, which X uses, is code point = byte.
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rtl {

// A block of code points, `first` to `last` inclusive, in the tables of
// scripts and marks that the text routine consults.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// Whether `ranges` are in order, none overlapping: what InRanges needs.
constexpr bool AreSortedRanges(std::span<const CodeRange> ranges) {
  for (std::size_t i = 0; i < ranges.size(); ++i)
    if (ranges[i].first > ranges[i].last || (i > 0 && ranges[i - 1].last >= ranges[i].first))
      return false;
  return true;
}

// Whether `code` lies in one of `ranges` (AreSortedRanges).
constexpr bool InRanges(std::span<const CodeRange> ranges, char32_t code) {
  const auto after = std::upper_bound(ranges.begin(), ranges.end(), code,
                                      [](char32_t c, const CodeRange& r) { return c < r.first; });
  return after != ranges.begin() && code <= std::prev(after)->last;
}

// The byte length of the well-formed UTF-8 sequence that `text` starts with;
// 0 when it starts with none (a stray or cut-short byte, an overlong form, a
// surrogate, a value above U+10FFFF) or is empty.
std::size_t Utf8SequenceLength(std::string_view text);

// The code points of `text`; nothing unless all of it is well-formed UTF-8.
std::optional<std::u32string> FromUtf8(std::string_view text);

// Each byte's Windows-1252 character; the five bytes it leaves undefined keep
// their own value, as Windows maps them.
std::u32string FromWindows1252(std::string_view bytes);

// `codes` are Unicode scalar values (no surrogates, none above U+10FFFF).
std::string ToUtf8(std::u32string_view codes);

}  // namespace rtl
