/*
 * Checks the balloon hint's settings and the swapping of the application's hint window class. The
 * settings live in module-wide variables that TBalloonHint objects read and write, so one object
 * sees what another has set.
 */
#include <gtest/gtest.h>

#include "tests/balloon/balloon_fixture.h"

namespace balloon_test {
namespace {

// A 1024-pixel screen makes the start-up limit 1024 / 4 = 256.
struct On1024 : BalloonTest {
  On1024() : BalloonTest({1024, 768}) {}
};

// A negative value -n means the screen's width divided by n, rounded down: -3 gives 640 / 3 = 213.
// A positive one is a width in pixels, capped at the screen's 640 in both the stored value and the
// limit. -32768 has no positive counterpart in 16 bits, yet must give 640 / 32768 = 0.
TEST_F(BalloonTest, TheWidthLimitFollowsMaxWidth) {
  struct Case {
    std::int16_t max_width;
    std::int16_t stored, limit;
  };
  const Case cases[] = {
      {-4, -4, 160}, {-3, -3, 213}, {-1, -1, 640}, {0, 0, 0},
      {2000, 640, 640}, {640, 640, 640}, {639, 639, 639}, {-32768, -32768, 0},
  };
  TBalloonHint hint(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.max_width);
    hint.SetMaxWidth(c.max_width);
    EXPECT_EQ(hint.MaxWidth(), c.stored);
    EXPECT_EQ(BalloonWidthLimit, c.limit);
  }
}

TEST_F(On1024, StartUpValuesHoldBeforeAnyFormIsLoaded) {
  EXPECT_EQ(BalloonWidthLimit, 256);
  EXPECT_EQ(BalloonMaxWidth, -4);
  EXPECT_EQ(BalloonPosition, bpAboveRight);
  EXPECT_EQ(BalloonShadowDepth, 8);
  EXPECT_EQ(BalloonShape, bsRoundRect);
  EXPECT_NE(dynamic_cast<TBalloonHintWindow*>(application.HintWindow()), nullptr);
}

// The fixture's module has already installed the balloon class. Switching it off must leave a
// plain hint window, not none.
TEST_F(BalloonTest, ActiveSwapsTheHintWindowClass) {
  TBalloonHint hint(nullptr);
  vcl::THintWindow* balloon = application.HintWindow();
  hint.SetActive(true);  // installed already: nothing changes
  EXPECT_EQ(application.HintWindow(), balloon);

  hint.SetActive(false);
  EXPECT_FALSE(hint.Active());
  EXPECT_EQ(dynamic_cast<TBalloonHintWindow*>(application.HintWindow()), nullptr);
  EXPECT_NE(application.HintWindow(), nullptr);

  hint.SetActive(true);
  EXPECT_TRUE(hint.Active());
  EXPECT_NE(dynamic_cast<TBalloonHintWindow*>(application.HintWindow()), nullptr);
}

// With hints off there is no window to inspect, so the class variable is checked; turning hints on
// then creates a window of that class.
TEST_F(BalloonTest, WithHintsOffActiveOnlySwapsTheClass) {
  TBalloonHint hint(nullptr);
  application.SetShowHint(false);
  hint.SetActive(false);
  EXPECT_FALSE(application.ShowHint());
  EXPECT_EQ(application.HintWindow(), nullptr);
  EXPECT_EQ(vcl::HintWindowClass, vcl::MakeHintWindow);
  application.SetShowHint(true);
  EXPECT_EQ(dynamic_cast<TBalloonHintWindow*>(application.HintWindow()), nullptr);
}

// Creating the second object puts the shared shape back to bsRoundRect, which the first object
// then reports too.
TEST_F(BalloonTest, SettingsAreTheModulesAndCreationResetsTheShape) {
  TBalloonHint first(nullptr);
  first.SetShape(bsRectangle);
  TBalloonHint second(nullptr);
  EXPECT_EQ(first.Shape(), bsRoundRect);
  first.SetShadowDepth(3);
  EXPECT_EQ(second.ShadowDepth(), 3);
  second.SetPosition(bpBelowLeft);
  EXPECT_EQ(first.Position(), bpBelowLeft);
}

TEST_F(BalloonTest, TheHalftoneIsACheckerboardWithABlackCorner) {
  ASSERT_NE(HalftoneBitmap, nullptr);
  ASSERT_EQ(HalftoneBitmap->Width(), 8);
  ASSERT_EQ(HalftoneBitmap->Height(), 8);
  int black = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t pixel = HalftoneBitmap->Pixels().At(x, y);
      EXPECT_EQ(pixel, (x + y) % 2 == 0 ? 0x000000u : 0xFFFFFFu) << x << "," << y;
      black += pixel == 0;
    }
  EXPECT_EQ(black, 32);
}

}  // namespace
}  // namespace balloon_test
