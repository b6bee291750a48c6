#include "platform/vcl/text/text_layout.h"

#include <algorithm>
#include <future>
#include <string>
#include <vector>

#include "platform/backend/text/bidi.h"
#include "platform/backend/text/line_breaks.h"
#include "platform/backend/text/thai_words.h"
#include "platform/rtl/graphemes.h"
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

// Cells [begin, end) on one line, `width` pixels wide; `hyphen`: it breaks
// after a soft hyphen, which is drawn there (and only there) as a hyphen.
struct Line {
  std::size_t begin;
  std::size_t end;
  int width;
  bool hyphen = false;
};

// Where a line stands and how tall it is: the primary face's height at the
// least, more where a face on it reaches higher or lower.
struct LineBox {
  int top;
  int ascent;
  int height;
};

struct Paragraph {
  std::size_t begin;
  std::size_t end;
};

constexpr char32_t kSoftHyphen = 0x00AD;

// CR and LF, and the other characters that end a line by the line-breaking
// rules: VT, FF, NEL, the line and the paragraph separator. None is drawn.
bool IsBreak(char32_t code) {
  return code == U'\r' || code == U'\n' || code == 0x0B || code == 0x0C || code == 0x85 ||
         code == 0x2028 || code == 0x2029;
}
bool IsBlank(char32_t code) { return code == U' ' || code == U'\t'; }

// Not drawn and taking no room: a soft hyphen where the line goes on, and
// a line's end met on a single line.
bool IsHidden(char32_t code) { return code == kSoftHyphen || IsBreak(code); }

