#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/backend/fonts/font.h"
#include "platform/vcl/text/text_layout.h"
#include "tests/platform/backend/fonts/glyph_buffer.h"

namespace {

using backend::fonts::Font;
using test::GlyphBuffer;
using vcl::TRect;

// The quote's font: Arial, 16-pixel characters.
const Font& QuoteFont() {
  // The negative size asks for the height of the characters, not of the line, so line height has
  // to be taken from the metrics.
  const Font* font = backend::fonts::FindFont({"Arial", -16});
  // Every expectation depends on this font, so a test stops here with a clear message instead of
  // using a null pointer.
  if (!font) throw std::runtime_error("no Arial stand-in installed");
  return *font;
}

int LineHeight() { return QuoteFont().Metrics().height; }
int Width(const std::string& text) { return vcl::TextWidth(QuoteFont(), text); }

struct Extent {
  int width;
  int lines;
  int height;
};

// What DT_CALCRECT reports for `text` in a box `box_width` wide.
// A line in another face may be taller than the primary face's: `lines`
// then counts primary lines.
Extent Measure(const std::string& text, unsigned format, int box_width = 1000,
               bool primary_lines = true) {
  TRect rect{0, 0, box_width, 0};
  const int height = vcl::DrawTextBox(nullptr, QuoteFont(), 0, false, text, rect,
                                      format | vcl::DT_CALCRECT);
  EXPECT_EQ(rect.Bottom, height) << text;
  if (primary_lines) {
    EXPECT_EQ(height % LineHeight(), 0) << text;
  }
  return {rect.Right, height / LineHeight(), height};
}

// Takes the rectangle by value, because DrawTextBox wants one it can modify and callers pass
// temporaries.
void Draw(GlyphBuffer& buffer, const std::string& text, TRect rect, unsigned format,
          bool underline = false) {
  const backend::fonts::GlyphSurface surface = buffer.Surface();
  vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, underline, text, rect, format);
}

TEST(DrawTextBox, EachLineBreakEndsOneLine) {
  struct Case {
    std::string text;
    int lines;
  } cases[] = {
      {"", 0},
      {"A", 1},
      {"A\r\nB", 2},
      {"A\n\rB", 2},  // the multi-line hint's "@"
      {"A\rB", 2},
      {"A\nB", 2},
      {"\r\r\rA", 4},  // a short quotation below three empty lines
      {"A\r\n\r\nB", 3},
      {"A\n\r\n\rB", 3},
      {"A\r\r\nB", 3},
      {"A\n\n\rB", 3},
      {"A\r\n", 1},
      {"\r", 1},
      // VT, FF, NEL and the line and paragraph separators each end a line.
      {"A\vB", 2},
      {"A\fB", 2},
      {"A\xC2\x85" "B", 2},
      {"A\xE2\x80\xA8" "B", 2},
      {"A\xE2\x80\xA9" "B", 2},
      {"A\r\vB", 3},
      {"A\xE2\x80\xA8\n" "B", 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Measure(c.text, 0).lines, c.lines) << c.text;
    EXPECT_EQ(Measure(c.text, vcl::DT_WORDBREAK).lines, c.lines) << c.text;
    const Extent single = Measure(c.text, vcl::DT_SINGLELINE);
    EXPECT_EQ(single.lines, c.text.empty() ? 0 : 1) << c.text;
    if (c.text.find('B') != std::string::npos && c.text.find('\r') == std::string::npos &&
        c.text.find('\n') == std::string::npos) {
      EXPECT_EQ(single.width, Width("AB")) << c.text << ": the line's end draws nothing";
    }
  }
}

