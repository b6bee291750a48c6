/*
 * Checks which window of a HeadlessBackend holds the focus as windows are shown, hidden and
 * destroyed. The tests read FocusedWindow for the state and Trace for the events that led there.
 * Trace and Drain empty the queue, so an expectation covers only what happened since the last of
 * these calls. The numbers in the expected words are window ids, which count from 1 in creation
 * order in a fresh backend.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "tests/platform/backend/headless/drain.h"

namespace backend {
namespace {

using Words = std::vector<std::string>;

TEST(HeadlessFocus, ShowingMovesTheFocusAndPopupsNeverTakeIt) {
  HeadlessBackend b;
  const WindowId quote = b.CreateWindow({.bounds = {0, 0, 20, 10}});
  const WindowId hint = b.CreateWindow({.kind = WindowKind::Popup, .bounds = {5, 5, 15, 9}});
  const WindowId dialog = b.CreateWindow({.kind = WindowKind::Dialog, .bounds = {0, 0, 8, 8}});
  EXPECT_EQ(b.FocusedWindow(), 0u);  // created hidden

  b.ShowWindow(quote, true);
  EXPECT_EQ(Trace(b), (Words{"Paint 1", "FocusGained 1"}));
  b.ShowWindow(hint, true);
  EXPECT_EQ(Trace(b), (Words{"Paint 2"}));
  b.ShowWindow(dialog, true);
  // The loser hears before the winner. It is window 1 that loses the focus, which shows that the
  // popup did not take it in between.
  EXPECT_EQ(Trace(b), (Words{"Paint 3", "FocusLost 1", "FocusGained 3"}));

  // Showing a visible window focuses it again, with nothing to repaint.
  b.ShowWindow(quote, true);
  EXPECT_EQ(Trace(b), (Words{"FocusLost 3", "FocusGained 1"}));
  // The window already has the focus and is already painted, so showing it once more queues
  // nothing.
  b.ShowWindow(quote, true);
  EXPECT_TRUE(Trace(b).empty());
  EXPECT_EQ(b.FocusedWindow(), quote);
}

// A focused window that hides or goes hands the focus to its owner, but only
// to an owner that is shown.
TEST(HeadlessFocus, LosingTheFocusedWindowHandsItToAShownOwner) {
  struct Case {
    bool destroy;
    bool owner_shown;
    // 1 is the owner's id, 0 means that no window has the focus.
    WindowId focused_after;
  };
  for (const Case c : {Case{false, true, 1}, Case{true, true, 1},
                       Case{false, false, 0}, Case{true, false, 0}}) {
    SCOPED_TRACE(testing::Message() << "destroy " << c.destroy << ", owner shown "
                                    << c.owner_shown);
    HeadlessBackend b;
    const WindowId owner = b.CreateWindow({.bounds = {0, 0, 20, 10}});
    const WindowId dialog = b.CreateWindow(
        {.kind = WindowKind::Dialog, .bounds = {0, 0, 8, 8}, .owner = owner});
    b.ShowWindow(owner, true);
    b.ShowWindow(dialog, true);
    // The dialog was shown last and holds the focus, so hiding the owner here does not disturb it.
    if (!c.owner_shown) b.ShowWindow(owner, false);
    Drain(b);

    if (c.destroy)
      b.DestroyWindow(dialog);
    else
      b.ShowWindow(dialog, false);
    EXPECT_EQ(b.FocusedWindow(), c.focused_after);
    // Hiding the dialog over a shown owner gives both words, destroying it over a hidden owner
    // gives none.
    Words expected;
    if (!c.destroy) expected.push_back("FocusLost 2");  // a gone window gets nothing
    if (c.focused_after) expected.push_back("FocusGained 1");
    EXPECT_EQ(Trace(b), expected);
  }
}

TEST(HeadlessFocus, HidingAnUnfocusedWindowLeavesTheFocusAlone) {
  HeadlessBackend b;
  const WindowId a = b.CreateWindow({.bounds = {0, 0, 4, 4}});
  const WindowId c = b.CreateWindow({.bounds = {0, 0, 4, 4}, .owner = a});
  // The order matters: a is shown last and so has the focus when c, which it owns, is hidden and
  // then destroyed.
  b.ShowWindow(c, true);
  b.ShowWindow(a, true);
  Drain(b);
  b.ShowWindow(c, false);
  b.DestroyWindow(c);
  EXPECT_EQ(b.FocusedWindow(), a);
  EXPECT_TRUE(Trace(b).empty());
}

TEST(HeadlessFocus, ADestroyedWindowsPendingEventsAreDropped) {
  HeadlessBackend b;
  const WindowId a = b.CreateWindow({.bounds = {0, 0, 4, 4}});
  const WindowId c = b.CreateWindow({.kind = WindowKind::Popup, .bounds = {0, 0, 4, 4}});
  b.ShowWindow(a, true);
  b.ShowWindow(c, true);
  // Nothing has been drained yet, so the popup's Paint 2 is still pending here and must vanish,
  // while the events of window 1 stay.
  b.DestroyWindow(c);
  EXPECT_EQ(Trace(b), (Words{"Paint 1", "FocusGained 1"}));
  // Calls for a gone window are ignored.
  b.ShowWindow(c, true);
  b.RequestClose(c);
  EXPECT_TRUE(Trace(b).empty());
}

}  // namespace
}  // namespace backend
