// Quotations in every script, as the quote window shows them: fallback
// fonts, shaping, right-to-left text, line breaking and colour emoji.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/quote_window.h"
#include "platform/rtl/utf8.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

// The quote label's box in the window: the label stands at (63, 15) in the
// panel, whose client area begins inside its 1-pixel border.
constexpr int kLabelX = 64, kLabelY = 16, kLabelWidth = 321, kLabelHeight = 131;

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left; }
};

// The label's pixels; its background is the balloon's plain grey.
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const {
    return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  }
  std::uint32_t Background() const { return At(width - 1, 0); }

  // Where the pixels differ from `other` (or, without one, from the background).
  Box Differing(const Picture* other = nullptr) const {
    Box box{width, height, 0, 0};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (other ? At(x, y) != other->At(x, y) : At(x, y) != Background()) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }
  Box Ink() const { return Differing(); }

  Picture Crop(const Box& box) const {
    Picture part{box.right - box.left, box.bottom - box.top, {}};
    for (int y = box.top; y < box.bottom; ++y)
      for (int x = box.left; x < box.right; ++x) part.pixels.push_back(At(x, y));
    return part;
  }

  // Whether `part` appears somewhere in these pixels, exactly.
  bool Contains(const Picture& part) const {
    for (int top = 0; top + part.height <= height; ++top)
      for (int left = 0; left + part.width <= width; ++left) {
        bool same = true;
        for (int y = 0; y < part.height && same; ++y)
          for (int x = 0; x < part.width && same; ++x)
            same = At(left + x, top + y) == part.At(x, y);
        if (same) return true;
      }
    return false;
  }
};

class QuoteScriptsTest : public QuoteWindowTest {
 protected:
  Picture Shown(const std::string& quote) {
    WriteData("[config]\nr=1\n[data]\n1=" + quote + "\n");
    Picture label{kLabelWidth, kLabelHeight, {}};
    Run([&] {
      for (int y = 0; y < kLabelHeight; ++y)
        for (int x = 0; x < kLabelWidth; ++x)
          label.pixels.push_back(PixelAt(kLabelX + x, kLabelY + y));
    });
    return label;
  }

  // The underline an "&" gives: where `marked` differs from `plain`.
  Box UnderlineOf(const std::string& marked, const Picture& plain) {
    const Box bar = Shown(marked).Differing(&plain);
    EXPECT_FALSE(bar.empty()) << marked;
    EXPECT_LE(bar.bottom - bar.top, 2) << marked << ": only an underline is added";
    return bar;
  }
};

// An unassigned code point: no font has it, so it is drawn as the box.
const std::string kUnassigned = "\xCD\xB8";  // U+0378

TEST_F(QuoteScriptsTest, DistinctCharactersDrawDistinctGlyphsNotBoxes) {
  struct Case {
    const char* script;
    std::string one, other;
  } cases[] = {
      {"Hebrew", "\xD7\xA9", "\xD7\x9C"},                      // shin, lamed
      {"Arabic", "\xD8\xB3", "\xD9\x85"},                      // seen, meem
      {"Chinese", "\xE5\xAD\xA6", "\xE4\xB9\x90"},             // 学, 乐
      {"Devanagari", "\xE0\xA4\x95", "\xE0\xA4\xB8"},          // ka, sa
      {"emoji", "\xF0\x9F\x98\x80", "\xF0\x9F\x8C\x88"},       // grinning face, rainbow
      {"combining accents", "e\xCC\x81", "e\xCC\x80"},          // e acute, e grave
  };
  const Picture box = Shown(kUnassigned);
  ASSERT_FALSE(box.Ink().empty()) << "the box is drawn";
  EXPECT_EQ(Shown(kUnassigned).pixels, Shown("\xCD\xB9").pixels) << "all boxes look alike";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const Picture one = Shown(c.one), other = Shown(c.other);
    EXPECT_FALSE(one.Ink().empty());
    EXPECT_NE(one.pixels, other.pixels);
    EXPECT_NE(one.pixels, box.pixels);
    EXPECT_NE(other.pixels, box.pixels);
  }
}