TEST(DrawTextBox, WordBreakKeepsWordsWholeThatFit) {
  const int pair = Width("aaa bbb");
  struct Case {
    std::string text;
    unsigned format;
    int box_width;
    int lines;
    int widest;
  } cases[] = {
      {"aaa bbb", vcl::DT_WORDBREAK, pair, 1, pair},
      {"aaa bbb", vcl::DT_WORDBREAK, pair - 1, 2, std::max(Width("aaa"), Width("bbb"))},
      {"aaa bbb", 0, 5, 1, pair},
      {"aaa bbb", vcl::DT_WORDBREAK | vcl::DT_SINGLELINE, 5, 1, pair},
      // The blanks at a break are dropped, not carried to the next line.
      {"ii      WWW", vcl::DT_WORDBREAK, Width("WWW"), 2, Width("WWW")},
      // Blanks passing the edge at the end of a paragraph add no line.
      {"aaa     ", vcl::DT_WORDBREAK, Width("aaa"), 1, Width("aaa")},
      // A word wider than the box is cut where the line ends and goes on
      // on the next line, the words after it beside it where they fit.
      {"unbreakable", vcl::DT_WORDBREAK, Width("unbr"), 3, Width("unbr")},
      {"a unbreakable", vcl::DT_WORDBREAK, Width("unbreakab"), 3, Width("unbreakab")},
      {"unbreakable b", vcl::DT_WORDBREAK, Width("unbreakab"), 2, Width("unbreakab")},
      // It first goes to a line of its own, where it may fit.
      {"a unbreakable", vcl::DT_WORDBREAK, Width("a unbreakab"), 2, Width("unbreakable")},
      // One character per line at the least, however narrow the box.
      {"WWW", vcl::DT_WORDBREAK, 3, 3, Width("W")},
      // A soft hyphen takes no room where the line goes on; where it
      // breaks, the line ends with a hyphen.
      {"ab\xC2\xAD" "cd", vcl::DT_WORDBREAK, 1000, 1, Width("abcd")},
      {"ab\xC2\xAD" "cd", vcl::DT_WORDBREAK, Width("ab-"), 2, Width("ab-")},
      {"ab\xC2\xAD" "cd", vcl::DT_WORDBREAK | vcl::DT_SINGLELINE, 5, 1, Width("abcd")},
      // No line begins with "?", "!", ";" or ":" after a blank: they stay
      // with the word before, blank and all.
      {"Oui ! Non ?", vcl::DT_WORDBREAK, Width("Oui ! Non"), 2,
       std::max(Width("Oui !"), Width("Non ?"))},
      {"Ah, oui ;", vcl::DT_WORDBREAK, Width("Ah, oui"), 2, Width("oui ;")},
      {"Ah oui:non  :", vcl::DT_WORDBREAK, Width("Ah oui:non"), 2, Width("oui:non  :")},
      // Breaks and wrapping together: each paragraph wraps on its own.
      {"aaa bbb\r\nbbb aaa", vcl::DT_WORDBREAK, pair - 1, 4, Width("aaa")},
      // Multi-byte characters are measured whole (UTF-8 "é" and Windows-1252 "é").
      {"\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9", vcl::DT_WORDBREAK, Width("\xE9\xE9 \xE9"), 2,
       Width("\xE9\xE9")},
  };
  for (const Case& c : cases) {
    const Extent extent = Measure(c.text, c.format, c.box_width);
    EXPECT_EQ(extent.lines, c.lines) << c.text << " in " << c.box_width;
    EXPECT_EQ(extent.width, c.widest) << c.text << " in " << c.box_width;
  }

  // A wrapped line is drawn as if the text had broken there.
  const int two_lines = 2 * LineHeight();
  GlyphBuffer wrapped(120, two_lines), broken(120, two_lines);
  Draw(wrapped, "ii      WWW", {0, 0, Width("WWW"), two_lines},
       vcl::DT_WORDBREAK | vcl::DT_NOCLIP);
  Draw(broken, "ii\r\nWWW", {0, 0, 120, two_lines}, 0);
  EXPECT_FALSE(broken.Ink(LineHeight(), two_lines).empty());
  EXPECT_EQ(wrapped.Pixels(), broken.Pixels());

  // A soft hyphen is drawn as "-" where the line breaks after it, and not
  // at all where the line goes on.
  const std::string soft = "ab\xC2\xAD" "cd";
  GlyphBuffer hyphenated(120, two_lines), hyphen(120, two_lines), on(120, two_lines),
      plain(120, two_lines);
  Draw(hyphenated, soft, {0, 0, Width("ab-"), two_lines}, vcl::DT_WORDBREAK | vcl::DT_NOCLIP);
  Draw(hyphen, "ab-\r\ncd", {0, 0, 120, two_lines}, 0);
  Draw(on, soft, {0, 0, 120, two_lines}, vcl::DT_WORDBREAK);
  Draw(plain, "abcd", {0, 0, 120, two_lines}, 0);
  EXPECT_EQ(hyphenated.Pixels(), hyphen.Pixels());
  EXPECT_EQ(on.Pixels(), plain.Pixels());
}

