#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "tests/platform/backend/headless/drain.h"

namespace backend {
namespace {

using Ids = std::vector<WindowId>;
constexpr std::uint32_t kDesk = HeadlessBackend::kDesktopColour;

// Fills the whole client of `window` with one colour.
void Fill(HeadlessBackend& b, WindowId window, std::uint32_t colour) {
  // Sized from the bounds at the time of the call, so a window that is resized afterwards needs
  // filling again.
  const Rect bounds = b.Bounds(window);
  std::vector<std::uint32_t> pixels(std::size_t(bounds.Width() * bounds.Height()), colour);
  b.Present(window, {pixels.data(), bounds.Width(), bounds.Height(), bounds.Width()});
}

// The screen as rows of letters, one per colour in `legend` ('.' for the desktop).
std::vector<std::string> Picture(HeadlessBackend& b,
                                 const std::vector<std::pair<char, std::uint32_t>>& legend) {
  const Size size = b.ScreenSize();
  const std::vector<std::uint32_t> screen = b.ScreenPixels();
  // A colour that is neither the desktop nor in the legend stays a question mark, so an unexpected
  // pixel fails the comparison.
  std::vector<std::string> rows(std::size_t(size.height), std::string(std::size_t(size.width), '?'));
  for (std::size_t y = 0; y < rows.size(); ++y)
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      const std::uint32_t pixel = screen[y * rows[y].size() + x];
      if (pixel == kDesk) rows[y][x] = '.';
      for (const auto& [letter, colour] : legend)
        if (pixel == colour) rows[y][x] = letter;
    }
  return rows;
}

TEST(HeadlessStacking, PopupsStandAboveStayOnTopWindowsAboveTheRest) {
  HeadlessBackend b;
  // Created from the top layer down, so the order expected below cannot come from the order of
  // creation alone.
  const WindowId hint = b.CreateWindow({.kind = WindowKind::Popup, .bounds = {0, 0, 2, 2}});
  const WindowId quote = b.CreateWindow({.bounds = {0, 0, 2, 2}, .stay_on_top = true});
  const WindowId first = b.CreateWindow({.bounds = {0, 0, 2, 2}});
  const WindowId second = b.CreateWindow({.kind = WindowKind::Dialog, .bounds = {0, 0, 2, 2}});
  // Windows lists from the bottom up and includes hidden ones, as all four still are. Within a
  // layer the later one stands higher.
  EXPECT_EQ(b.Windows(), (Ids{first, second, quote, hint}));

  // Showing raises, but only within the window's own layer.
  b.ShowWindow(first, true);
  EXPECT_EQ(b.Windows(), (Ids{second, first, quote, hint}));
  b.ShowWindow(quote, true);
  b.ShowWindow(second, true);
  EXPECT_EQ(b.Windows(), (Ids{first, second, quote, hint}));
  // Removing a window closes the gap and leaves the others in their order.
  b.DestroyWindow(second);
  EXPECT_EQ(b.Windows(), (Ids{first, quote, hint}));
}

TEST(HeadlessStacking, TheScreenShowsVisibleWindowsFromTheBottomUp) {
  HeadlessBackend b({7, 4});
  const WindowId low = b.CreateWindow({.bounds = {0, 0, 4, 3}});
  const WindowId top = b.CreateWindow({.bounds = {2, 1, 6, 4}, .stay_on_top = true});
  const WindowId hidden = b.CreateWindow({.bounds = {0, 0, 7, 4}, .stay_on_top = true});
  // Half off the screen: only what lies on it shows.
  const WindowId edge = b.CreateWindow({.kind = WindowKind::Popup, .bounds = {5, -2, 9, 2}});
  Fill(b, low, 0x111111);
  Fill(b, top, 0x222222);
  Fill(b, hidden, 0x333333);
  Fill(b, edge, 0x444444);
  for (WindowId w : {top, low, edge}) b.ShowWindow(w, true);  // low raised, still below top

  const std::vector<std::pair<char, std::uint32_t>> legend = {
      {'l', 0x111111}, {'t', 0x222222}, {'h', 0x333333}, {'e', 0x444444}};
  EXPECT_EQ(Picture(b, legend), (std::vector<std::string>{
                                    "llll.ee",
                                    "lltttee",
                                    "lltttt.",
                                    "..tttt.",
                                }));

  b.ShowWindow(top, false);
  EXPECT_EQ(Picture(b, legend)[1], "llll.ee");
}

// A popup's picture with alpha: what lies beneath shows through its holes
// and, in part, through its half-opaque pixels (premultiplied).
TEST(HeadlessStacking, WhatLiesBeneathShowsThroughAPopupsHoles) {
  HeadlessBackend b({3, 1});
  const WindowId low = b.CreateWindow({.bounds = {0, 0, 3, 1}});
  const WindowId hint = b.CreateWindow({.kind = WindowKind::Popup, .bounds = {0, 0, 3, 1}});
  Fill(b, low, 0x204060);
  const std::uint32_t picture[3] = {0xFF00FF00, 0x00000000, 0x80400000};
  b.Present(hint, {picture, 3, 1, 3, true});
  for (WindowId w : {low, hint}) b.ShowWindow(w, true);
  EXPECT_EQ(b.ScreenPixels(), (std::vector<std::uint32_t>{0x00FF00, 0x204060, 0x4F1F2F}));
  EXPECT_EQ(b.Pixels(hint), (std::vector<std::uint32_t>(std::begin(picture), std::end(picture))));
}

// Present copies the part that lies in both the window and the picture,
// reading rows `stride` apart.
TEST(HeadlessStacking, PresentCopiesThePictureClippedToTheWindow) {
  HeadlessBackend b;
  const WindowId w = b.CreateWindow({.bounds = {10, 10, 14, 12}});  // 4 x 2
  // Zeros make the column that the picture does not reach predictable below.
  Fill(b, w, 0);
  // A 3 x 3 picture in rows of 5, the two extra columns and the last row
  // never to be read.
  const std::uint32_t X = 0xDEAD;
  // With a stride of 5 the second row starts at the 4. Read with the width as stride, it would
  // begin with X.
  const std::uint32_t picture[] = {1, 2, 3, X, X,  //
                                   4, 5, 6, X, X,  //
                                   X, X, X, X, X};
  b.Present(w, {picture, 3, 3, 5});
  // The window is 4 wide and 2 high, the picture 3 by 3, so 3 x 2 pixels are copied and the fourth
  // column keeps its zeros.
  EXPECT_EQ(b.Pixels(w), (std::vector<std::uint32_t>{1, 2, 3, 0,  //
                                                     4, 5, 6, 0}));
  b.Present(w, {picture, 0, 3, 5});  // empty: nothing
  EXPECT_EQ(b.Pixels(w)[0], 1u);
}

TEST(HeadlessStacking, MovingKeepsThePixelsResizingClearsAndRepaints) {
  HeadlessBackend b;
  const WindowId w = b.CreateWindow({.bounds = {0, 0, 2, 2}});
  b.ShowWindow(w, true);
  Fill(b, w, 0xABCDEF);
  Drain(b);

  EXPECT_EQ(b.Place(w, {2, 2}, {.point = {5, 5}}), (Rect{5, 5, 7, 7}));
  EXPECT_EQ(b.Bounds(w), (Rect{5, 5, 7, 7}));
  EXPECT_EQ(b.Pixels(w), (std::vector<std::uint32_t>(4, 0xABCDEF)));
  EXPECT_TRUE(Drain(b).empty());

  b.Place(w, {3, 2}, {.point = {5, 5}});
  EXPECT_EQ(b.Pixels(w), (std::vector<std::uint32_t>(6, 0)));
  const std::vector<Event> events = Drain(b);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, EventType::Paint);

  b.ShowWindow(w, false);
  Drain(b);
  b.Place(w, {4, 4}, {});  // hidden: nothing to repaint until shown
  EXPECT_TRUE(Drain(b).empty());
}

}  // namespace
}  // namespace backend