TEST_F(QuoteScriptsTest, HebrewReadsFromTheRightWithLatinWordsAndNumbersInPlace) {
  // "shalom ABC 123 olam": a Hebrew quotation, left-aligned as the label is.
  const std::string shalom = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", olam = "\xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
  const std::string quote = shalom + " ABC 123 " + olam;
  const Picture plain = Shown(quote);
  const Box ink = plain.Ink();
  EXPECT_LE(ink.left, 2) << "alignment stays the label's";

  const Box first = UnderlineOf("&" + quote, plain);
  EXPECT_GE(first.right, ink.right - 1) << "the first letter stands at the right end";
  EXPECT_GT(first.left, (ink.left + ink.right) / 2);

  const Box a = UnderlineOf(shalom + " &ABC 123 " + olam, plain);
  const Box c = UnderlineOf(shalom + " AB&C 123 " + olam, plain);
  const Box one = UnderlineOf(shalom + " ABC &123 " + olam, plain);
  const Box three = UnderlineOf(shalom + " ABC 12&3 " + olam, plain);
  // "ABC 123" is one left-to-right stretch inside the right-to-left line.
  EXPECT_LT(a.right, c.left) << "ABC reads left to right";
  EXPECT_LT(c.right, one.left);
  EXPECT_LT(one.right, three.left) << "123 reads left to right";
  EXPECT_LT(three.right, first.left);
}

TEST_F(QuoteScriptsTest, ArabicLettersJoin) {
  // "salam", then the same letters kept apart by zero-width non-joiners.
  const std::string joined = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
  const std::string apart =
      "\xD8\xB3\xE2\x80\x8C\xD9\x84\xE2\x80\x8C\xD8\xA7\xE2\x80\x8C\xD9\x85";
  const Picture word = Shown(joined), letters = Shown(apart);
  EXPECT_NE(word.pixels, letters.pixels);
  EXPECT_LT(word.Ink().right - word.Ink().left, letters.Ink().right - letters.Ink().left)
      << "joined letters take less room than their isolated forms";
  EXPECT_LE(word.Ink().left, 2) << "alignment stays the label's";
  // Seen alone takes its isolated form; the word begins with its initial one.
  const Picture seen = Shown("\xD8\xB3");
  EXPECT_FALSE(word.Contains(seen.Crop(seen.Ink()))) << "the first letter drawn as it is alone";
}

TEST_F(QuoteScriptsTest, ALongChineseQuotationWrapsBetweenCharacters) {
  std::string quote;
  const std::string sentence =
      "\xE5\xAD\xA6\xE8\x80\x8C\xE6\x97\xB6\xE4\xB9\xA0\xE4\xB9\x8B\xE4\xB8\x8D\xE4\xBA\xA6"
      "\xE8\xAF\xB4\xE4\xB9\x8E\xE6\x9C\x89\xE6\x9C\x8B\xE8\x87\xAA\xE8\xBF\x9C\xE6\x96\xB9"
      "\xE6\x9D\xA5";  // 15 characters, no blank
  for (int i = 0; i < 4; ++i) quote += sentence;
  const Picture shown = Shown(quote);
  const Box ink = shown.Ink();
  const int line = 18;  // Arial at 16-pixel characters
  EXPECT_GT(ink.bottom - ink.top, 2 * line) << "60 characters of 16 pixels need three lines";
  EXPECT_LE(ink.right, kLabelWidth);
  EXPECT_GT(ink.right, kLabelWidth - 2 * 16) << "each line is filled up to the edge";
  // The first line holds as many characters as fit: its last one ends
  // within one character of the edge, and the next begins the second line.
  const Box first_line = shown.Crop({0, ink.top, kLabelWidth, ink.top + line}).Ink();
  EXPECT_GT(first_line.right, kLabelWidth - 16);
}

TEST_F(QuoteScriptsTest, EmojiAreDrawnInColour) {
  struct Case {
    std::string quote;
    bool colour;
  } cases[] = {
      {"Smile \xF0\x9F\x98\x80", true},               // a pictograph is an emoji
      {"Smile \xF0\x9F\x98\x80\xEF\xB8\x8E", false},  // unless the text selector follows
      {"I \xE2\x9D\xA4\xEF\xB8\x8F you", true},         // a heart with the emoji selector
      {"I \xE2\x9D\xA4 you", false},                     // a plain heart is a symbol of the text
  };
  for (const Case& c : cases) {
    const Picture shown = Shown(c.quote);
    EXPECT_FALSE(shown.Ink().empty()) << c.quote;
    // The navy text on grey never has more red than blue; the face is
    // yellow, the heart red.
    bool warm = false;
    for (const std::uint32_t pixel : shown.pixels) {
      const int red = int(pixel >> 16 & 0xFF), blue = int(pixel & 0xFF);
      warm = warm || red > blue + 60;
    }
    EXPECT_EQ(warm, c.colour) << c.quote;
  }
}