// Thai has no blanks between its words: its lines break between words by
// the dictionary, where lines of a script with none here break between
// characters, as far as they fit.
TEST(DrawTextBox, ThaiBreaksBetweenItsWords) {
  const std::string hello =
      "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5";
  const std::string polite = "\xE0\xB8\x84\xE0\xB8\xA3\xE0\xB8\xB1\xE0\xB8\x9A";
  const std::string cr = "\xE0\xB8\x84\xE0\xB8\xA3";  // the first two letters of `polite`
  struct Case {
    std::string text;
    int box_width, lines, widest;
  } cases[] = {
      {hello + polite, Width(hello + polite), 1, Width(hello + polite)},
      {hello + polite, Width(hello + cr), 2, std::max(Width(hello), Width(polite))},
      {hello + polite + hello, Width(hello + polite), 2, Width(hello + polite)},
  };
  for (const Case& c : cases) {
    const Extent extent = Measure(c.text, vcl::DT_WORDBREAK, c.box_width, false);
    EXPECT_EQ(extent.height, c.lines * Measure(hello, 0, 1000, false).height) << c.text;
    EXPECT_EQ(extent.width, c.widest) << c.text;
  }
}

// A line is as tall as the faces on it reach, the primary face's height at
// the least: stacked signs and vowels of other scripts stay inside their
// line, clear of the next.
TEST(DrawTextBox, EachLineIsAsTallAsItsFaces) {
  struct Case {
    const char* what;
    std::string line;
  } cases[] = {
      {"Myanmar, stacked", "\xE1\x80\x80\xE1\x80\xB9\xE1\x80\x80\xE1\x80\xB0\xE1\x80\xAD"
                           "\xE1\x80\x9B\xE1\x80\xBE\xE1\x80\xAF"},
      {"Tibetan, stacked", "\xE0\xBD\xA6\xE0\xBE\x92\xE0\xBE\xB2\xE0\xBD\xB4\xE0\xBD\x96"
                           "\xE0\xBE\xB1\xE0\xBD\xBA"},
      {"Arabic, vocalised", "\xD8\xA8\xD9\x90\xD8\xB3\xD9\x92\xD9\x85\xD9\x90 "
                            "\xD8\xA7\xD9\x84\xD9\x84\xD9\x91\xD9\x8E\xD9\x87\xD9\x90"},
  };
  const int top = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Extent one = Measure(c.line, 0, 1000, false);
    EXPECT_GE(one.height, LineHeight());
    GlyphBuffer buffer(300, 200);
    Draw(buffer, c.line + "\r\n" + c.line, {0, top, 300, 200}, vcl::DT_NOCLIP);
    const test::InkBox first = buffer.Ink(0, top + one.height);
    const test::InkBox second = buffer.Ink(top + one.height, 200);
    EXPECT_GE(first.top, top) << "inside its line";
    EXPECT_FALSE(second.empty());
    EXPECT_LE(second.bottom, top + 2 * one.height) << "inside its line";
    EXPECT_EQ(Measure(c.line + "\r\nA", 0, 1000, false).height, one.height + LineHeight())
        << "a Latin line keeps its own height";
  }
  EXPECT_EQ(Measure("A\r\nB", 0).height, 2 * LineHeight());
}

