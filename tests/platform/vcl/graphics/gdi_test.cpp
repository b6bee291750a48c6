#include "platform/vcl/graphics/gdi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/canvas.h"

namespace vcl {
namespace {

using vcl::PixelBuffer;
using vcl::TCanvas;

constexpr std::uint32_t kRgb = 0xFFFFFF;

// Every operation judged on one pixel of a 3 x 3 destination, whose ring of
// sentinels must stay as it was. Each byte of P, S and D holds all eight
// bit combinations somewhere between them.
TEST(RasterOps, EachCodeCombinesPatternSourceAndDestinationBitwise) {
  constexpr std::uint32_t P = 0xF0F00F, S = 0xCC33CC, D = 0xAAAA55, Ring = 0x123456;
  struct Case {
    const char* name;
    DWORD rop;
    std::function<std::uint32_t(std::uint32_t, std::uint32_t, std::uint32_t)> expected;
  };
  const Case cases[] = {
      {"SRCCOPY", SRCCOPY, [](auto, auto s, auto) { return s; }},
      {"SRCPAINT", SRCPAINT, [](auto, auto s, auto d) { return s | d; }},
      {"SRCAND", SRCAND, [](auto, auto s, auto d) { return s & d; }},
      {"SRCINVERT", SRCINVERT, [](auto, auto s, auto d) { return s ^ d; }},
      {"PATCOPY", PATCOPY, [](auto p, auto, auto) { return p; }},
      {"PATINVERT", PATINVERT, [](auto p, auto, auto d) { return p ^ d; }},
      {"DSTINVERT", DSTINVERT, [](auto, auto, auto d) { return ~d & kRgb; }},
      {"BLACKNESS", BLACKNESS, [](auto, auto, auto) { return 0u; }},
      {"WHITENESS", WHITENESS, [](auto, auto, auto) { return kRgb; }},
      {"DPa", DPa, [](auto p, auto, auto d) { return p & d; }},
      // PSDPxax, which reads all three: where S is set D, else P.
      {"0x00B8074A", 0x00B8074A, [](auto p, auto s, auto d) { return (s & (d ^ p)) ^ p; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer source_pixels(1, 1, S), pixels(3, 3, Ring);
    pixels.Set(1, 1, D);
    TCanvas source(source_pixels), dest(pixels);
    dest.Brush.Color = vcl::PixelToColor(P);
    ASSERT_TRUE(BitBlt(dest.Handle(), 1, 1, 1, 1, source.Handle(), 0, 0, c.rop));
    EXPECT_EQ(pixels.At(1, 1), c.expected(P, S, D)) << std::hex << pixels.At(1, 1);
    for (int i = 0; i < 9; ++i) {
      if (i == 4) continue;
      EXPECT_EQ(pixels.At(i % 3, i / 3), Ring) << i;
    }
  }
}

// The balloon's shadow: DPa with the halftone brush darkens every pixel whose
// device x + y is even, whatever the canvas's logical origin.
TEST(RasterOps, PatBltWithTheHalftoneBrushBlackensAlternatePixels) {
  vcl::TBitmap halftone;
  halftone.SetSize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if ((x + y) % 2 == 0) halftone.Canvas().SetPixel(x, y, 0);

  PixelBuffer pixels(11, 10, 0x3366CC);
  TCanvas canvas(pixels, {1, 0}, {0, 0, 11, 10});
  canvas.Brush.SetBitmap(&halftone);
  ASSERT_TRUE(PatBlt(canvas.Handle(), -1, 0, 11, 10, DPa));
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 11; ++x)
      EXPECT_EQ(pixels.At(x, y), (x + y) % 2 == 0 ? 0u : 0x3366CCu) << x << "," << y;

  // A clear brush has no pattern to apply.
  canvas.Brush.SetBitmap(nullptr);
  canvas.Brush.Style = vcl::bsClear;
  ASSERT_TRUE(PatBlt(canvas.Handle(), -1, 0, 11, 10, PATCOPY));
  EXPECT_EQ(pixels.At(1, 0), 0x3366CCu);
}

// What lies beneath a popup (kBeneath) stays marked through an operation
// that leaves its colour as it was, the balloon's shadow among them, and is
// painted over by any other.
TEST(RasterOps, WhatLiesBeneathSurvivesOnlyWhereItsColourIsKept) {
  constexpr std::uint32_t kPainted = 0x336699, kWhite = 0xFFFFFF;
  const struct Case {
    const char* name;
    DWORD rop;
    std::uint32_t source, dest, expected;
  } cases[] = {
      {"AND with white keeps it", SRCAND, kWhite, kBeneath, kBeneath},
      {"AND with black paints black", SRCAND, 0, kBeneath, 0},
      {"OR with black keeps it", SRCPAINT, 0, kBeneath, kBeneath},
      {"OR with white paints white", SRCPAINT, kWhite, kBeneath, kWhite},
      {"AND with itself keeps it", SRCAND, kBeneath, kBeneath, kBeneath},
      {"XOR with itself clears it", SRCINVERT, kBeneath, kBeneath, 0},
      {"a copy carries it", SRCCOPY, kBeneath, kPainted, kBeneath},
      {"a copy of paint replaces it", SRCCOPY, kPainted, kBeneath, kPainted},
      {"a painted pixel of its colour is no hole", SRCCOPY, kBeneath & kRgb, kPainted,
       kBeneath & kRgb},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PixelBuffer source_pixels(1, 1, c.source), pixels(1, 1, c.dest);
    TCanvas source(source_pixels), dest(pixels);
    ASSERT_TRUE(BitBlt(dest.Handle(), 0, 0, 1, 1, source.Handle(), 0, 0, c.rop));
    EXPECT_EQ(pixels.At(0, 0), c.expected);
  }
  const std::uint32_t mixed[3] = {kBeneath, kPainted, 0};
  std::uint32_t shown[3] = {};
  ToOpacity(mixed, shown);
  EXPECT_EQ(shown[0], 0u);  // a hole
  EXPECT_EQ(shown[1], 0xFF000000 | kPainted);
  EXPECT_EQ(shown[2], 0xFF000000u);  // opaque black
}

// Pixels as letters: the source holds 'a'... row by row, the destination '.'.
std::vector<std::string> Letters(const PixelBuffer& pixels) {
  std::vector<std::string> rows(std::size_t(pixels.Height()));
  for (int y = 0; y < pixels.Height(); ++y)
    for (int x = 0; x < pixels.Width(); ++x) rows[std::size_t(y)] += char(pixels.At(x, y));
  return rows;
}

PixelBuffer Alphabet(int width, int height) {
  PixelBuffer pixels(width, height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels.Set(x, y, std::uint32_t('a' + y * width + x));
  return pixels;
}

TEST(RasterOps, BitBltOffsetsByBothOriginsAndClipsToDestinationAndSourcePixels) {
  PixelBuffer source_pixels = Alphabet(4, 3);           // abcd / efgh / ijkl
  TCanvas source(source_pixels, {1, 1}, {1, 1, 2, 2});  // the source's clip does not limit a blit
  PixelBuffer pixels(7, 5, '.');
  TCanvas dest(pixels, {2, 1}, {1, 1, 6, 4});  // logical (0, 0) at (2, 1)
  // Source logical (-1, -1) is its pixel (0, 0). The clip takes off column 0 and row 4, the
  // source's edge the columns from 4 on.
  ASSERT_TRUE(BitBlt(dest.Handle(), -2, 0, 6, 4, source.Handle(), -1, -1, SRCCOPY));
  EXPECT_EQ(Letters(pixels),
            (std::vector<std::string>{".......", ".bcd...", ".fgh...", ".jkl...", "......."}));
}

TEST(RasterOps, BlitWithinOneCanvasReadsThePixelsAsTheyWere) {
  PixelBuffer pixels = Alphabet(5, 2);  // abcde / fghij
  TCanvas canvas(pixels);
  ASSERT_TRUE(BitBlt(canvas.Handle(), 1, 0, 4, 2, canvas.Handle(), 0, 0, SRCCOPY));
  EXPECT_EQ(Letters(pixels), (std::vector<std::string>{"aabcd", "ffghi"}));
}

TEST(RasterOps, CallsWithoutTheirContextsDoNothing) {
  PixelBuffer pixels(2, 2, 0x445566);
  TCanvas canvas(pixels);
  EXPECT_FALSE(BitBlt(canvas.Handle(), 0, 0, 2, 2, nullptr, 0, 0, SRCAND));
  EXPECT_FALSE(PatBlt(canvas.Handle(), 0, 0, 2, 2, SRCCOPY));
  EXPECT_FALSE(PatBlt(nullptr, 0, 0, 2, 2, BLACKNESS));
  EXPECT_EQ(pixels.At(1, 1), 0x445566u);
  EXPECT_TRUE(BitBlt(canvas.Handle(), 0, 0, 2, 2, nullptr, 0, 0, DSTINVERT));
  EXPECT_EQ(pixels.At(1, 1), 0xBBAA99u);
}

TEST(DrawText, TakesCountBytesOrUpToTheNul) {
  PixelBuffer pixels(200, 40, kRgb);
  TCanvas canvas(pixels);
  canvas.Font.Name = "Arial";
  const auto width = [&](const char* text, int count) {
    vcl::TRect rect{0, 0, 200, 40};
    EXPECT_GT(DrawText(canvas.Handle(), text, count, &rect, DT_CALCRECT | DT_NOPREFIX), 0);
    return rect.Right;
  };
  EXPECT_EQ(width("Hello", 3), canvas.TextWidth("Hel"));
  EXPECT_EQ(width("Hello", -1), canvas.TextWidth("Hello"));
  EXPECT_GT(width("Hello", -1), width("Hello", 3));

  vcl::TRect rect{0, 0, 200, 40};
  EXPECT_EQ(DrawText(canvas.Handle(), nullptr, -1, &rect, 0), 0);
  EXPECT_EQ(DrawText(nullptr, "Hello", -1, &rect, 0), 0);
}

}  // namespace
}  // namespace vcl