TEST_F(QuoteScriptsTest, AMixedLineDrawsEachPartInAFontThatHasIt) {
  const std::vector<std::string> parts = {
      "Hello", "\xE4\xBD\xA0\xE5\xA5\xBD",                  // 你好
      "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",                   // shalom
      "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",  // namaste
      "\xF0\x9F\x8C\x88",                                  // rainbow
  };
  std::string line;
  for (const std::string& part : parts) line += (line.empty() ? "" : "  ") + part;
  const Picture mixed = Shown(line);
  const Picture box = Shown(kUnassigned);
  EXPECT_FALSE(mixed.Contains(box.Crop(box.Ink()))) << "no box";
  for (const std::string& part : parts) {
    const Picture alone = Shown(part);
    EXPECT_TRUE(mixed.Contains(alone.Crop(alone.Ink()))) << part << " drawn as it is alone";
  }
}

TEST_F(QuoteScriptsTest, TheAmpersandUnderlinesAWholeCluster) {
  // Devanagari "ksha", one cluster of three characters (ka, virama, ssa), and
  // "e" with a combining acute: the bar lies under all of it.
  struct Case {
    std::string plain, marked;
  } cases[] = {
      {"\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", "&\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"},
      {"e\xCC\x81", "&e\xCC\x81"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.marked);
    const Picture plain = Shown(c.plain);
    const Box bar = UnderlineOf(c.marked, plain);
    const Box ink = plain.Ink();
    EXPECT_LE(bar.left, ink.left + 1);
    EXPECT_GE(bar.right, ink.right - 1);
  }
  EXPECT_EQ(Shown("&&\xD7\xA9").Ink().right - Shown("&&\xD7\xA9").Ink().left,
            Shown("&\xD7\xA9&&").Ink().right - Shown("&\xD7\xA9&&").Ink().left)
      << "\"&&\" stays one \"&\"";
}

std::string Repeat(int times, const std::string& part) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

