#include "platform/vcl/text/text_layout.h"

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "platform/backend/text/bidi.h"
#include "platform/backend/text/line_breaks.h"
#include "platform/rtl/text_decoding.h"
#include "platform/rtl/unicode_facts.h"
#include "platform/vcl/text/text_runs.h"

namespace vcl {
namespace {

using backend::fonts::Font;
using backend::fonts::GlyphSurface;
using text::Cell;
using text::Run;
using text::Runs;

// Cells [begin, end) on one line, `width` pixels wide.
struct Line {
  std::size_t begin;
  std::size_t end;
  int width;
};

struct Paragraph {
  std::size_t begin;
  std::size_t end;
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

// Each CR LF, LF CR, lone CR and lone LF ends one paragraph; a break at the
// very end of the text starts no further one. A single line is one paragraph.
std::vector<Paragraph> Paragraphs(const std::vector<Cell>& cells, bool single) {
  if (single) return cells.empty() ? std::vector<Paragraph>{} : std::vector<Paragraph>{{0, cells.size()}};
  std::vector<Paragraph> paragraphs;
  std::size_t start = 0;
  for (std::size_t i = 0; i < cells.size();) {
    if (!IsBreak(cells[i].code)) {
      ++i;
      continue;
    }
    paragraphs.push_back({start, i});
    const char32_t partner = cells[i].code == U'\r' ? U'\n' : U'\r';
    i += i + 1 < cells.size() && cells[i + 1].code == partner ? 2u : 1u;
    start = i;
  }
  if (start < cells.size()) paragraphs.push_back({start, cells.size()});
  return paragraphs;
}

// Advances along a line whose pen starts at 0 at the line's left end; an
// expanded tab reaches the next stop, every 8 average character widths.
class Pen {
 public:
  Pen(const Font& font, const std::vector<Cell>& cells, const Runs& runs, bool expand_tabs)
      : cells_(cells),
        runs_(runs),
        expand_tabs_(expand_tabs),
        tab_width_(std::max(1, 8 * font.Metrics().average_char_width)) {}

  bool IsTabStop(std::size_t cell) const { return expand_tabs_ && cells_[cell].code == U'\t'; }

  int Advance(std::size_t cell, int x) const {
    return IsTabStop(cell) ? (x / tab_width_ + 1) * tab_width_ - x : runs_.advances[cell];
  }

  // The pen after cells [from, to), starting at x.
  int Extend(int x, std::size_t from, std::size_t to) const {
    for (std::size_t i = from; i < to; ++i) x += Advance(i, x);
    return x;
  }