// A single "&" is dropped and a doubled one leaves one. In "&&&x" the first two give "&" and the
// third marks the x, so the width is that of "&x". A "&" at the end has nothing to mark and is
// dropped as well.
TEST(DrawTextBox, PrefixesAreDroppedUnlessNoPrefix) {
  struct Case {
    std::string text;
    unsigned format;
    std::string same_width_as;
  } cases[] = {
      {"a&&b", 0, "a&b"},
      {"a&b", 0, "ab"},
      {"ab&", 0, "ab"},
      {"&&&x", 0, "&x"},
      {"a&&b", vcl::DT_NOPREFIX, "a&&b"},
      {"a&b", vcl::DT_NOPREFIX, "a&b"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Measure(c.text, c.format).width, Width(c.same_width_as)) << c.text;
}

// The rows and columns of the underline bar under a character drawn at `left`.
struct Bar {
  // Right and bottom are exclusive.
  int left, right, top, bottom;
  bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// Gives the bar for text whose line starts at row 0, since the baseline is taken to be at the
// ascent. Text drawn lower would need its top added.
Bar BarUnder(int left, int width) {
  const backend::fonts::FontMetrics& metrics = QuoteFont().Metrics();
  const int top = metrics.ascent + metrics.underline_offset;
  return {left, left + width, top, top + metrics.underline_thickness};
}

// Every pixel where `drawn` differs from `plain` lies in the bar, and the bar is solid ink.
void ExpectOnlyBar(const GlyphBuffer& drawn, const GlyphBuffer& plain, const Bar& bar) {
  // The bar has to start within the line, or part of the comparison below could fall outside what
  // the line draws.
  EXPECT_LT(bar.top, LineHeight());
  for (int y = 0; y < drawn.Height(); ++y)
    for (int x = 0; x < drawn.Width(); ++x) {
      // Inside the bar the pixel must be ink whatever the plain drawing has there, so a missing
      // bar fails as surely as a misplaced one.
      if (bar.Holds(x, y))
        EXPECT_EQ(drawn.At(x, y), test::kInk) << "bar at " << x << "," << y;
      else
        EXPECT_EQ(drawn.At(x, y), plain.At(x, y)) << "off the bar at " << x << "," << y;
    }
}

TEST(DrawTextBox, UnderlinesRunUnderTheirCharacters) {
  const TRect box{0, 0, 60, 24};
  GlyphBuffer plain(60, 24), marked(60, 24);
  Draw(plain, "xi", box, 0);
  Draw(marked, "x&i", box, 0);
  // The mark takes no space: the bar begins where the x's advance ends and is as wide as the i's
  // advance.
  ExpectOnlyBar(marked, plain, BarUnder(Width("x"), Width("i")));

  GlyphBuffer whole(60, 24);
  // Here the underline comes from the flag and not from a "&", so it runs under the whole text.
  Draw(whole, "xi", box, 0, true);
  ExpectOnlyBar(whole, plain, BarUnder(0, Width("xi")));

  GlyphBuffer doubled(60, 24), literal(60, 24);
  Draw(doubled, "x&&i", box, 0);
  Draw(literal, "x&i", box, vcl::DT_NOPREFIX);
  // A doubled "&" draws a plain one with no bar, just as DT_NOPREFIX draws a single one.
  EXPECT_EQ(doubled.Pixels(), literal.Pixels());
}

TEST(DrawTextBox, CalcRectMeasuresAndDrawsNothing) {
  GlyphBuffer buffer(60, 60);
  const backend::fonts::GlyphSurface surface = buffer.Surface();
  // An origin away from zero shows that the size is added to Left and Top. The 45-pixel width
  // given is replaced by that of "abcd", the wider line.
  TRect rect{5, 7, 50, 7};
  const int height =
      vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, false, "ab\r\nabcd", rect,
                       vcl::DT_CALCRECT);
  EXPECT_EQ(height, 2 * LineHeight());
  EXPECT_EQ(rect, (TRect{5, 7, 5 + Width("abcd"), 7 + 2 * LineHeight()}));
  // A usable surface was passed, so the buffer is blank because of DT_CALCRECT and not for want of
  // somewhere to draw.
  EXPECT_TRUE(buffer.Ink().empty());
}

TEST(DrawTextBox, ClipsToTheBoxUnlessNoClipAndAlwaysToTheSurface) {
  const TRect box{10, 10, 40, 25};
  const std::string text = "WWWWWW\r\nWWWWWW";
  // The first two cases must stop at the box. The last two lift that limit, and the surface's own
  // clip takes over: at 45 it still lies past the box's right edge of 40, so the text can be seen
  // to leave the box and yet stop.
  struct Case {
    unsigned format;
    int clip_right;  // of the surface
    int max_right;
    int max_bottom;
  } cases[] = {
      {0, 80, box.Right, box.Bottom},
      {vcl::DT_WORDBREAK, 80, box.Right, box.Bottom},
      {vcl::DT_NOCLIP, 80, 80, 60},
      {vcl::DT_NOCLIP, 45, 45, 60},
  };
  for (const Case& c : cases) {
    GlyphBuffer buffer(80, 60);
    const backend::fonts::GlyphSurface surface = buffer.Surface(0, 0, c.clip_right, 60);
    TRect rect = box;
    // Underlined, so the bars have to respect the clip along with the glyphs.
    vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, true, text, rect, c.format);
    const test::InkBox ink = buffer.Ink();
    // The bounds below say something only if there is ink.
    ASSERT_FALSE(ink.empty()) << c.format;
    EXPECT_GE(ink.left, box.Left) << c.format;
    EXPECT_GE(ink.top, box.Top) << c.format;
    EXPECT_LE(ink.right, c.max_right) << c.format;
    EXPECT_LE(ink.bottom, c.max_bottom) << c.format;
    // Without the box's clip the text does run past it.
    if (c.format & vcl::DT_NOCLIP) {
      EXPECT_GT(ink.right, box.Right) << c.format;
    }
  }
}

