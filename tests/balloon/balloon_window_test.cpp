#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/controls/label.h"
#include "platform/vcl/text/text_layout.h"
#include "platform/vcl/hooks.h"
#include "tests/balloon/balloon_fixture.h"

namespace balloon_test {
namespace {

// Words enough to wrap at any of the widths used here.
const std::string kLongText =
    "A hint long enough to wrap within the limits of the balloon on every screen here, and then some.";

TEST_F(BalloonTest, ANarrowTextGivesTheMinimumWidth) {
  screen.MoveMouse({300, 300});
  Window().SetCaption("a");
  Window().CalcBalloonSize();
  EXPECT_EQ(Window().Width(), 61);
  vcl::TRect text{0, 0, 1000, 0};
  Window().Canvas().DrawText("a", text, vcl::DT_CALCRECT | vcl::DT_NOPREFIX);
  EXPECT_EQ(Window().Height(), text.Height() + 40 + 8);
}

TEST_F(BalloonTest, TheTextWrapsWithinTheLimitLessTheExtraWidth) {
  struct Case {
    std::int16_t max_width;
    int cursor_x;
    int limit;
  };
  const Case cases[] = {
      {-4, 600, 160},  // room 600: the quarter of the screen rules
      {500, 100, 500},  // room 540
      {500, 320, 320},  // room 320
  };
  TBalloonHint settings(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor_x);
    settings.SetMaxWidth(c.max_width);
    screen.MoveMouse({c.cursor_x, 200});
    Window().SetCaption(kLongText + std::to_string(c.cursor_x));  // a new text resizes
    vcl::TRect wrapped{0, 0, c.limit - 43, 0};
    Window().Canvas().DrawText(Window().Caption(), wrapped,
                               vcl::DT_CALCRECT | vcl::DT_WORDBREAK | vcl::DT_NOPREFIX);
    EXPECT_EQ(Window().Width(), std::max(wrapped.Right + 43, 61));
    EXPECT_EQ(Window().Height(), wrapped.Bottom + 48);
    EXPECT_LE(Window().Width(), c.limit);
  }
}

// The same in logical pixels at every device scale.
class BalloonAtScale : public BalloonTest, public ::testing::WithParamInterface<int> {
 protected:
  BalloonAtScale() : BalloonTest({640, 480}, GetParam()) {}
};

TEST_P(BalloonAtScale, ItStandsBesideTheCursorFlippedAtTheScreensEdges) {
  struct Case {
    backend::Point cursor;
    TBalloonPosition shown;
  };
  const Case cases[] = {
      {{300, 300}, bpAboveRight},
      {{300, 5}, bpBelowRight},
      {{630, 300}, bpAboveLeft},
      {{630, 5}, bpBelowLeft},
      {{300, 300}, bpAboveRight},  // a flip is not remembered
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor.x * 1000 + c.cursor.y);
    screen.MoveMouse(OnScreen(c.cursor));
    Window().ActivateHint({}, "Where am I?");
    EXPECT_EQ(Window().ShownPosition(), c.shown);
    const backend::Rect at = LogicalBounds(Window().Handle());
    const bool above = c.shown / 2 == 0, left = c.shown % 2 == 0;
    // The corner that faces the cursor; the pixel under the cursor stays outside.
    EXPECT_EQ(above ? at.bottom : at.top, above ? c.cursor.y : c.cursor.y + (left ? 0 : 1));
    EXPECT_EQ(left ? at.right : at.left, left ? c.cursor.x : c.cursor.x + (above ? 0 : 1));
    application.CancelHint();
  }
}

INSTANTIATE_TEST_SUITE_P(DeviceScales, BalloonAtScale, ::testing::Values(1, 2));

TEST_F(BalloonTest, TheSameTextTwiceIsSizedBothTimes) {
  screen.MoveMouse({300, 300});
  Window().ActivateHint({}, kLongText);
  const int wide = Window().Width();
  application.CancelHint();
  TBalloonHint settings(nullptr);
  settings.SetMaxWidth(-8);  // the caption stays: only the showing sizes anew
  Window().ActivateHint({}, kLongText);
  EXPECT_LT(Window().Width(), wide);
}

