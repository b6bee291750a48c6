#include <gtest/gtest.h>
// After gtest: X.h defines names such as None as macros.
#include <X11/extensions/shape.h>

#include <iomanip>
#include <sstream>

#include "tests/platform/backend/x11/x_fixture.h"

// A popup is composed over a copy of the screen beneath it; only what it
// changed stays its own, the rest of its area is the real screen.
namespace x11_test {
namespace {

using namespace backend;
using PopupShape = OnXServer<false>;

const Rect kBeneath{100, 100, 260, 220};
const Size kPopupSize{64, 40};
const Rect kPopup = RectAt({130, 120}, kPopupSize);

// The window beneath has blue's lowest bit set everywhere, the popup's own
// colours have it clear, so they differ from whatever lies beneath them.
constexpr std::uint32_t kChecker = 0x000080, kFill = 0xFFFF00;
std::vector<std::uint32_t> Background(std::uint32_t seed) {
  std::vector<std::uint32_t> pixels = Pattern({kBeneath.Width(), kBeneath.Height()}, seed);
  for (std::uint32_t& p : pixels) p |= 0x000001;
  return pixels;
}

// The pixels of the popup that its shape covers, 1 for each.
std::vector<std::uint32_t> ShapeOf(Display* display, Window popup) {
  int count = 0, ordering = 0;
  std::unique_ptr<XRectangle, decltype(&XFree)> rects(
      XShapeGetRectangles(display, popup, ShapeBounding, &count, &ordering), &XFree);
  std::vector<std::uint32_t> covered(PixelCount(kPopupSize), 0);
  for (int i = 0; i < count; ++i) {
    const XRectangle& r = rects.get()[i];
    for (int y = r.y; y < r.y + r.height; ++y)
      for (int x = r.x; x < r.x + r.width; ++x)
        if (x >= 0 && y >= 0 && x < kPopupSize.width && y < kPopupSize.height)
          covered[PixelIndex(kPopupSize.width, x, y)] = 1;
  }
  return covered;
}

// Empty when alike, else where and how the first pixel differs.
std::string FirstDifference(const std::vector<std::uint32_t>& seen,
                            const std::vector<std::uint32_t>& expected) {
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (seen.at(i) != expected[i]) {
      const auto row = std::size_t(kPopupSize.width);
      std::ostringstream out;
      out << "at " << i % row << "," << i / row << ": 0x" << std::hex
          << seen[i] << " instead of 0x" << expected[i];
      return out.str();
    }
  return {};
}

std::vector<std::uint32_t> ScreenIn(Backend& backend, const Rect& area) {
  std::vector<std::uint32_t> pixels(PixelCount({area.Width(), area.Height()}), 0xDEADBEEF);
  EXPECT_TRUE(backend.CaptureScreen(area, pixels.data()));
  return pixels;
}

// What a hint window composes over: the screen beneath the hidden popup.
std::vector<std::uint32_t> Beneath(Backend& backend, WindowId popup) {
  std::vector<std::uint32_t> pixels(PixelCount(kPopupSize), 0xDEADBEEF);
  EXPECT_TRUE(backend.CaptureBeneath(popup, pixels.data()));
  return pixels;
}

// One popup shown again and again, over a window beneath that changes
// between its showings and while it shows.
TEST_F(PopupShape, APopupCoversOnlyThePixelsItChanged) {
  const struct {
    const char* name;
    Rect checkerboard, filled;  // in the popup; empty for none
  } cases[] = {
      {"nothing changed", {}, {}},
      {"a checkerboard and a rectangle at the edge", {3, 4, 20, 15}, {40, 22, 64, 40}},
      {"everything changed", {}, {0, 0, 64, 40}},
  };
  const WindowId beneath = Shown({.bounds = kBeneath});
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = kPopup});
  std::uint32_t seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, Background(seed++));
    // Composed as the hint window does: over what the screen shows there.
    std::vector<std::uint32_t> picture = Beneath(*backend_, popup);
    ASSERT_EQ(FirstDifference(picture, ScreenIn(*backend_, kPopup)), "");
    std::vector<std::uint32_t> changed(picture.size(), 0);
    for (int y = 0; y < kPopupSize.height; ++y)
      for (int x = 0; x < kPopupSize.width; ++x) {
        const std::size_t i = PixelIndex(kPopupSize.width, x, y);
        if (c.filled.Contains({x, y})) {
          picture[i] = kFill;
          changed[i] = 1;
        } else if (c.checkerboard.Contains({x, y}) && (x + y) % 2 == 0) {
          picture[i] = kChecker;
          changed[i] = 1;
        }
      }
    Draw(popup, kPopupSize, picture);
    backend_->ShowWindow(popup, true);
    ASSERT_TRUE(AwaitEvent(EventType::Paint, popup)) << "the popup was not exposed";
    Sync();
    EXPECT_EQ(FirstDifference(ShapeOf(probe_->display(), popup), changed), "");
    EXPECT_EQ(FirstDifference(ScreenIn(*backend_, kPopup), picture), "");

    // What changes beneath shows wherever the popup did not change the screen.
    const std::vector<std::uint32_t> later = Background(seed++);
    Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, later);
    Sync();
    std::vector<std::uint32_t> expected = picture;
    for (int y = 0; y < kPopupSize.height; ++y)
      for (int x = 0; x < kPopupSize.width; ++x) {
        const std::size_t i = PixelIndex(kPopupSize.width, x, y);
        if (!changed[i])
          expected[i] = later[PixelIndex(kBeneath.Width(), kPopup.left - kBeneath.left + x,
                                         kPopup.top - kBeneath.top + y)];
      }
    EXPECT_EQ(FirstDifference(ScreenIn(*backend_, kPopup), expected), "");
    backend_->ShowWindow(popup, false);
  }
}

