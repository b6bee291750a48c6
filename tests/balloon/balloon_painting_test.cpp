#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>

#include "platform/vcl/controls/control.h"
#include "platform/vcl/graphics/canvas.h"
#include "tests/balloon/balloon_fixture.h"

namespace balloon_test {
namespace {

using vcl::TPoint;
using vcl::TRect;

constexpr std::uint32_t kAqua = 0x00FFFF, kBlack = 0x000000;

// A different colour at every pixel of the screen, none of them black or aqua.
std::uint32_t Beneath(int x, int y) { return 0x404040 | (std::uint32_t(x) & 0xFF) << 16 | (std::uint32_t(y) & 0xFF) << 8 | std::uint32_t((x + y) & 0x3F); }

class TPatternControl : public vcl::TControl {
 public:
  using TControl::TControl;
  void Paint(vcl::TCanvas& canvas) override {
    for (int y = 0; y < Height(); ++y)
      for (int x = 0; x < Width(); ++x) canvas.SetPixel(x, y, Beneath(x, y));
  }
};

class PaintTest : public BalloonTest {
 protected:
  PaintTest() {
    application.HintColor = vcl::clAqua;  // as the quote window sets it
    vcl::TForm& form = ShowForm({0, 0, 640, 480}, "");
    auto* pattern = new TPatternControl(&form);
    pattern->SetParent(&form);
    pattern->SetBounds(0, 0, 640, 480);
    application.ProcessMessages();
  }