TEST_F(BalloonTest, TheFirstMouseMoveLeavesItTheSecondHidesIt) {
  ShowForm({100, 100, 500, 400}, "hint");
  RestAt({300, 300});
  ASSERT_TRUE(HintShowing());
  EXPECT_NE(HookHandle, 0u);
  screen.MoveMouse({301, 300});
  Wait(10);
  EXPECT_TRUE(HintShowing());
  EXPECT_TRUE(MouseMoveSeen);
  screen.MoveMouse({302, 300});
  Wait(10);
  EXPECT_FALSE(HintShowing());
  EXPECT_EQ(HookHandle, 0u);
}

TEST_F(BalloonTest, AnyButtonPressHidesIt) {
  ShowForm({100, 100, 500, 400}, "hint");
  for (int button : {1, 2, 3}) {
    SCOPED_TRACE(button);
    RestAt({300, 300 + button});
    ASSERT_TRUE(HintShowing());
    screen.Click({300, 300 + button}, button);
    Wait(10);
    EXPECT_FALSE(HintShowing());
    EXPECT_EQ(HookHandle, 0u);
  }
}

TEST_F(BalloonTest, HidingRemovesTheHookOnceAndLeavesOthersAlone) {
  static int others_seen = 0;
  const vcl::HHOOK other = vcl::SetWindowsHookEx(
      vcl::WH_GETMESSAGE,
      [](int code, vcl::WPARAM w, vcl::LPARAM l) -> vcl::LRESULT {
        ++others_seen;
        return vcl::CallNextHookEx(0, code, w, l);
      },
      vcl::HInstance, vcl::GetCurrentTask());
  ShowForm({100, 100, 500, 400}, "hint");
  RestAt({300, 300});
  ASSERT_TRUE(HintShowing());
  const vcl::HHOOK balloon = HookHandle;
  application.CancelHint();
  EXPECT_EQ(HookHandle, 0u);
  EXPECT_FALSE(vcl::UnhookWindowsHookEx(balloon));  // already gone
  application.CancelHint();                         // a second hiding does nothing more
  EXPECT_EQ(HookHandle, 0u);
  const int seen = others_seen;
  screen.MoveMouse({310, 300});
  Wait(10);
  EXPECT_GT(others_seen, seen);  // the other hook still sees every message
  EXPECT_TRUE(vcl::UnhookWindowsHookEx(other));
}

TEST_F(BalloonTest, InactiveGivesThePlatformsPlainHintWindow) {
  TBalloonHint settings(nullptr);
  settings.SetActive(false);
  vcl::TForm& form = ShowForm({100, 100, 500, 400}, "plain");
  auto* other = new vcl::TLabel(&form);  // a control with a hint of its own
  other->SetParent(&form);
  other->SetAutoSize(false);
  other->SetBounds(0, 0, 50, 50);
  other->Hint = "other";
  RestAt({300, 300});
  ASSERT_TRUE(HintShowing());
  EXPECT_EQ(dynamic_cast<TBalloonHintWindow*>(application.HintWindow()), nullptr);
  EXPECT_EQ(HookHandle, 0u);
  screen.MoveMouse({301, 300});
  screen.MoveMouse({302, 300});
  Wait(10);
  EXPECT_TRUE(HintShowing());  // only the balloon ends at the second move
  screen.MoveMouse({110, 110});  // onto the other control
  Wait(10);
  EXPECT_FALSE(HintShowing());
  Wait(600);
  ASSERT_TRUE(HintShowing());
  EXPECT_EQ(application.HintWindow()->Caption(), "other");
  settings.SetActive(true);
  EXPECT_NE(dynamic_cast<TBalloonHintWindow*>(application.HintWindow()), nullptr);
}

}  // namespace
}  // namespace balloon_test