// French typed with ordinary spaces puts a blank before these: no line
// begins with one.
bool ClosesAfterBlank(char32_t code) {
  return code == U'?' || code == U'!' || code == U';' || code == U':';
}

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
    const char32_t code = cells[i].code;
    const bool paired = code == U'\r' || code == U'\n';
    const char32_t partner = code == U'\r' ? U'\n' : U'\r';
    i += paired && i + 1 < cells.size() && cells[i + 1].code == partner ? 2u : 1u;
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

  char32_t Code(std::size_t cell) const { return cells_[cell].code; }
  bool IsTabStop(std::size_t cell) const { return expand_tabs_ && cells_[cell].code == U'\t'; }

  int Advance(std::size_t cell, int x) const {
    if (IsTabStop(cell)) return (x / tab_width_ + 1) * tab_width_ - x;
    return IsHidden(cells_[cell].code) ? 0 : runs_.advances[cell];
  }

  // The hyphen a line breaking after the soft hyphen `cell` ends with, in
  // the face of the soft hyphen's run.
  const Font& HyphenFont(const Font& font, std::size_t cell) const {
    for (const Run& run : runs_.runs)
      if (run.begin <= cell && cell < run.end && !run.glyphs.empty()) return *run.glyphs[0].font;
    return font;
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

// For each cell of [begin, end), whether a run or a glyph cluster starts
// there: a word too wide for any line is cut only there, never inside what
// the shaper made one cluster.
std::vector<bool> GlyphClusterStarts(const Runs& runs, std::size_t begin, std::size_t end) {
  std::vector<bool> starts(end - begin, false);
  for (const Run& run : runs.runs) {
    if (run.end <= begin || run.begin >= end) continue;
    if (run.begin >= begin) starts[run.begin - begin] = true;
    for (const text::Glyph& glyph : run.glyphs)
      if (glyph.cluster >= begin && glyph.cluster < end) starts[glyph.cluster - begin] = true;
  }
  return starts;
}

// Breaks the paragraph [begin, end) before each word that would pass `limit`.
// A word ends at a blank (unless "?", "!", ";" or ":" follows the blanks),
// after a soft hyphen, or where the line-breaking rules allow a break (so
// Chinese breaks between characters, but never before its full stop, and
// Thai between its words). The blanks at a break are dropped, and so are
// blanks that would pass the edge at the paragraph's end. A word too wide
// for a line of its own is cut at the last character boundary that fits
// (a whole character at the least), and goes on on the next line.
void WrapParagraph(const std::vector<Cell>& cells, const Paragraph& paragraph, const Pen& pen,
                   const Font& font, const Runs& runs, int limit, std::vector<Line>& lines) {
  const std::size_t begin = paragraph.begin, end = paragraph.end;
  // A paragraph that fits asks no library where it could break.
  if (const int whole = pen.Extend(0, begin, end); whole <= limit) {
    lines.push_back({begin, end, whole});
    return;
  }
  std::u32string codes;
  for (std::size_t i = begin; i < end; ++i) codes.push_back(cells[i].code);
  const bool other_scripts = std::any_of(codes.begin(), codes.end(), [](char32_t code) {
    return !rtl::BreaksAtBlanksOnly(code);
  });
  const std::vector<bool> break_after = other_scripts
                                            ? backend::text::BreakOpportunities(codes)
                                            : std::vector<bool>(codes.size(), false);
  const auto breaks_before = [&](std::size_t i) {
    if (cells[i - 1].code == kSoftHyphen) return true;
    return break_after[i - 1 - begin] &&
           !(rtl::BreaksAtBlanksOnly(cells[i - 1].code) && rtl::BreaksAtBlanksOnly(cells[i].code));
  };
  const auto hyphen_after = [&](std::size_t i) {
    return i > begin && cells[i - 1].code == kSoftHyphen ? pen.HyphenFont(font, i - 1).Advance(U'-')
                                                          : 0;
  };
  const auto end_line = [&](std::size_t line_begin, std::size_t line_end, int width) {
    const int hyphen = line_end < end ? hyphen_after(line_end) : 0;
    lines.push_back({line_begin, line_end, width + hyphen, hyphen > 0});
  };
  std::vector<bool> glyph_starts;  // found when a word is first cut
  std::size_t line_begin = begin;
  int width = 0;
  bool has_word = false;
  std::size_t i = begin;
  while (i < end) {
    std::size_t word = i;
    while (word < end && IsBlank(cells[word].code)) ++word;
    std::size_t word_end = word;
    while (word_end < end) {
      if (IsBlank(cells[word_end].code)) {
        std::size_t after = word_end;
        while (after < end && IsBlank(cells[after].code)) ++after;
        if (after == end || !ClosesAfterBlank(cells[after].code)) break;
        word_end = after;
      } else if (word_end > word && breaks_before(word_end)) {
        break;
      }
      ++word_end;
    }
    const int before_word = pen.Extend(width, i, word);
    const int with_word = pen.Extend(before_word, word, word_end);
    if (with_word + (word_end < end ? hyphen_after(word_end) : 0) <= limit) {
      width = with_word;
      has_word = has_word || word < word_end;
      i = word_end;
      continue;
    }
    if (word == word_end) break;
    if (has_word) {
      end_line(line_begin, i, width);
      line_begin = i = word;
      width = 0;
      has_word = false;
      continue;
    }
    if (glyph_starts.empty()) glyph_starts = GlyphClusterStarts(runs, begin, end);
    const auto boundary = [&](std::size_t cell) {
      return glyph_starts[cell - begin] && rtl::IsClusterBoundary(codes, cell - begin);
    };
    std::size_t cut = word + 1;
    while (cut < word_end && !boundary(cut)) ++cut;
    for (std::size_t next = cut + 1; next < word_end; ++next)
      if (boundary(next)) {
        if (pen.Extend(before_word, word, next) > limit) break;
        cut = next;
      }
    if (cut == word_end) {  // one character wider than the line
      width = with_word;
      has_word = true;
      i = word_end;
      continue;
    }
    lines.push_back({line_begin, cut, pen.Extend(before_word, word, cut)});
    line_begin = i = cut;
    width = 0;
  }
  lines.push_back({line_begin, i, width});
}

std::vector<Line> BreakLines(const std::vector<Cell>& cells,
                             const std::vector<Paragraph>& paragraphs, const Pen& pen,
                             const Font& font, const Runs& runs, bool wrap, int limit) {
  std::vector<Line> lines;
  for (const Paragraph& paragraph : paragraphs) {
    if (wrap)
      WrapParagraph(cells, paragraph, pen, font, runs, limit, lines);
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

// The box of each line, stacked from `top`: the primary face's ascent and
// descent, or more where another face on the line has more, or its glyphs
// reach further (marks stacked over and under a letter, placed by the
// shaper, may pass the face's own extent).
std::vector<LineBox> LineBoxes(const Font& font, const std::vector<Cell>& cells, const Runs& runs,
                               const std::vector<Line>& lines, int top) {
  std::vector<LineBox> boxes;
  boxes.reserve(lines.size());
  const backend::fonts::FontMetrics& primary = font.Metrics();
  for (const Line& line : lines) {
    int ascent = primary.ascent, descent = primary.height - primary.ascent;
    for (const Run& run : runs.runs) {
      if (run.end <= line.begin || run.begin >= line.end) continue;
      for (const text::Glyph& glyph : run.glyphs) {
        if (glyph.cluster < line.begin || glyph.cluster >= line.end ||
            IsHidden(cells[glyph.cluster].code))
          continue;
        if (glyph.font == &font) continue;
        const backend::fonts::FontMetrics& metrics = glyph.font->Metrics();
        const backend::fonts::GlyphInk ink = glyph.font->InkOf(glyph.index);
        ascent = std::max({ascent, metrics.ascent, ink.above + glyph.y_offset});
        descent = std::max({descent, metrics.height - metrics.ascent, ink.below - glyph.y_offset});
      }
    }
    boxes.push_back({top, ascent, ascent + descent});
    top += ascent + descent;
  }
  return boxes;
}

// Tab gaps are neither drawn nor underlined; an underline runs under each
// cluster's full advance, so a marked character's bar meets its neighbours'.
void DrawLine(const GlyphSurface& surface, const Font& font, const Pen& pen, const Runs& runs,
              const Line& line, int left, const LineBox& box, std::uint32_t rgb,
              bool underline) {
  const backend::fonts::FontMetrics& metrics = font.Metrics();
  const int baseline = box.top + box.ascent;
  const int bar_top = baseline + metrics.underline_offset;
  // A tab's stop is found in reading order, from the line's logical start.
  std::vector<int> tab_advances(line.end - line.begin, 0);
  for (std::size_t i = line.begin, x = 0; i < line.end; ++i) {
    const int advance = pen.Advance(i, int(x));
    if (pen.IsTabStop(i)) tab_advances[i - line.begin] = advance;
    x += std::size_t(advance);
  }
  int x = 0;
  const auto draw_hyphen = [&] {
    const Font& hyphen = pen.HyphenFont(font, line.end - 1);
    hyphen.Draw(surface, left + x, baseline, U'-', rgb);
    x += hyphen.Advance(U'-');
  };
  for (const Piece& piece : VisualPieces(runs, line)) {
    if (piece.run->tabs) {
      for (std::size_t i = piece.begin; i < piece.end; ++i) x += tab_advances[i - line.begin];
      continue;
    }
    // The hyphen stands at the line's logical end: left of a right-to-left piece.
    const bool hyphen_here = line.hyphen && piece.end == line.end;
    const bool right_to_left = piece.run->level % 2 != 0;
    if (hyphen_here && right_to_left) draw_hyphen();
    for (const text::Glyph& glyph : piece.run->glyphs) {
      if (glyph.cluster < piece.begin || glyph.cluster >= piece.end) continue;
      if (IsHidden(pen.Code(glyph.cluster))) continue;
      glyph.font->DrawGlyph(surface, left + x + glyph.x_offset, baseline - glyph.y_offset,
                            glyph.index, rgb);
      if (underline || runs.underlined[glyph.cluster])
        backend::fonts::FillBar(surface, left + x, bar_top, left + x + glyph.advance,
                                bar_top + metrics.underline_thickness, rgb);
      x += glyph.advance;
    }
    if (hyphen_here && !right_to_left) draw_hyphen();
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
  static bool shaping_asked = false, bidi_asked = false, breaks_asked = false, thai_asked = false;
  static std::vector<std::future<void>> loading;
  const bool shaping = needed.shaping && !shaping_asked, bidi = needed.bidi && !bidi_asked,
             unibreak = breaks && !breaks_asked,
             thai = !thai_asked && std::any_of(codes.begin(), codes.end(), backend::text::IsThai);
  shaping_asked |= shaping;
  bidi_asked |= bidi;
  breaks_asked |= unibreak;
  thai_asked |= thai;
  // The Thai dictionary takes longest (3 ms: libdatrie reads its trie a
  // cell at a time): on a thread of its own, beside the shaping the same
  // text waits for first.
  if (thai) loading.push_back(std::async(std::launch::async, backend::text::LoadThaiDictionary));
  if (!shaping && !bidi && !unibreak) return;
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
  const std::vector<Line> lines = BreakLines(cells, paragraphs, pen, font, runs,
                                             !single && (format & DT_WORDBREAK) != 0, rect.Width());
  int top = rect.Top;
  if (format & DT_SINGLELINE && !lines.empty()) {
    const int line_height = LineBoxes(font, cells, runs, lines, 0)[0].height;
    if (format & DT_VCENTER)
      top += (rect.Height() - line_height) / 2;
    else if (format & DT_BOTTOM)
      top = rect.Bottom - line_height;
  }
  const std::vector<LineBox> boxes = LineBoxes(font, cells, runs, lines, top);
  const int height = boxes.empty() ? 0 : boxes.back().top + boxes.back().height - top;

  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const Line& line : lines) widest = std::max(widest, line.width);
    rect.Right = rect.Left + widest;
    rect.Bottom = rect.Top + height;
    return height;
  }
  if (lines.empty()) return 0;

  if (surface) {
    GlyphSurface clipped = *surface;
    if (!(format & DT_NOCLIP)) {
      clipped.clip_left = std::max(clipped.clip_left, rect.Left);
      clipped.clip_top = std::max(clipped.clip_top, rect.Top);
      clipped.clip_right = std::min(clipped.clip_right, rect.Right);
      clipped.clip_bottom = std::min(clipped.clip_bottom, rect.Bottom);
    }
    for (std::size_t n = 0; n < lines.size(); ++n) {
      if (boxes[n].top >= clipped.clip_bottom) break;
      if (boxes[n].top + boxes[n].height <= clipped.clip_top) continue;
      DrawLine(clipped, font, pen, runs, lines[n], LineLeft(rect, lines[n], format), boxes[n],
               rgb, underline);
    }
  }
  return top - rect.Top + height;
}

int TextWidth(const Font& font, std::string_view text) {
  const std::vector<Cell> cells = ToCells(rtl::DecodeText(text), false);
  const Runs runs = LayOut(font, cells, Paragraphs(cells, true), false);
  int width = 0;
  for (std::size_t i = 0; i < cells.size(); ++i)
    if (!IsHidden(cells[i].code)) width += runs.advances[i];
  return width;
}

}  // namespace vcl