 private:
  const std::vector<Cell>& cells_;
  const Runs& runs_;
  bool expand_tabs_;
  int tab_width_;
};

// Breaks the paragraph [begin, end) before each word that would pass `limit`.
// A word ends at a blank or where the line-breaking rules allow a break (so
// Chinese breaks between characters, but never before its full stop). The blanks at a break are dropped, and
// so are blanks that would pass the edge at the paragraph's end. A word
// alone on its line stays there, however wide.
void WrapParagraph(const std::vector<Cell>& cells, const Paragraph& paragraph, const Pen& pen,
                   int limit, std::vector<Line>& lines) {
  const std::size_t begin = paragraph.begin, end = paragraph.end;
  std::u32string codes;
  for (std::size_t i = begin; i < end; ++i) codes.push_back(cells[i].code);
  const bool other_scripts = std::any_of(codes.begin(), codes.end(), [](char32_t code) {
    return !rtl::BreaksAtBlanksOnly(code);
  });
  const std::vector<bool> break_after = other_scripts
                                            ? backend::text::BreakOpportunities(codes)
                                            : std::vector<bool>(codes.size(), false);
  const auto breaks_before = [&](std::size_t i) {
    return break_after[i - 1 - begin] &&
           !(rtl::BreaksAtBlanksOnly(cells[i - 1].code) && rtl::BreaksAtBlanksOnly(cells[i].code));
  };
  std::size_t line_begin = begin;
  int width = 0;
  bool has_word = false;
  std::size_t i = begin;
  while (i < end) {
    std::size_t word = i;
    while (word < end && IsBlank(cells[word].code)) ++word;
    std::size_t word_end = word;
    while (word_end < end && !IsBlank(cells[word_end].code) &&
           (word_end == word || !breaks_before(word_end)))
      ++word_end;
    const int with_word = pen.Extend(pen.Extend(width, i, word), word, word_end);
    if (with_word <= limit || (!has_word && word < word_end)) {
      width = with_word;
      has_word = has_word || word < word_end;
      i = word_end;
      continue;
    }
    lines.push_back({line_begin, i, width});
    if (word == word_end) return;
    line_begin = word;
    width = pen.Extend(0, word, word_end);
    i = word_end;
  }
  lines.push_back({line_begin, i, width});
}

std::vector<Line> BreakLines(const std::vector<Cell>& cells,
                             const std::vector<Paragraph>& paragraphs, const Pen& pen,
                             bool wrap, int limit) {
  std::vector<Line> lines;
  for (const Paragraph& paragraph : paragraphs) {
    if (wrap)
      WrapParagraph(cells, paragraph, pen, limit, lines);
    else
      lines.push_back({paragraph.begin, paragraph.end, pen.Extend(0, paragraph.begin, paragraph.end)});
  }
  return lines;
}

int LineLeft(const TRect& rect, const Line& line, unsigned format) {
  if (format & DT_CENTER) return rect.Left + (rect.Width() - line.width) / 2;
  if (format & DT_RIGHT) return rect.Right - line.width;
  return rect.Left;
}

// The part of a run on one line.
struct Piece {
  const Run* run;
  std::size_t begin;
  std::size_t end;
};

// The runs on a line in the order they are seen: from the highest level
// down to the lowest odd one, each sequence of pieces at that level or
// higher is reversed (the bidirectional algorithm's rule L2).
std::vector<Piece> VisualPieces(const Runs& runs, const Line& line) {
  std::vector<Piece> pieces;
  for (const Run& run : runs.runs) {
    const std::size_t begin = std::max(run.begin, line.begin), end = std::min(run.end, line.end);
    if (begin < end) pieces.push_back({&run, begin, end});
  }
  std::uint8_t highest = 0, lowest_odd = 255;
  for (const Piece& piece : pieces) {
    highest = std::max(highest, piece.run->level);
    if (piece.run->level % 2 != 0) lowest_odd = std::min(lowest_odd, piece.run->level);
  }
  for (int level = highest; level >= lowest_odd && level > 0; --level) {
    for (std::size_t i = 0; i < pieces.size();) {
      if (pieces[i].run->level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < pieces.size() && pieces[j].run->level >= level) ++j;
      std::reverse(pieces.begin() + long(i), pieces.begin() + long(j));
      i = j;
    }
  }
  return pieces;
}

// Tab gaps are neither drawn nor underlined; an underline runs under each
// cluster's full advance, so a marked character's bar meets its neighbours'.
void DrawLine(const GlyphSurface& surface, const Font& font, const Pen& pen, const Runs& runs,
              const Line& line, int left, int top, std::uint32_t rgb, bool underline) {
  const backend::fonts::FontMetrics& metrics = font.Metrics();
  const int baseline = top + metrics.ascent;
  const int bar_top = baseline + metrics.underline_offset;
  // A tab's stop is found in reading order, from the line's logical start.
  std::vector<int> tab_advances(line.end - line.begin, 0);
  for (std::size_t i = line.begin, x = 0; i < line.end; ++i) {
    const int advance = pen.Advance(i, int(x));
    if (pen.IsTabStop(i)) tab_advances[i - line.begin] = advance;
    x += std::size_t(advance);
  }
  int x = 0;
  for (const Piece& piece : VisualPieces(runs, line)) {
    if (piece.run->tabs) {
      for (std::size_t i = piece.begin; i < piece.end; ++i) x += tab_advances[i - line.begin];
      continue;
    }
    for (const text::Glyph& glyph : piece.run->glyphs) {
      if (glyph.cluster < piece.begin || glyph.cluster >= piece.end) continue;
      glyph.font->DrawGlyph(surface, left + x + glyph.x_offset, baseline - glyph.y_offset,
                            glyph.index, rgb);
      if (underline || runs.underlined[glyph.cluster])
        backend::fonts::FillBar(surface, left + x, bar_top, left + x + glyph.advance,
                                bar_top + metrics.underline_thickness, rgb);
      x += glyph.advance;
    }
  }
}

Runs LayOut(const Font& font, const std::vector<Cell>& cells,
            const std::vector<Paragraph>& paragraphs, bool expand_tabs) {
  Runs runs;
  runs.advances.assign(cells.size(), 0);
  runs.underlined.assign(cells.size(), false);
  for (const Paragraph& paragraph : paragraphs)
    text::AddParagraph(font, cells, paragraph.begin, paragraph.end, expand_tabs, runs);
  return runs;
}

}  // namespace

void PrepareTextLibraries(std::string_view text) {
  const std::u32string codes = rtl::DecodeText(text);
  const text::Libraries needed = text::LibrariesFor(codes);
  const bool breaks = std::any_of(codes.begin(), codes.end(),
                                  [](char32_t code) { return !rtl::BreaksAtBlanksOnly(code); });
  // Started from the program's own thread alone; the futures wait at the
  // end for a mapping still under way.
  static bool shaping_asked = false, bidi_asked = false, breaks_asked = false;
  static std::vector<std::future<void>> loading;
  const bool shaping = needed.shaping && !shaping_asked, bidi = needed.bidi && !bidi_asked,
             unibreak = breaks && !breaks_asked;
  if (!shaping && !bidi && !unibreak) return;
  shaping_asked |= shaping;
  bidi_asked |= bidi;
  breaks_asked |= unibreak;
  loading.push_back(std::async(std::launch::async, [shaping, bidi, unibreak] {
    if (shaping) backend::fonts::LoadHarfBuzz();
    if (bidi) backend::text::LoadFriBidi();
    if (unibreak) backend::text::LoadUnibreak();
  }));
}

int DrawTextBox(const GlyphSurface* surface, const Font& font, std::uint32_t rgb, bool underline,
                std::string_view text, TRect& rect, unsigned format) {
  const std::vector<Cell> cells = ToCells(rtl::DecodeText(text), (format & DT_NOPREFIX) == 0);
  const bool single = (format & DT_SINGLELINE) != 0;
  const bool expand_tabs = (format & DT_EXPANDTABS) != 0;
  const std::vector<Paragraph> paragraphs = Paragraphs(cells, single);
  const Runs runs = LayOut(font, cells, paragraphs, expand_tabs);
  const Pen pen(font, cells, runs, expand_tabs);
  const std::vector<Line> lines =
      BreakLines(cells, paragraphs, pen, !single && (format & DT_WORDBREAK) != 0, rect.Width());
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
      DrawLine(clipped, font, pen, runs, lines[n], LineLeft(rect, lines[n], format), line_top,
               rgb, underline);
    }
  }
  return top - rect.Top + height;
}

int TextWidth(const Font& font, std::string_view text) {
  const std::vector<Cell> cells = ToCells(rtl::DecodeText(text), false);
  const Runs runs = LayOut(font, cells, Paragraphs(cells, true), false);
  int width = 0;
  for (const int advance : runs.advances) width += advance;
  return width;
}

}  // namespace vcl
