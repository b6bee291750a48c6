#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/backend/fonts/font.h"
#include "tests/platform/backend/fonts/glyph_buffer.h"

namespace {

using backend::fonts::FindFont;
using backend::fonts::Font;
using backend::fonts::FontRequest;

const Font& Open(const FontRequest& request) {
  const Font* font = FindFont(request);
  if (!font) throw std::runtime_error("no font for " + request.family);
  return *font;
}

TEST(FindFont, WindowsFamiliesGetTheirInstalledStandIns) {
  struct Case {
    const char* asked;
    const char* served;
  } cases[] = {
      {"Arial", "Liberation Sans"},
      {"MS Sans Serif", "Liberation Sans"},
      {"ms sans serif", "Liberation Sans"},
      {"Times New Roman", "Liberation Serif"},
      {"Courier New", "Liberation Mono"},
      {"DejaVu Serif", "DejaVu Serif"},  // an installed family is taken as it is
      {"No Such Family", "Liberation Sans"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Open({c.asked, -16}).FamilyName(), c.served) << c.asked;
}

TEST(FindFont, RequestsAreOpenedOnce) {
  EXPECT_EQ(&Open({"Arial", -16}), &Open({"Arial", -16}));
  EXPECT_NE(&Open({"Arial", -16}), &Open({"Arial", -17}));
}

// Renders `code` on paper and returns the box of its ink.
test::InkBox InkOf(const Font& font, char32_t code) {
  test::GlyphBuffer buffer(80, 80);
  font.Draw(buffer.Surface(), 10, 60, code, test::kInk);
  return buffer.Ink();
}

TEST(FindFont, HeightsAreTheClassLibrarys) {
  // Negative: the em is that many pixels, so a capital H (0.69 em in
  // Liberation Sans) is that share of it tall.
  for (const int em : {16, 32}) {
    const Font& font = Open({"Arial", -em});
    EXPECT_EQ(font.EmPixels(), em);
    const test::InkBox h = InkOf(font, U'H');
    EXPECT_NEAR(h.bottom - h.top, 0.69 * em, 1.0) << em;
  }
  // Positive: the cell, ascent plus descent, is that tall and the em smaller.
  const Font& cell = Open({"Arial", 20});
  EXPECT_EQ(cell.Metrics().ascent + cell.Metrics().descent, 20);
  EXPECT_LT(cell.EmPixels(), 20);
  EXPECT_LT(Open({"Arial", -20}).EmPixels(), Open({"Arial", -21}).EmPixels());
}

TEST(FindFont, BoldAskedIsBoldDrawn) {
  const test::InkBox regular = InkOf(Open({"Arial", -32}), U'l');
  FontRequest bold_request{"Arial", -32};
  bold_request.bold = true;
  const test::InkBox bold = InkOf(Open(bold_request), U'l');
  EXPECT_GT(bold.right - bold.left, regular.right - regular.left);
}

TEST(FontDraw, BlendsAntiAliasedInkInsideTheClipOnly) {
  const Font& font = Open({"Arial", -32});
  struct Case {
    int x, baseline;  // where the glyph is put; most cases hang off the buffer
  } cases[] = {{2, 34}, {-12, 20}, {25, 50}, {-40, -5}};
  for (const Case& c : cases) {
    test::GlyphBuffer buffer(40, 40);
    font.Draw(buffer.Surface(10, 10, 30, 30), c.x, c.baseline, U'W', test::kInk);
    const test::InkBox ink = buffer.Ink();
    if (ink.empty()) continue;
    EXPECT_TRUE(ink.left >= 10 && ink.top >= 10 && ink.right <= 30 && ink.bottom <= 30)
        << "ink outside the clip for " << c.x << "," << c.baseline << ": " << ink.left << ","
        << ink.top << "-" << ink.right << "," << ink.bottom;
  }

  test::GlyphBuffer clipped(40, 40);
  font.Draw(clipped.Surface(10, 10, 30, 30), 2, 34, U'W', test::kInk);
  EXPECT_FALSE(clipped.Ink().empty());

  // Unclipped, the strokes are solid ink with blended edge pixels.
  test::GlyphBuffer buffer(40, 40);
  font.Draw(buffer.Surface(), 2, 34, U'W', test::kInk);
  int solid = 0, blended = 0;
  for (const std::uint32_t pixel : buffer.Pixels()) {
    if (pixel == test::kInk) ++solid;
    if (pixel != test::kInk && pixel != test::kPaper) ++blended;
  }
  EXPECT_GT(solid, 20);
  EXPECT_GT(blended, 20);
}

TEST(FillBar, FillsSolidInsideTheClip) {
  test::GlyphBuffer buffer(10, 6);
  backend::fonts::FillBar(buffer.Surface(2, 1, 8, 5), -3, 3, 20, 4, test::kInk);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(buffer.At(x, y), y == 3 && x >= 2 && x < 8 ? test::kInk : test::kPaper)
          << x << "," << y;
}

}  // namespace
