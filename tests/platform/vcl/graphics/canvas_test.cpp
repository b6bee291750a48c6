#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/gdi.h"

namespace vcl {
namespace {

constexpr std::uint32_t W = 0xFFFFFF, K = 0x000000, R = 0xFF0000, Grey = 0x808080;

// The buffer as rows of characters: '#' for `ink`, 'o' for `paint`, '.' for anything else.
std::vector<std::string> Picture(const PixelBuffer& pixels, std::uint32_t ink,
                                 std::uint32_t paint = 0x01000000) {
  std::vector<std::string> rows;
  for (int y = 0; y < pixels.Height(); ++y) {
    std::string row;
    for (int x = 0; x < pixels.Width(); ++x)
      row += pixels.At(x, y) == ink ? '#' : pixels.At(x, y) == paint ? 'o' : '.';
    rows.push_back(row);
  }
  return rows;
}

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

TEST(Canvas, RectangleWithAClearPenFillsOnePixelLessRightAndBelow) {
  PixelBuffer pixels(6, 5, Grey);
  TCanvas canvas(pixels);
  canvas.Brush.Color = clRed;
  canvas.Pen.Style = psClear;
  canvas.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(Picture(pixels, R),
            (std::vector<std::string>{"......", ".###..", ".###..", "......", "......"}));
}

// The balloon's body corners: 20 x 20 quarter ellipses, outline within the
// rectangle's last column and row.
TEST(Canvas, RoundRectDrawsQuarterEllipseCornersInsideTheRectangle) {
  PixelBuffer pixels(24, 23, Grey);
  TCanvas canvas(pixels);
  canvas.Brush.Color = clRed;
  canvas.RoundRect(1, 1, 23, 22, 20, 20);
  EXPECT_EQ(Picture(pixels, K, R), (std::vector<std::string>{
                                       "........................",
                                       "........########........",
                                       "......##oooooooo##......",
                                       "....##oooooooooooo##....",
                                       "...#oooooooooooooooo#...",
                                       "...#oooooooooooooooo#...",
                                       "..#oooooooooooooooooo#..",
                                       "..#oooooooooooooooooo#..",
                                       ".#oooooooooooooooooooo#.",
                                       ".#oooooooooooooooooooo#.",
                                       ".#oooooooooooooooooooo#.",
                                       ".#oooooooooooooooooooo#.",
                                       ".#oooooooooooooooooooo#.",
                                       ".#oooooooooooooooooooo#.",
                                       ".#oooooooooooooooooooo#.",
                                       "..#oooooooooooooooooo#..",
                                       "..#oooooooooooooooooo#..",
                                       "...#oooooooooooooooo#...",
                                       "...#oooooooooooooooo#...",
                                       "....##oooooooooooo##....",
                                       "......##oooooooo##......",
                                       "........########........",
                                       "........................",
                                   }));
}

TEST(Canvas, RoundRectAgreesWithItselfWhenClippedCutDownOrPenless) {
  const auto draw = [](TRect clip, TPenStyle pen, TRect shape, int ellipse_width,
                        int ellipse_height) {
    PixelBuffer pixels(26, 24, Grey);
    TCanvas canvas(pixels, {0, 0}, clip);
    canvas.Brush.Color = clRed;
    canvas.Pen.Style = pen;
    canvas.RoundRect(shape.Left, shape.Top, shape.Right, shape.Bottom, ellipse_width,
                     ellipse_height);
    return Picture(pixels, K, R);
  };
  const TRect all{0, 0, 26, 24};
  // Clipped, each row still knows its neighbours outside the clip.
  std::vector<std::string> whole = draw(all, psSolid, {1, 1, 25, 23}, 20, 20);
  std::fill(whole.begin(), whole.begin() + 10, std::string(26, '.'));
  EXPECT_EQ(draw({0, 10, 26, 24}, psSolid, {1, 1, 25, 23}, 20, 20), whole);
  // A corner ellipse larger than the rectangle is cut down to it.
  EXPECT_EQ(draw(all, psSolid, {2, 3, 14, 9}, 100, 40), draw(all, psSolid, {2, 3, 14, 9}, 12, 6));
  // A clear pen: the brush covers the shape of the rectangle one pixel smaller.
  std::vector<std::string> smaller = draw(all, psSolid, {1, 1, 24, 22}, 20, 20);
  for (std::string& row : smaller) std::replace(row.begin(), row.end(), '#', 'o');
  EXPECT_EQ(draw(all, psClear, {1, 1, 25, 23}, 20, 20), smaller);
}

// The balloon's pointer at about half size: tip, then the two ends of the base.
TEST(Canvas, PolygonFillsByTheTopLeftRuleAndOutlinesEverySide) {
  const TPoint pointer[] = {{0, 8}, {9, 0}, {17, 0}};
  struct Case {
    TPenStyle pen;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {psSolid,
       {".........#########", "........#ooooo##..", ".......#oooo##....", "......#ooo##......",
        "....##oo##........", "...#oo##..........", "..#o##............", ".###..............",
        "##................"}},
      // No outline: pixels on the right side and the bottom point are not filled.
      {psClear,
       {".........oooooooo.", "........ooooooo...", ".......oooooo.....", "......ooooo.......",
        ".....oooo.........", "....ooo...........", "...oo.............", "..o...............",
        ".................."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pen);
    PixelBuffer pixels(18, 9, Grey);
    TCanvas canvas(pixels);
    canvas.Brush.Color = clRed;
    canvas.Pen.Style = c.pen;
    canvas.MoveTo(17, 8);
    canvas.Polygon(pointer);
    EXPECT_EQ(Picture(pixels, K, R), c.expected);
    canvas.Pen.Style = psSolid;
    canvas.LineTo(17, 6);  // from where the pen was before the polygon
    EXPECT_EQ(pixels.At(17, 7), K);
  }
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
  EXPECT_EQ(Picture(pixels, K), (std::vector<std::string>{"......", "..##..", "..###.", "......"}));
  EXPECT_EQ(canvas.ClipRect(), (TRect{0, 0, 3, 2}));
}

TEST(Canvas, CopyRectTakesTheSmallerSizeBetweenLogicalCorners) {
  TBitmap source;
  source.SetSize(4, 3);
  source.Canvas().Brush.Color = clBlack;
  source.Canvas().FillRect({1, 1, 4, 3});

  PixelBuffer pixels(6, 4, Grey);
  TCanvas canvas(pixels, {1, 0}, {0, 0, 6, 4});
  canvas.CopyRect({0, 1, 4, 4}, source.Canvas(), {1, 1, 3, 3});
  EXPECT_EQ(Picture(pixels, K), (std::vector<std::string>{"......", ".##...", ".##...", "......"}));
}

// What every drawing operation does on a picture of one scale, it does on
// blocks of device pixels at another: the dense picture is the scale-1 one
// with each pixel filling the device pixels of its logical pixel, device
// pixel for device pixel, at a whole scale and at a fraction (where blocks
// of one and two device pixels alternate, and a blit by an odd number of
// pixels moves blocks of one size onto blocks of the other).
TEST(Canvas, AtADeviceScaleEveryShapeBlitAndPatternFillsWholeBlocks) {
  const auto draw = [](PixelBuffer& pixels) {
    TBitmap halftone(1);  // made at another scale than the target's
    halftone.SetSize(2, 2);
    halftone.Canvas().SetPixel(0, 0, K);
    halftone.Canvas().SetPixel(1, 1, K);
    TBitmap source(pixels.Scale());
    source.SetSize(5, 4);
    source.Canvas().Brush.Color = clRed;
    source.Canvas().RoundRect(0, 0, 5, 4, 5, 4);

    TCanvas canvas(pixels, {2, 1}, {1, 1, 38, 21});  // an origin and a clip
    canvas.Brush.Color = clYellow;
    canvas.Pen.Color = clBlue;
    canvas.RoundRect(-3, 0, 20, 15, 8, 8);
    const TPoint pointer[] = {{18, 2}, {33, 17}, {4, 19}};
    canvas.Polygon(pointer);
    canvas.MoveTo(0, 18);
    canvas.LineTo(36, 7);
    canvas.Brush.SetBitmap(&halftone);
    vcl::PatBlt(canvas.Handle(), 8, 3, 22, 13, vcl::DPa);
    canvas.FillRect({30, 0, 34, 6});
    canvas.Brush.SetBitmap(nullptr);
    vcl::BitBlt(canvas.Handle(), 21, 12, 5, 4, source.Canvas().Handle(), 0, 0, vcl::SRCINVERT);
    canvas.Draw(-2, 14, halftone);
    vcl::BitBlt(canvas.Handle(), 3, 3, 9, 6, canvas.Handle(), 0, 0, vcl::SRCCOPY);
  };
  PixelBuffer plain(40, 22, Grey);
  draw(plain);
  struct Case {
    backend::ScaleFactor scale;
    int device_width;
  };
  for (const Case c : {Case{3, 120}, Case{backend::ScaleFactor::InSteps(180), 60},
                       Case{backend::ScaleFactor::InSteps(150), 50}}) {
    SCOPED_TRACE(c.scale.Steps());
    PixelBuffer dense(40, 22, Grey, c.scale);
    draw(dense);
    ASSERT_EQ(dense.DeviceWidth(), c.device_width);
    int mismatches = 0;
    for (int y = 0; y < dense.DeviceHeight(); ++y)
      for (int x = 0; x < dense.DeviceWidth(); ++x)
        mismatches += dense.Row(y)[x] != plain.At(c.scale.ToLogical(x), c.scale.ToLogical(y));
    EXPECT_EQ(mismatches, 0);
  }
  // Every operation left its mark: grey, yellow, blue, black, red and the
  // inverted mixes all show.
  const std::set<std::uint32_t> colours(plain.Pixels().begin(), plain.Pixels().end());
  EXPECT_GE(colours.size(), 7u);
}

}  // namespace
}  // namespace vcl