TEST(DrawTextBox, AlignsEachLine) {
  const int box_width = 100;
  // Gives the ink of the first and second line separately, from a buffer exactly two lines high.
  const auto ink_of = [&](const std::string& text, unsigned format) {
    GlyphBuffer buffer(box_width, 2 * LineHeight());
    Draw(buffer, text, {0, 0, box_width, 2 * LineHeight()}, format);
    return std::pair{buffer.Ink(0, LineHeight()), buffer.Ink(LineHeight(), 2 * LineHeight())};
  };
  // A glyph's ink need not start at its origin. Taking the left-aligned ink as the base cancels
  // that gap, so the other alignments differ from it by the free space alone.
  const int left = ink_of("ab", 0).first.left;
  EXPECT_EQ(ink_of("ab", vcl::DT_CENTER).first.left, left + (box_width - Width("ab")) / 2);
  EXPECT_EQ(ink_of("ab", vcl::DT_RIGHT).first.left, left + box_width - Width("ab"));

  // Lines of different widths ending in the same letter end at the same pixel.
  const auto [short_line, long_line] = ink_of("aW\r\naaaW", vcl::DT_RIGHT);
  // Both lines end in W, so the gap between ink and advance is the same and the ink edges can be
  // compared directly.
  EXPECT_EQ(short_line.right, long_line.right);
  EXPECT_LT(long_line.left, short_line.left);
}

