#include <gtest/gtest.h>

#include <string>

#include "platform/vcl/controls/label.h"
#include "platform/vcl/hooks.h"
#include "tests/balloon/balloon_fixture.h"

namespace balloon_test {
namespace {

// Words enough to wrap at any of the widths used here.
const std::string kLongText =
    "A hint long enough to wrap within the limits of the balloon on every screen here, and then some.";

// The hint's 8-point face is Liberation Sans at an 11-pixel em: "n" is 6
// pixels wide (1139 of 2048 units), a space 3 (569), and a line 12 tall
// (1854 + 434). The balloon adds 43 to the text's width (35 and the shadow's
// 8) and 48 to its height (40 and the shadow).
std::string Words(int count) {
  std::string text = "nnnn";  // 24 pixels, 27 with the space before the next
  for (int i = 1; i < count; ++i) text += " nnnn";
  return text;
}

TEST_F(BalloonTest, ANarrowTextGivesTheMinimumWidth) {
  struct Case {
    const char* text;
    int width, height;
  };
  const Case cases[] = {
      {"a", 61, 60},     // 6 + 43 is under the minimum
      {"nnn", 61, 60},   // 18 + 43 is the minimum
      {"nnnn", 67, 60},  // 24 + 43
      {"nnnn\nnnnn", 67, 72},
  };
  screen.MoveMouse({300, 300});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Window().SetCaption(c.text);
    Window().CalcBalloonSize();
    EXPECT_EQ(Window().Width(), c.width);
    EXPECT_EQ(Window().Height(), c.height);
  }
}

TEST_F(BalloonTest, TheTextWrapsWithinTheLimitLessTheExtraWidth) {
  // Forty words of 24 pixels; a line of k of them is 27k - 3 wide.
  const std::string text = Words(40);
  struct Case {
    std::int16_t max_width;
    int cursor_x;
    int width, height;
  };
  const Case cases[] = {
      // Room 600, but the quarter of the 640-pixel screen rules: 160 - 43
      // leaves 117 for the text, 4 words (105) a line, 10 lines.
      {-4, 600, 105 + 43, 10 * 12 + 48},
      // Room 540, limit 500: 457 for the text, 17 words (456), 3 lines.
      {500, 100, 456 + 43, 3 * 12 + 48},
      // Limits 499 and 525: the 17 words just fit; an 18th is one pixel short.
      {499, 100, 456 + 43, 3 * 12 + 48},
      {525, 100, 456 + 43, 3 * 12 + 48},
      // Room 320, limit 320: 277 for the text, 10 words (267), 4 lines.
      {500, 320, 267 + 43, 4 * 12 + 48},
  };
  TBalloonHint settings(nullptr);
  ShowForm({0, 0, 640, 480}, "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor_x);
    settings.SetMaxWidth(c.max_width);
    PointAt({c.cursor_x, 200});
    Window().SetCaption("");
    Window().SetCaption(text);  // a new text sizes the window
    EXPECT_EQ(Window().Width(), c.width);
    EXPECT_EQ(Window().Height(), c.height);
  }
}

// The same in logical pixels at every device scale.
class BalloonAtScale : public BalloonTest, public ::testing::WithParamInterface<int> {
 protected:
  BalloonAtScale() : BalloonTest({640, 480}, GetParam()) { ShowForm({0, 0, 640, 480}, ""); }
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
    PointAt(OnScreen(c.cursor));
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
