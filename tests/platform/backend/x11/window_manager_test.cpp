#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/backend/x11/x_fixture.h"

// The same windows with openbox managing the screen.
namespace x11_test {
namespace {

using namespace backend;
using X11UnderWindowManager = OnXServer<true>;

constexpr std::uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

bool Has(const std::vector<std::uint32_t>& items, Atom item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

TEST_F(X11UnderWindowManager, ABorderlessWindowIsUndecoratedWhereItWasPutAndFocused) {
  const Rect bounds{307, 302, 717, 466};  // the quote window's size, centred
  const WindowId w = Shown({.bounds = bounds, .stay_on_top = true, .title = "Tolvenar"});
  // The manager says what it drew round the window once it has taken it on.
  ASSERT_TRUE(AwaitState([&] { return !probe_->Words(w, "_NET_FRAME_EXTENTS").empty(); }));
  EXPECT_EQ(probe_->Words(w, "_NET_FRAME_EXTENTS"), (std::vector<std::uint32_t>{0, 0, 0, 0}));
  EXPECT_EQ(probe_->ScreenRect(w), bounds);
  EXPECT_EQ(probe_->ScreenRect(probe_->Frame(w)), bounds);
  EXPECT_EQ(probe_->Focus(), w);
  EXPECT_TRUE(Has(probe_->Words(w, "_NET_WM_STATE"), probe_->Intern("_NET_WM_STATE_ABOVE")));

  Fill(w, {bounds.Width(), bounds.Height()}, kRed);
  EXPECT_EQ(ScreenPixel({bounds.left, bounds.top}), kRed);
  EXPECT_EQ(ScreenPixel({bounds.right - 1, bounds.bottom - 1}), kRed);
}

// A window that is shown later, and takes the focus, covers an older one
// only when that one did not ask to stay on top.
TEST_F(X11UnderWindowManager, AStayOnTopWindowStaysAboveNewerWindows) {
  for (const bool stay_on_top : {true, false}) {
    SCOPED_TRACE(stay_on_top ? "stays on top" : "ordinary");
    const Rect old_bounds{100, 100, 200, 160}, new_bounds{150, 130, 250, 190};
    const WindowId old_one = Shown({.bounds = old_bounds, .stay_on_top = stay_on_top});
    Fill(old_one, {100, 60}, kRed);
    const WindowId new_one = Shown({.kind = WindowKind::Dialog, .bounds = new_bounds});
    ASSERT_TRUE(AwaitState([&] { return probe_->ScreenRect(new_one) == new_bounds; }));
    Fill(new_one, {100, 60}, kBlue);

    // Where both lie; the manager may restack a moment later, and what that
    // uncovers is painted again.
    const std::uint32_t expected = stay_on_top ? kRed : kBlue;
    EXPECT_TRUE(AwaitState([&] { return ScreenPixel({160, 140}) == expected; }))
        << std::hex << "shows " << ScreenPixel({160, 140});
    EXPECT_EQ(ScreenPixel({240, 180}), kBlue);
    EXPECT_EQ(ScreenPixel({110, 110}), kRed);
    backend_->DestroyWindow(new_one);
    backend_->DestroyWindow(old_one);
  }
}

TEST_F(X11UnderWindowManager, ADialogIsFramedWithItsClientWhereItWasPut) {
  const WindowId owner = Shown({.bounds = {0, 0, 410, 164}});
  const Rect bounds{300, 200, 580, 400};
  const WindowId dialog =
      Shown({.kind = WindowKind::Dialog, .bounds = bounds, .title = "Configuration",
             .owner = owner});
  ASSERT_TRUE(AwaitState([&] { return !probe_->Words(dialog, "_NET_FRAME_EXTENTS").empty(); }));
  const std::vector<std::uint32_t> extents = probe_->Words(dialog, "_NET_FRAME_EXTENTS");
  ASSERT_EQ(extents.size(), 4u);
  EXPECT_GT(extents[2], 0u) << "no title bar";  // left, right, top, bottom
  EXPECT_EQ(probe_->ScreenRect(dialog), bounds);
  EXPECT_EQ(probe_->Focus(), dialog);

  backend_->ShowWindow(dialog, false);
  EXPECT_TRUE(AwaitState([&] { return probe_->Focus() == owner; }));
}

// Moved by the manager (here at another client's request, as a drag would),
// the dialog says where its client area went.
TEST_F(X11UnderWindowManager, ADialogMovedByTheManagerSaysWhereItWent) {
  const WindowId owner = Shown({.bounds = {0, 0, 410, 164}});
  const WindowId dialog = Shown(
      {.kind = WindowKind::Dialog, .bounds = {300, 200, 580, 400}, .owner = owner});
  ASSERT_TRUE(AwaitState([&] { return !probe_->Words(dialog, "_NET_FRAME_EXTENTS").empty(); }));
  XMoveWindow(probe_->display(), dialog, 120, 90);
  XFlush(probe_->display());
  const auto moved = AwaitEvent(EventType::Moved, dialog);
  ASSERT_TRUE(moved);
  EXPECT_EQ(moved->area, probe_->ScreenRect(dialog));
  EXPECT_EQ(moved->area, (Rect{120, 90, 400, 290}));
}

}  // namespace
}  // namespace x11_test