TEST(DrawTextBox, VerticalPlacementNeedsSingleLine) {
  const int box_height = 60;
  // The space left over by one line. DT_VCENTER moves the text down by half of it and DT_BOTTOM by
  // all of it; without DT_SINGLELINE both flags have no effect.
  const int free = box_height - LineHeight();
  struct Case {
    unsigned format;
    int shift;
  } cases[] = {
      {vcl::DT_SINGLELINE, 0},
      {vcl::DT_SINGLELINE | vcl::DT_VCENTER, free / 2},
      {vcl::DT_SINGLELINE | vcl::DT_BOTTOM, free},
      {vcl::DT_VCENTER, 0},
      {vcl::DT_BOTTOM, 0},
  };
  GlyphBuffer top(40, box_height);
  Draw(top, "Hg", {0, 0, 40, box_height}, 0);
  for (const Case& c : cases) {
    GlyphBuffer buffer(40, box_height);
    const backend::fonts::GlyphSurface surface = buffer.Surface();
    TRect rect{0, 0, 40, box_height};
    const int height =
        vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, false, "Hg", rect, c.format);
    EXPECT_EQ(buffer.Ink().top, top.Ink().top + c.shift) << c.format;
    // The returned height runs from the top of the box to the bottom of the text, so it includes
    // the shift. If a line were 18 high, centring in 60 would shift by 21 and return 39.
    EXPECT_EQ(height, c.shift + LineHeight()) << c.format;
  }
}

TEST(DrawTextBox, TabsStopEveryEightAverageCharactersFromTheBoxLeft) {
  const int tab = 8 * QuoteFont().Metrics().average_char_width;
  // The cases rely on "abc" ending before the first stop. Its tab then leads to stop one, the tab
  // after "b" to stop two, and the width is two stops plus "c".
  ASSERT_GT(tab, Width("abc"));
  struct Case {
    std::string text;
    unsigned format;
    int width;
  } cases[] = {
      {"a\tb", vcl::DT_EXPANDTABS, tab + Width("b")},
      {"\t\tb", vcl::DT_EXPANDTABS, 2 * tab + Width("b")},
      {"abc\tb\tc", vcl::DT_EXPANDTABS, 2 * tab + Width("c")},
      {"a\tb", 0, Width("a\tb")},
  };
  for (const Case& c : cases) EXPECT_EQ(Measure(c.text, c.format).width, c.width) << c.text;

  GlyphBuffer tabbed(160, 24), placed(160, 24);
  // The box starts at 30, so the first stop lies at 30 + tab. Stops counted from the surface's
  // edge would put the letter elsewhere.
  Draw(tabbed, "\tI", {30, 0, 160, 24}, vcl::DT_EXPANDTABS);
  Draw(placed, "I", {30 + tab, 0, 160, 24}, 0);
  EXPECT_FALSE(placed.Ink().empty());
  EXPECT_EQ(tabbed.Pixels(), placed.Pixels());
}

TEST(TextWidth, CountsDecodedCharacters) {
  const Font& font = QuoteFont();
  // The first string is valid UTF-8. A lone E9 byte is not, so the second is read as Windows-1252,
  // and both give the same four characters.
  EXPECT_EQ(Width("caf\xC3\xA9"), Width("caf\xE9"));
  EXPECT_EQ(Width("\xE2\x82\xAC"), font.Advance(U'\u20AC'));
  EXPECT_EQ(Width("\x80"), font.Advance(U'\u20AC'));  // Windows-1252 euro sign
  // TextWidth does not treat "&" as a prefix: both count towards the width, unlike in DrawTextBox
  // without DT_NOPREFIX.
  EXPECT_EQ(Width("a&&b"), font.Advance(U'a') + 2 * font.Advance(U'&') + font.Advance(U'b'));
  EXPECT_EQ(Width(""), 0);
}

std::string Repeat(int count, const std::string& piece) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

