/*
 * Draws through TCanvas into small pixel buffers and compares the result with pictures written as
 * rows of characters. Each test lays a canvas over a PixelBuffer, then has Picture turn the buffer
 * into strings for one colour. The expected strings fix the edge rules: which pixels belong to a
 * rectangle, line or frame, and how origin and clip act on drawing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/canvas.h"

namespace vcl {
namespace {

constexpr std::uint32_t W = 0xFFFFFF, K = 0x000000;

// The buffer as rows of characters: '#' for `ink`, '.' for anything else.
std::vector<std::string> Picture(const PixelBuffer& pixels, std::uint32_t ink) {
  std::vector<std::string> rows;
  for (int y = 0; y < pixels.Height(); ++y) {
    std::string row;
    for (int x = 0; x < pixels.Width(); ++x) row += pixels.At(x, y) == ink ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Right and bottom are exclusive, so {1, 1, 5, 4} has its upright sides on columns 1 and 4. With
// pen 2 and {1, 1, 6, 5}, columns 1 and 5 widen to the bands 0-1 and 4-5.
TEST(Canvas, RectangleOutlineBandsFollowThePenWidth) {
  struct Case {
    int pen;
    TRect rect;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {1, {1, 1, 5, 4}, {"......", ".####.", ".#..#.", ".####.", "......"}},
      // Two pixels across, the extra one outwards: as a shape draws its
      // frame inside its bounds from (1, 1).
      {2, {1, 1, 6, 5}, {"######", "######", "##..##", "######", "######"}},
      {3, {2, 2, 5, 4}, {"......", ".#####", ".#####", ".#####", ".#####"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pen);
    PixelBuffer pixels(6, 5, W);
    TCanvas canvas(pixels);
    canvas.Pen = {.Color = clBlack, .Width = c.pen};
    canvas.Brush.Style = bsClear;
    canvas.Rectangle(c.rect.Left, c.rect.Top, c.rect.Right, c.rect.Bottom);
    EXPECT_EQ(Picture(pixels, K), c.expected);
  }
}

TEST(Canvas, RectangleFillsItsInsideWithASolidBrush) {
  PixelBuffer pixels(5, 4, W);
  TCanvas canvas(pixels);
  canvas.Brush.Color = clRed;
  canvas.Rectangle(0, 0, 5, 4);
  EXPECT_EQ(Picture(pixels, 0xFF0000), (std::vector<std::string>{".....", ".###.", ".###.", "....."}));
  EXPECT_EQ(pixels.At(0, 0), K);
}

TEST(Canvas, LinesLeaveOutTheirEndPoint) {
  PixelBuffer pixels(5, 3, W);
  TCanvas canvas(pixels);
  canvas.MoveTo(0, 1);
  canvas.LineTo(4, 1);
  EXPECT_EQ(Picture(pixels, K), (std::vector<std::string>{".....", "####.", "....."}));
}

TEST(Canvas, Frame3DPutsTheSecondColourOnBothFarCorners) {
  PixelBuffer pixels(4, 4, 0x808080);
  TCanvas canvas(pixels);
  TRect rect{0, 0, 4, 4};
  Frame3D(canvas, rect, clWhite, clBlack, 1);
  EXPECT_EQ(Picture(pixels, W), (std::vector<std::string>{"###.", "#...", "#...", "...."}));
  EXPECT_EQ(Picture(pixels, K), (std::vector<std::string>{"...#", "...#", "...#", "####"}));
  // Frame3D changes `rect` itself, moving each side in by the width of 1, so a second call would
  // draw the next ring inwards.
  EXPECT_EQ(rect, (TRect{1, 1, 3, 3}));
}

TEST(Canvas, DrawingStaysInsideTheClipAndMovesWithTheOrigin) {
  TBitmap bitmap;
  bitmap.SetSize(3, 3);
  bitmap.Canvas().Brush.Color = clBlack;
  bitmap.Canvas().FillRect({0, 0, 3, 3});

  PixelBuffer pixels(6, 4, W);
  TCanvas canvas(pixels, {2, 1}, {2, 1, 5, 3});  // logical (0,0) at (2,1)
  canvas.Draw(-1, -1, bitmap);                     // spills over every side
  canvas.Draw(2, 1, bitmap);
  // The first Draw covers device columns 1-3 and rows 0-2, of which the clip keeps 2-3 and 1-2.
  // The second starts at (4, 2) and keeps only that pixel.
  EXPECT_EQ(Picture(pixels, K), (std::vector<std::string>{"......", "..##..", "..###.", "......"}));
  // ClipRect answers in logical coordinates: the device clip less the origin (2, 1).
  EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 3, 2}));
}

}  // namespace
}  // namespace vcl