  // Shows `text` as a balloon at the cursor (300, 300), above and right of it.
  void Show(const std::string& text) {
    BalloonPosition = bpAboveRight;
    screen.MoveMouse({300, 300});
    application.ProcessMessages();  // the move itself is not what these tests look at
    Window().ActivateHint({}, text);
    application.ProcessMessages();
  }
  int W() { return Window().Width(); }
  int H() { return Window().Height(); }
  // What the screen shows at (x, y) of the balloon.
  std::uint32_t Shown(int x, int y) {
    const backend::Rect at = screen.Bounds(Window().Handle());
    return screen.ScreenPixel({at.left + x, at.top + y});
  }
  std::uint32_t Under(int x, int y) {
    const backend::Rect at = screen.Bounds(Window().Handle());
    return Beneath(at.left + x, at.top + y);
  }
};

TEST_F(PaintTest, ShapesForTheFourPositions) {
  struct Case {
    TBalloonPosition position;
    TRect body, gap, text;
    std::array<TPoint, 3> pointer;
  };
  const Case cases[] = {
      {bpAboveLeft, {0, 0, 177, 73}, {153, 72, 170, 74}, {10, 10, 167, 63},
       {{{192, 92}, {171, 72}, {151, 72}}}},
      {bpAboveRight, {15, 0, 192, 73}, {22, 72, 40, 74}, {25, 10, 182, 63},
       {{{0, 92}, {21, 72}, {41, 72}}}},
      {bpBelowLeft, {0, 19, 177, 92}, {153, 19, 170, 21}, {10, 29, 167, 82},
       {{{192, 0}, {171, 19}, {151, 19}}}},
      {bpBelowRight, {15, 19, 192, 92}, {22, 19, 40, 21}, {25, 29, 182, 82},
       {{{0, 0}, {21, 19}, {41, 19}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.position));
    BalloonPosition = c.position;
    PointAt({300, 300});  // room on every side: no flip
    Window().ActivateHint({}, "x");
    Window().SetBounds(Window().Left(), Window().Top(), 200, 100);
    const TBalloonShapes s = Window().GetBalloonShapes();
    EXPECT_EQ(s.Body, c.body);
    EXPECT_EQ(s.Gap, c.gap);
    EXPECT_EQ(s.TextRect, c.text);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(s.Pointer[i], c.pointer[std::size_t(i)]) << i;
    application.CancelHint();
  }
}

TEST_F(PaintTest, TheBackdropShowsAroundTheBalloonAndThroughItsShadow) {
  Show("A balloon");
  const int S = 8;
  // Left of the body, above the pointer; right of the pointer's shadow, below the body's.
  for (int y = 0; y < H() - S - 21; ++y)
    for (int x = 0; x < 15; ++x) ASSERT_EQ(Shown(x, y), Under(x, y)) << x << "," << y;
  for (int y = H() - 19; y < H(); ++y)
    for (int x = 41 + S + 3; x < W(); ++x) ASSERT_EQ(Shown(x, y), Under(x, y)) << x << "," << y;
  // The shadow beyond the body's right side: black dots where x + y is even.
  for (int y = S + 12; y < H() - S - 19 - 12; ++y)
    for (int x = W() - S; x < W(); ++x)
      ASSERT_EQ(Shown(x, y), (x + y) % 2 == 0 ? kBlack : Under(x, y)) << x << "," << y;
  // The body: filled with the hint colour inside a window-frame outline.
  const TBalloonShapes s = Window().GetBalloonShapes();
  EXPECT_EQ(Shown((s.Body.Left + s.Body.Right) / 2, s.Body.Bottom - 5), kAqua);
  EXPECT_EQ(Shown(W() / 2, 0), kBlack);
}

// The balloon is composed without a look at the screen: its picture holds
// only its own pixels, opaque, and holes where what lies beneath shows (the
// display has it, the program never does).
TEST_F(PaintTest, TheBalloonNeverSeesWhatLiesBeneath) {
  Show("A balloon");
  const std::vector<std::uint32_t>& picture = screen.Pixels(Window().Handle());
  int holes = 0;
  for (int y = 0; y < H(); ++y)
    for (int x = 0; x < W(); ++x) {
      const std::uint32_t pixel = picture[std::size_t(y) * std::size_t(W()) + std::size_t(x)];
      if (pixel == 0) {
        ++holes;
        ASSERT_EQ(Shown(x, y), Under(x, y)) << x << "," << y;
        continue;
      }
      ASSERT_EQ(pixel >> 24, 0xFFu) << x << "," << y;
      ASSERT_NE(pixel & 0xFFFFFF, Under(x, y)) << x << "," << y;
    }
  EXPECT_GT(holes, W() * H() / 4);  // round the body, and the shadow's gaps
}

// Too tall for either side, it stands partly off the screen: its part on the
// screen still shows what lay beneath beside the body.
TEST_F(PaintTest, ABalloonPartlyOffTheScreenShowsTheBackdropOnIt) {
  std::string lines;
  for (int i = 0; i < 60; ++i) lines += "line\r\n";
  Show(lines);
  const backend::Rect at = screen.Bounds(Window().Handle());
  ASSERT_GT(at.bottom, 480);  // flipped below the cursor, and reaching past the screen
  int seen = 0;
  for (int y = 21; at.top + y < 480; ++y)  // left of the body, below the pointer
    for (int x = 0; x < 15; ++x, ++seen) ASSERT_EQ(Shown(x, y), Under(x, y)) << x << "," << y;
  EXPECT_GT(seen, 0);
}

TEST_F(PaintTest, RoundAndSquareCornersInBalloonAndShadowAlike) {
  const int S = 8;
  auto corners = [&] {
    // The body's top-left corner, and the shadow's top-right one on a dot.
    const int x = W() - 1, y = S + ((W() - 1 + S) % 2);
    return std::array<std::uint32_t, 4>{Shown(15, 0), Under(15, 0), Shown(x, y), Under(x, y)};
  };
  Show("Round");
  auto round = corners();
  EXPECT_EQ(round[0], round[1]);  // the rounded corner leaves the backdrop
  EXPECT_EQ(round[2], round[3]);
  application.CancelHint();

  BalloonShape = bsRectangle;
  Show("Square");
  auto square = corners();
  EXPECT_EQ(square[0], kBlack);
  EXPECT_EQ(square[2], kBlack);
}

TEST_F(PaintTest, NoShadowWithDepthZero) {
  BalloonShadowDepth = 0;
  Show("Flat");
  EXPECT_EQ(Window().GetBalloonShapes().Body.Right, W());   // the body reaches the edge
  EXPECT_EQ(Shown(W() - 1, (H() - 19) / 2), kBlack);        // its outline, not a shadow
  EXPECT_EQ(Shown(W() - 2, (H() - 19) / 2), kAqua);
  EXPECT_EQ(Shown(W() - 1, H() - 1), Under(W() - 1, H() - 1));
}

TEST_F(PaintTest, AHintColourChangeShowsAtTheNextPainting) {
  Show("Colour");
  const TBalloonShapes s = Window().GetBalloonShapes();
  const int x = (s.Body.Left + s.Body.Right) / 2, y = s.Body.Bottom - 5;  // below the text
  EXPECT_EQ(Shown(x, y), kAqua);
  application.HintColor = vcl::clYellow;
  EXPECT_EQ(Shown(x, y), kAqua);  // not pushed to the balloon on the screen
  Window().InvalidateWindow();
  application.ProcessMessages();
  EXPECT_EQ(Shown(x, y), 0xFFFF00u);
}

TEST_F(PaintTest, TextBreaksAtItsLineBreaksAndStaysInsideTheTextRect) {
  Show("Top\n\rBottom line");
  const TBalloonShapes s = Window().GetBalloonShapes();
  std::set<int> ink_rows;
  for (int y = s.Body.Top + 1; y < s.Body.Bottom - 1; ++y)
    for (int x = s.Body.Left + 10; x < s.Body.Right - 10; ++x) {
      const bool inside = x >= s.TextRect.Left && x < s.TextRect.Right && y >= s.TextRect.Top &&
                          y < s.TextRect.Bottom;
      if (Shown(x, y) == kAqua) continue;
      ASSERT_TRUE(inside) << x << "," << y;
      ink_rows.insert(y);
    }
  // Two lines: ink, then rows without any, then ink again.
  ASSERT_FALSE(ink_rows.empty());
  int gaps = 0;
  for (auto it = std::next(ink_rows.begin()); it != ink_rows.end(); ++it)
    if (*it != *std::prev(it) + 1) ++gaps;
  EXPECT_EQ(gaps, 1);

  // Made smaller than its text, the balloon clips it to the text rectangle.
  Window().SetBounds(Window().Left(), Window().Top(), 80, 62);
  application.ProcessMessages();
  const TBalloonShapes small = Window().GetBalloonShapes();
  const TRect& t = small.TextRect;
  for (int y = t.Top; y < t.Bottom; ++y)  // right of the text rectangle
    for (int x = t.Right; x < small.Body.Right - 2; ++x) ASSERT_EQ(Shown(x, y), kAqua) << x << "," << y;
  for (int y = t.Bottom; y < small.Body.Bottom - 2; ++y)  // below it
    for (int x = t.Left; x < t.Right; ++x) ASSERT_EQ(Shown(x, y), kAqua) << x << "," << y;
}

}  // namespace
}  // namespace balloon_test