// Input no font or rule was made for: each draws something within its box,
// measures what it draws, and ends.
TEST(DrawTextBox, BadInputDrawsSomethingSensible) {
  struct Case {
    const char* what;
    std::string text;
    int box_width;
  } cases[] = {
      {"unassigned code points", "\xCD\xB8\xF3\xB0\x80\x80\xF4\x8F\xBF\xBF", 100},
      {"a lone surrogate in UTF-8 (so Windows-1252)", "a\xED\xA0\x80" "z", 100},
      {"255 combining marks", Repeat(255, "\xCC\x81"), 100},
      {"255 characters with no break", std::string(255, 'x'), 100},
      {"255 Chinese characters in a narrow box", Repeat(255, "\xE5\xAD\xA6"), 10},
      {"right-to-left marks and embeddings only", Repeat(60, "\xE2\x80\xAB\xE2\x80\x8F"), 100},
      {"deep embeddings around Hebrew", Repeat(70, "\xE2\x80\xAE") + "\xD7\xA9" "a1", 100},
      {"joiners and selectors without a base", Repeat(50, "\xE2\x80\x8D\xEF\xB8\x8F"), 100},
      {"flags and a lone indicator", Repeat(5, "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA") +
                                         "\xF0\x9F\x87\xA9\xEF\xBF\xBF", 100},
      {"an Arabic mark alone, then a tab and Arabic", "\xD9\x8B\t\xD8\xB3\xD9\x84", 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const unsigned format : {0u, vcl::DT_WORDBREAK | vcl::DT_EXPANDTABS, vcl::DT_SINGLELINE}) {
      const Extent extent = Measure(c.text, format, c.box_width, false);
      GlyphBuffer buffer(300, 300);
      const backend::fonts::GlyphSurface surface = buffer.Surface();
      TRect rect{0, 0, c.box_width, 300};
      EXPECT_EQ(vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, false, c.text, rect, format),
                extent.height);
      EXPECT_GE(extent.lines, 1);
      const test::InkBox ink = buffer.Ink();
      EXPECT_LE(ink.right, c.box_width);
    }
  }
  // What no font has still shows, as a box.
  GlyphBuffer box(60, 24);
  Draw(box, "\xCD\xB8", {0, 0, 60, 24}, 0);
  EXPECT_FALSE(box.Ink().empty());
}

// Characters never drawn leave no mark and no gap, whichever face has them
// (Noto Sans draws the direction marks and the word joiner, DejaVu Sans Mono
// the byte order mark): direction marks, embeddings and isolates whether
// balanced or not, joiners, zero-width spaces, the soft hyphen inside a line.
TEST(DrawTextBox, CharactersNeverDrawnLeaveNoMarkAndNoGap) {
  const struct {
    const char* name;
    std::string code;
  } invisible[] = {
      {"left-to-right mark", "\xE2\x80\x8E"},  {"right-to-left mark", "\xE2\x80\x8F"},
      {"Arabic letter mark", "\xD8\x9C"},      {"word joiner", "\xE2\x81\xA0"},
      {"zero-width space", "\xE2\x80\x8B"},   {"byte order mark", "\xEF\xBB\xBF"},
      {"soft hyphen", "\xC2\xAD"},             {"left-to-right embedding", "\xE2\x80\xAA"},
      {"pop directional format", "\xE2\x80\xAC"},
      {"pop directional isolate", "\xE2\x81\xA9"},
  };
  const struct {
    const char* script;
    std::string before, after;
  } words[] = {
      {"Latin", "Wo", "rd"},
      {"Hebrew", "\xD7\xA9\xD7\x9C", "\xD7\x95\xD7\x9D"},                // shal|om
      {"Arabic, joined across it", "\xD8\xB3\xD9\x84\xD8\xA7", "\xD9\x85"},  // sala|m
      {"Chinese", "\xE5\xAD\xA6", "\xE4\xB9\xA0"},
  };
  const auto drawn = [](const Font& font, const std::string& text) {
    GlyphBuffer buffer(160, 40);
    const backend::fonts::GlyphSurface surface = buffer.Surface();
    TRect rect{0, 0, 160, 40};
    vcl::DrawTextBox(&surface, font, test::kInk, false, text, rect, 0);
    return buffer;
  };
  for (const char* family : {"Arial", "Noto Sans", "DejaVu Sans Mono"}) {
    const Font* font = backend::fonts::FindFont({family, -16});
    ASSERT_NE(font, nullptr) << family;
    for (const auto& word : words) {
      const GlyphBuffer plain = drawn(*font, word.before + word.after);
      ASSERT_FALSE(plain.Ink().empty()) << word.script;
      for (const auto& code : invisible) {
        SCOPED_TRACE(std::string(family) + ", " + word.script + ", " + code.name);
        EXPECT_EQ(drawn(*font, word.before + code.code + word.after).Pixels(), plain.Pixels())
            << "inside";
        EXPECT_EQ(drawn(*font, code.code + word.before + word.after).Pixels(), plain.Pixels())
            << "first";
      }
    }
  }
}