// The shape is made against the copy the popup was composed over, not a
// second look at the screen when it is mapped: what changed beneath in
// between shows through, and only the popup's own pixels cover it.
TEST_F(PopupShape, APopupIsShapedAgainstTheCopyItWasComposedOver) {
  const WindowId beneath = Shown({.bounds = kBeneath});
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = kPopup});
  Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, Background(1));
  Sync();
  std::vector<std::uint32_t> picture = Beneath(*backend_, popup);
  const Rect filled{10, 10, 20, 16};
  std::vector<std::uint32_t> changed(picture.size(), 0);
  for (int y = filled.top; y < filled.bottom; ++y)
    for (int x = filled.left; x < filled.right; ++x) {
      picture[PixelIndex(kPopupSize.width, x, y)] = kFill;
      changed[PixelIndex(kPopupSize.width, x, y)] = 1;
    }
  Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, Background(2));
  Sync();
  Draw(popup, kPopupSize, picture);
  backend_->ShowWindow(popup, true);
  ASSERT_TRUE(AwaitEvent(EventType::Paint, popup)) << "the popup was not exposed";
  Sync();
  EXPECT_EQ(FirstDifference(ShapeOf(probe_->display(), popup), changed), "");
}

// A popup moved while it shows has no copy of what lies beneath its new
// place, and shows whole.
TEST_F(PopupShape, AMovedPopupShowsWhole) {
  Shown({.bounds = kBeneath});
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = kPopup});
  Draw(popup, kPopupSize, ScreenIn(*backend_, kPopup));
  backend_->ShowWindow(popup, true);
  ASSERT_TRUE(AwaitEvent(EventType::Paint, popup));
  Sync();
  const std::vector<std::uint32_t> none(PixelCount(kPopupSize), 0);
  ASSERT_EQ(FirstDifference(ShapeOf(probe_->display(), popup), none), "");

  backend_->Place(popup, kPopupSize, {.point = {kPopup.left + 5, kPopup.top + 3}});
  Present(popup);
  Sync();
  const std::vector<std::uint32_t> all(none.size(), 1);
  EXPECT_EQ(FirstDifference(ShapeOf(probe_->display(), popup), all), "");
}

}  // namespace
}  // namespace x11_test
