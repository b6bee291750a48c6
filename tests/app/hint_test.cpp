/*
 * Drives the quote window through a scripted mouse on the headless screen and checks when the hint
 * balloon appears, what it says and when it goes. Each test first queues steps at fixed
 * milliseconds with screen.At, then calls Run, which carries them out, and only afterwards checks
 * the snapshots the steps took. A step that both looks and moves takes its snapshot first, so it
 * records the effect of the earlier moves.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend/virtual_keys.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/hint_window.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

using std::chrono::milliseconds;

// The hint window, if it shows.
struct ShownHint {
  bool showing = false;
  std::string caption;
  backend::Rect bounds;
  std::uint32_t fill = 0;
};

class HintTest : public QuoteWindowTest {
 protected:
  ShownHint Hint() {
    ShownHint hint;
    vcl::THintWindow* window = vcl::Application->HintWindow();
    // With no balloon showing, the defaults go back and no bounds or pixels are read.
    if (!window || !window->Showing()) return hint;
    hint.showing = true;
    hint.caption = window->Caption();
    hint.bounds = screen.Bounds(window->Handle());
    // A point in the balloon's body, below its text.
    const int x = (15 + hint.bounds.Width() - 8) / 2, y = hint.bounds.Height() - 8 - 19 - 5;
    hint.fill = screen.ScreenPixel({hint.bounds.left + x, hint.bounds.top + y});
    return hint;
  }
};

TEST_F(HintTest, RestingOnTheQuoteWindowShowsItsThreeLinesInAnAquaBalloon) {
  ShownHint rested, after_one_move, after_two;
  screen.At(milliseconds{100}, [&] { screen.MoveMouse({500, 350}); });
  screen.At(milliseconds{700}, [&] {
    rested = Hint();
    // One pixel of movement must leave the balloon up; the second move, at 800 ms, must take it
    // down.
    screen.MoveMouse({501, 350});
  });
  screen.At(milliseconds{800}, [&] {
    after_one_move = Hint();
    screen.MoveMouse({502, 351});
  });
  screen.At(milliseconds{900}, [&] { after_two = Hint(); });
  Run();
  // Stops here if no balloon showed, since the other fields would hold only defaults.
  ASSERT_TRUE(rested.showing);
  EXPECT_EQ(rested.caption, "\"F1\" to see help file.\n\rQuillstone Software\n\r     Elin Marsh");
  EXPECT_EQ(rested.bounds.left, 500);    // above and to the right of the cursor
  EXPECT_EQ(rested.bounds.bottom, 350);
  EXPECT_EQ(rested.fill, 0x00FFFFu);
  EXPECT_TRUE(after_one_move.showing);
  EXPECT_FALSE(after_two.showing);
}

TEST_F(HintTest, AHintWaitsForTheMouseToRestAndEndsWhenTheMouseLeaves) {
  std::vector<bool> while_moving;
  ShownHint rested, after_leaving, after_passing;
  // The index is captured by value because the steps run after the loop has ended. The last move
  // comes at 1000 ms, to x = 509, so the look at 1700 ms follows 700 ms of rest.
  for (int i = 0; i < 10; ++i)  // steadily across the window, 1 pixel each 100 ms
    screen.At(milliseconds{100 + 100 * i}, [&, i] {
      while_moving.push_back(Hint().showing);
      screen.MoveMouse({500 + i, 350});
    });
  screen.At(milliseconds{1700}, [&] {
    rested = Hint();
    screen.MoveMouse({5, 5});  // onto the desktop
  });
  screen.At(milliseconds{1800}, [&] {
    after_leaving = Hint();
    screen.MoveMouse({500, 350});  // in, and out again before the pause ends
  });
  // The mouse has been inside for only 200 ms, so no balloon may show at 3000 ms.
  screen.At(milliseconds{2000}, [&] { screen.MoveMouse({5, 5}); });
  screen.At(milliseconds{3000}, [&] { after_passing = Hint(); });
  Run();
  EXPECT_EQ(while_moving, std::vector<bool>(10, false));
  EXPECT_TRUE(rested.showing);
  EXPECT_FALSE(after_leaving.showing);
  EXPECT_FALSE(after_passing.showing);
}

TEST_F(HintTest, ADialogControlShowsItsOwnHint) {
  ShownHint hint;
  screen.At(milliseconds{100}, [&] { screen.PressKey(backend::vk::kMultiply, backend::kCtrl); });
  screen.At(milliseconds{200}, [&] {
    const backend::Rect dialog = screen.Bounds(DialogId());
    // The dialog's bounds are read when the step runs, as it opens only during Run.
    screen.MoveMouse({dialog.left + 320, dialog.top + 38});  // the face picture
  });
  screen.At(milliseconds{800}, [&] {
    hint = Hint();
    screen.RequestClose(DialogId());
  });
  Run();
  ASSERT_TRUE(hint.showing);
  EXPECT_EQ(hint.caption, "Click to cycle through\n\r the available bitmaps.");
}

}  // namespace
}  // namespace app_test