// At a device scale the fallback faces, the shaped runs and the colour emoji
// are rasterised larger in the same layout, as Latin text is.
TEST(DrawTextBox, OtherScriptsScaleWithTheDevice) {
  const std::string texts[] = {
      "\xE5\xAD\xA6\xE8\x80\x8C",                    // Chinese
      "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",            // Arabic, shaped
      "\xF0\x9F\x98\x80",                             // a colour emoji
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    GlyphBuffer plain(100, 30), dense(200, 60);
    Draw(plain, text, {10, 5, 100, 30}, 0);
    // The clip is given in layout units, 100 by 30, while the buffer has 200 by 60 pixels. With
    // scale 2 the one covers the other, and the text rectangle stays the same as in the plain
    // drawing.
    backend::fonts::GlyphSurface surface = dense.Surface(0, 0, 100, 30);
    surface.scale = 2;
    TRect rect{10, 5, 100, 30};
    vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, false, text, rect, 0);
    const test::InkBox small = plain.Ink(), large = dense.Ink();
    ASSERT_FALSE(small.empty());
    // The tolerances allow for edges that round differently when glyphs are rasterised at the
    // larger size instead of being stretched.
    EXPECT_NEAR(large.left, 2 * small.left, 2);
    EXPECT_NEAR(large.right, 2 * small.right, 3);
    EXPECT_NEAR(large.top, 2 * small.top, 3);
    EXPECT_NEAR(large.bottom, 2 * small.bottom, 3);
  }
}

// Glyphs are rasterised at the device scale, a fractional one too, not
// enlarged from their own size: a stem is as many times taller, and has no
// more grey pixels between paper and ink across it than at scale 1 (an
// enlarged glyph has twice as many at 2, one or two at 1.5 for each).
TEST(DrawTextBox, AtAFractionalScaleGlyphEdgesAreAsSharpAsAtAWholeOne) {
  struct Profile {
    int height;
    int greys;  // across the stem, half-way down
  };
  const auto stem = [](backend::ScaleFactor scale) {
    GlyphBuffer buffer(scale.ToDevice(40), scale.ToDevice(30));
    backend::fonts::GlyphSurface surface = buffer.Surface(0, 0, 40, 30);
    surface.scale = scale;
    TRect rect{10, 5, 40, 30};
    vcl::DrawTextBox(&surface, QuoteFont(), test::kInk, false, "l", rect, 0);
    const test::InkBox ink = buffer.Ink();
    const int row = (ink.top + ink.bottom) / 2;
    int greys = 0;
    for (int x = 0; x < buffer.Width(); ++x)
      greys += buffer.At(x, row) != test::kPaper && buffer.At(x, row) != test::kInk;
    return Profile{ink.bottom - ink.top, greys};
  };
  const Profile plain = stem(1);
  ASSERT_GT(plain.height, 8);
  for (const backend::ScaleFactor scale : {backend::ScaleFactor::InSteps(150),
                                           backend::ScaleFactor::InSteps(180),
                                           backend::ScaleFactor(2)}) {
    SCOPED_TRACE(scale.Steps());
    const Profile dense = stem(scale);
    EXPECT_NEAR(dense.height, plain.height * scale.Value(), 1.5);
    EXPECT_LE(dense.greys, plain.greys);
  }
}

}  // namespace