TEST_F(QuoteScriptsTest, ALongQuotationEndsInsideTheLabel) {
  // Each quotation is wider than the label, most without a blank; its last
  // character, marked by "&", shows its underline inside the label, and no
  // line is cut by the label's bottom.
  const std::string thai =  // "knowledge is power and education the key to success in life"
      "\xE0\xB8\x84\xE0\xB8\xA7\xE0\xB8\xB2\xE0\xB8\xA1\xE0\xB8\xA3\xE0\xB8\xB9\xE0\xB9\x89"
      "\xE0\xB8\x84\xE0\xB8\xB7\xE0\xB8\xAD\xE0\xB8\x9E\xE0\xB8\xA5\xE0\xB8\xB1\xE0\xB8\x87"
      "\xE0\xB9\x81\xE0\xB8\xA5\xE0\xB8\xB0\xE0\xB8\x81\xE0\xB8\xB2\xE0\xB8\xA3\xE0\xB8\xA8"
      "\xE0\xB8\xB6\xE0\xB8\x81\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB8\x84\xE0\xB8\xB7\xE0\xB8\xAD"
      "\xE0\xB8\x81\xE0\xB8\xB8\xE0\xB8\x8D\xE0\xB9\x81\xE0\xB8\x88\xE0\xB8\xAA\xE0\xB8\xB9"
      "\xE0\xB9\x88\xE0\xB8\x84\xE0\xB8\xA7\xE0\xB8\xB2\xE0\xB8\xA1\xE0\xB8\xAA\xE0\xB8\xB3"
      "\xE0\xB9\x80\xE0\xB8\xA3\xE0\xB9\x87\xE0\xB8\x88\xE0\xB9\x83\xE0\xB8\x99\xE0\xB8\x8A"
      "\xE0\xB8\xB5\xE0\xB8\xA7\xE0\xB8\xB4";
  const std::string thai_end = "\xE0\xB8\x95";  // to
  const std::string lao = Repeat(12, "\xE0\xBA\xAA\xE0\xBA\xB0\xE0\xBA\x9A\xE0\xBA\xB2\xE0\xBA\x8D"
                                     "\xE0\xBA\x94\xE0\xBA\xB5");  // sabaidi
  const std::string myanmar = Repeat(14, "\xE1\x80\x99\xE1\x80\x84\xE1\x80\xBA\xE1\x80\xB9"
                                         "\xE1\x80\x82\xE1\x80\x9C\xE1\x80\xAC");  // mingala
  struct Case {
    const char* what;
    std::string body, last;
  } cases[] = {
      {"Thai without blanks", thai + thai, thai_end},
      {"Lao without blanks", lao, "\xE0\xBA\x81"},
      {"Myanmar without blanks", myanmar, "\xE1\x80\x80"},
      {"Japanese, 120 characters", Repeat(119, "\xE3\x81\x82"), "\xE3\x81\x84"},
      {"Chinese, 120 characters", Repeat(119, "\xE5\xAD\xA6"), "\xE4\xB9\x90"},
      {"a word of 60 letters", std::string(59, 'w'), "z"},
      {"a URL", "See https://www.example.org/a/rather/long/path/to/a/page/about/wrapping.htm",
       "l"},
      {"a word of 60 Cyrillic letters",
       Repeat(59, "\xD0\xB6"), "\xD1\x8F"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture plain = Shown(c.body + c.last);
    const Box ink = plain.Ink();
    EXPECT_LT(ink.bottom, kLabelHeight) << "the last line is not cut by the label's bottom";
    EXPECT_LE(ink.right, kLabelWidth);
    const Box last = Shown(c.body + "&" + c.last).Differing(&plain);
    EXPECT_FALSE(last.empty()) << "the last character is drawn inside the label";
    EXPECT_LE(last.bottom - last.top, 2);
  }
}

TEST_F(QuoteScriptsTest, MarksTheLettersFaceLacksAreDrawnAsMarks) {
  // The primary face has these letters but not their combining marks, nor
  // a precomposed letter: the cluster is drawn in a face that has it all,
  // the mark standing over or under its letter, no box.
  struct Case {
    const char* what;
    std::string letter, with_mark;
  } cases[] = {
      {"decomposed Vietnamese", "e", "e\xCC\x82\xCC\x81"},     // e, ế
      {"IPA, a bridge below", "t", "t\xCC\xAA"},               // t̪
      {"Russian stress", "\xD0\xB5", "\xD0\xB5\xCC\x81"},      // е, е́
  };
  const Picture box = Shown(kUnassigned);
  const Picture box_glyph = box.Crop(box.Ink());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Picture marked = Shown(c.with_mark);
    const Box letter = Shown(c.letter).Ink(), both = marked.Ink();
    EXPECT_FALSE(marked.Contains(box_glyph)) << "no box";
    EXPECT_TRUE(both.top < letter.top || both.bottom > letter.bottom) << "the mark shows";
    EXPECT_LT(both.right - both.left, 2 * (letter.right - letter.left))
        << "over its letter, not beside";
  }
}

TEST_F(QuoteScriptsTest, AStrayBytePastTheShownPartLeavesItAsUtf8) {
  std::string han;
  for (int i = 0; i < 300; ++i) han += "\xE5\xAD\xA6";
  WriteData("[config]\nr=1\n[data]\n1=" + han + "\xFF\n");
  std::string caption;
  Run([&] { caption = Form1->Quote->Caption(); });
  EXPECT_EQ(caption, han.substr(0, 255 * 3)) << "255 characters, and no line breaks in front";
  EXPECT_EQ(rtl::CharacterCount(caption), 255u);
}

TEST_F(QuoteScriptsTest, TheCutAtTheLimitDropsAThaiClusterWhole) {
  // "x" 253 times, then no nu, mai tho and sara am as characters 254 to 256.
  const std::string kept(253, 'x');
  WriteData("[config]\nr=1\n[data]\n1=" + kept + "\xE0\xB8\x99\xE0\xB9\x89\xE0\xB8\xB3\n");
  std::string caption;
  Run([&] { caption = Form1->Quote->Caption(); });
  EXPECT_EQ(caption, kept);
}

}  // namespace
}  // namespace app_test
