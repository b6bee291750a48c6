#pragma once
// The runs of the text routine: a paragraph itemised by direction and font
// (the font asked for where it has the character, else the first fallback
// that has it), each run shaped, so that the routine measures and draws the
// same glyphs. Private to text_layout.cpp.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/backend/fonts/font.h"

namespace vcl::text {

// One character as laid out. Prefix "&"s are gone by now; the character one
// of them stood before is `marked` for its underline.
struct Cell {
  char32_t code;
  bool marked;
};

struct Glyph {
  const backend::fonts::Font* font;
  std::uint32_t index;
  std::size_t cluster;  // the cell of the first character it draws
  int advance;
  int x_offset;
  int y_offset;  // upwards
};

// Cells [begin, end) at one embedding level in one font, their glyphs in
// visual order. A tab run (expanded tabs) has no glyphs: the pen steps to
// the next stop.
struct Run {
  std::size_t begin;
  std::size_t end;
  std::uint8_t level;
  bool tabs;
  std::vector<Glyph> glyphs;
};

struct Runs {
  std::vector<Run> runs;           // in logical order
  std::vector<int> advances;       // per cell: its glyphs' advances, 0 for a tab
  std::vector<bool> underlined;    // per cell: the "&" marked its cluster
};

// Whether runs of `codes` will be shaped (HarfBuzz), and need the
// bidirectional algorithm (FriBidi).
struct Libraries {
  bool shaping;
  bool bidi;
};
Libraries LibrariesFor(std::u32string_view codes);

// Adds the runs of the paragraph cells[begin, end) to `runs` (sized for all
// cells). With `expand_tabs` each tab is a tab run.
void AddParagraph(const backend::fonts::Font& font, const std::vector<Cell>& cells,
                  std::size_t begin, std::size_t end, bool expand_tabs, Runs& runs);

}  // namespace vcl::text
