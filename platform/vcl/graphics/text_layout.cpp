#include "platform/vcl/graphics/text_layout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/text_decoding.h"

namespace vcl {
namespace {

using backend::fonts::Font;
using backend::fonts::GlyphSurface;

// One character as laid out. Prefix "&"s are gone by now; the character one
// of them stood before is `marked` for its underline.
struct Cell {
  char32_t code;
  bool marked;
};

// Cells [begin, end) on one line, `width` pixels wide.
struct Line {
  std::size_t begin;
  std::size_t end;
  int width;
};

bool IsBreak(char32_t code) { return code == U'\r' || code == U'\n'; }
bool IsBlank(char32_t code) { return code == U' ' || code == U'\t'; }

// "&x" marks x, "&&" is one plain "&", a lone "&" at the end is dropped.
std::vector<Cell> ToCells(std::u32string_view codes, bool prefixes) {
  std::vector<Cell> cells;
  cells.reserve(codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) {
    if (!prefixes || codes[i] != U'&') {
      cells.push_back({codes[i], false});
    } else if (++i < codes.size()) {
      cells.push_back({codes[i], codes[i] != U'&'});
    }
  }
  return cells;
}

// Advances along a line whose pen starts at 0 at the line's left end; an
// expanded tab reaches the next stop, every 8 average character widths.
class Pen {
 public:
  Pen(const Font& font, bool expand_tabs)
      : font_(font),
        expand_tabs_(expand_tabs),
        tab_width_(std::max(1, 8 * font.Metrics().average_char_width)) {}

  bool IsTabStop(char32_t code) const { return expand_tabs_ && code == U'\t'; }

  int Advance(char32_t code, int x) const {
    return IsTabStop(code) ? (x / tab_width_ + 1) * tab_width_ - x : font_.Advance(code);
  }

  // The pen after cells [from, to), starting at x.
  int Extend(int x, const std::vector<Cell>& cells, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) x += Advance(cells[i].code, x);
    return x;
  }

 private:
  const Font& font_;
  bool expand_tabs_;
  int tab_width_;
};

// Breaks the paragraph [begin, end) before each word that would pass `limit`.
// The blanks at a break are dropped, and so are blanks that would pass the
// edge at the paragraph's end. A word alone on its line stays there, however
// wide.
void WrapParagraph(const std::vector<Cell>& cells, std::size_t begin, std::size_t end,
                   const Pen& pen, int limit, std::vector<Line>& lines) {
  std::size_t line_begin = begin;
  int width = 0;
  bool has_word = false;
  std::size_t i = begin;
  while (i < end) {
    std::size_t word = i;
    while (word < end && IsBlank(cells[word].code)) ++word;
    std::size_t word_end = word;
    while (word_end < end && !IsBlank(cells[word_end].code)) ++word_end;
    const int with_word = pen.Extend(pen.Extend(width, cells, i, word), cells, word, word_end);
    if (with_word <= limit || (!has_word && word < word_end)) {
      width = with_word;
      has_word = has_word || word < word_end;
      i = word_end;
      continue;
    }
    lines.push_back({line_begin, i, width});
    if (word == word_end) return;
    line_begin = word;
    width = pen.Extend(0, cells, word, word_end);
    i = word_end;
  }
  lines.push_back({line_begin, i, width});
}

// Each CR LF, LF CR, lone CR and lone LF ends one line; a break at the very
// end of the text starts no further line.
std::vector<Line> BreakLines(const std::vector<Cell>& cells, const Pen& pen, unsigned format,
                             int limit) {
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool wrap = !single && (format & DT_WORDBREAK) != 0;
  std::vector<Line> lines;
  const auto add_paragraph = [&](std::size_t begin, std::size_t end) {
    if (wrap)
      WrapParagraph(cells, begin, end, pen, limit, lines);
    else
      lines.push_back({begin, end, pen.Extend(0, cells, begin, end)});
  };
  std::size_t start = 0;
  for (std::size_t i = 0; i < cells.size();) {
    if (single || !IsBreak(cells[i].code)) {
      ++i;
      continue;
    }
    add_paragraph(start, i);
    const char32_t partner = cells[i].code == U'\r' ? U'\n' : U'\r';
    i += i + 1 < cells.size() && cells[i + 1].code == partner ? 2 : 1;
    start = i;
  }
  if (start < cells.size()) add_paragraph(start, cells.size());
  return lines;
}

int LineLeft(const TRect& rect, const Line& line, unsigned format) {
  if (format & DT_CENTER) return rect.Left + (rect.Width() - line.width) / 2;
  if (format & DT_RIGHT) return rect.Right - line.width;
  return rect.Left;
}

// Tab gaps are neither drawn nor underlined; an underline runs under each
// character's full advance, so a marked character's bar meets its neighbours'.
void DrawLine(const GlyphSurface& surface, const Font& font, const Pen& pen,
              const std::vector<Cell>& cells, const Line& line, int left, int top,
              std::uint32_t rgb, bool underline) {
  const backend::fonts::FontMetrics& metrics = font.Metrics();
  const int baseline = top + metrics.ascent;
  const int bar_top = baseline + metrics.underline_offset;
  int x = 0;
  for (std::size_t i = line.begin; i < line.end; ++i) {
    const Cell& cell = cells[i];
    const int advance = pen.Advance(cell.code, x);
    if (!pen.IsTabStop(cell.code)) {
      font.Draw(surface, left + x, baseline, cell.code, rgb);
      if (underline || cell.marked)
        backend::fonts::FillBar(surface, left + x, bar_top, left + x + advance,
                                bar_top + metrics.underline_thickness, rgb);
    }
    x += advance;
  }
}

}  // namespace

int DrawTextBox(const GlyphSurface* surface, const Font& font, std::uint32_t rgb, bool underline,
                std::string_view text, TRect& rect, unsigned format) {
  const std::vector<Cell> cells = ToCells(rtl::DecodeText(text), (format & DT_NOPREFIX) == 0);
  const Pen pen(font, (format & DT_EXPANDTABS) != 0);
  const std::vector<Line> lines = BreakLines(cells, pen, format, rect.Width());
  const int line_height = font.Metrics().height;
  const int height = int(lines.size()) * line_height;

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect.Right = rect.Left + widest;
    rect.Bottom = rect.Top + height;
    return height;
  }
  if (lines.empty()) return 0;

  int top = rect.Top;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      top += (rect.Height() - line_height) / 2;
    else if (format & DT_BOTTOM)
      top = rect.Bottom - line_height;
  }

  if (surface) {
    GlyphSurface clipped = *surface;
    if (!(format & DT_NOCLIP)) {
      clipped.clip_left = std::max(clipped.clip_left, rect.Left);
      clipped.clip_top = std::max(clipped.clip_top, rect.Top);
      clipped.clip_right = std::min(clipped.clip_right, rect.Right);
      clipped.clip_bottom = std::min(clipped.clip_bottom, rect.Bottom);
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
      const int line_top = top + int(n) * line_height;
      if (line_top >= clipped.clip_bottom) break;
      if (line_top + line_height <= clipped.clip_top) continue;
      DrawLine(clipped, font, pen, cells, lines[n], LineLeft(rect, lines[n], format), line_top,
               rgb, underline);
    }
  }
  return top - rect.Top + height;
}

int TextWidth(const Font& font, std::string_view text) {
  int width = 0;
  for (const char32_t code : rtl::DecodeText(text)) width += font.Advance(code);
  return width;
}

}  // namespace vcl
