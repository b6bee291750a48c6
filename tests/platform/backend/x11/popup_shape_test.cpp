#include <gtest/gtest.h>
// After gtest: X.h defines names such as None as macros.
#include <X11/extensions/shape.h>

#include <iomanip>
#include <sstream>

#include "tests/platform/backend/x11/x_fixture.h"

// A popup's picture has alpha. Over a compositing manager the popup is a
// window of alpha, which the manager composes over what lies beneath; on
// plain X it is shaped to its opaque pixels. Either way what lies beneath
// shows through its holes as it is, and the backend never reads the screen.
namespace x11_test {
namespace {

using namespace backend;

const Rect kBeneath{100, 100, 300, 240};
const Size kPopupSize{64, 40};
const Rect kPopup = RectAt({150, 150}, kPopupSize);
// Round the popup, within the window beneath: where a shadow of the
// compositor's would fall.
const Rect kAround{kPopup.left - 40, kPopup.top - 40, kPopup.right + 40, kPopup.bottom + 40};

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kChecker = 0x000080, kFill = 0xFFFF00;

std::vector<std::uint32_t> Background(std::uint32_t seed) {
  return Pattern({kBeneath.Width(), kBeneath.Height()}, seed);
}

// A hint's picture: holes, with a checkerboard and a filled rectangle
// (either may be empty) opaque; and 1 for each opaque pixel.
struct Hint {
  std::vector<std::uint32_t> picture, opaque;
};
Hint MakeHint(const Rect& checkerboard, const Rect& filled) {
  Hint hint{std::vector<std::uint32_t>(PixelCount(kPopupSize), 0),
            std::vector<std::uint32_t>(PixelCount(kPopupSize), 0)};
  for (int y = 0; y < kPopupSize.height; ++y)
    for (int x = 0; x < kPopupSize.width; ++x) {
      const std::size_t i = PixelIndex(kPopupSize.width, x, y);
      if (filled.Contains({x, y})) {
        hint.picture[i] = kOpaque | kFill;
        hint.opaque[i] = 1;
      } else if (checkerboard.Contains({x, y}) && (x + y) % 2 == 0) {
        hint.picture[i] = kOpaque | kChecker;
        hint.opaque[i] = 1;
      }
    }
  return hint;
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

bool IsShaped(Display* display, Window window) {
  Bool bounding = False, clip = False;
  int x, y, cx, cy;
  unsigned w, h, cw, ch;
  XShapeQueryExtents(display, window, &bounding, &x, &y, &w, &h, &clip, &cx, &cy, &cw, &ch);
  return bounding;
}

int DepthOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return attributes.depth;
}

// Empty when alike, else where and how the first pixel differs.
std::string FirstDifference(const std::vector<std::uint32_t>& seen,
                            const std::vector<std::uint32_t>& expected, int row) {
  for (std::size_t i = 0; i < expected.size(); ++i)
    if (seen.at(i) != expected[i]) {
      std::ostringstream out;
      out << "at " << i % std::size_t(row) << "," << i / std::size_t(row) << ": 0x" << std::hex
          << seen[i] << " instead of 0x" << expected[i];
      return out.str();
    }
  return {};
}

// What the screen should show in `area`: the hint's opaque pixels, and
// elsewhere what lies beneath.
std::vector<std::uint32_t> Expected(const Rect& area, const Rect& popup, const Hint& hint,
                                    const std::vector<std::uint32_t>& background) {
  std::vector<std::uint32_t> pixels;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x) {
      if (popup.Contains({x, y})) {
        const std::size_t i = PixelIndex(kPopupSize.width, x - popup.left, y - popup.top);
        if (hint.opaque[i]) {
          pixels.push_back(hint.picture[i] & 0xFFFFFF);
          continue;
        }
      }
      pixels.push_back(background[PixelIndex(kBeneath.Width(), x - kBeneath.left, y - kBeneath.top)]);
    }
  return pixels;
}

template <bool kCompositor>
class Popups : public OnXServer<false, kCompositor> {
 protected:
  using Base = OnXServer<false, kCompositor>;

  std::vector<std::uint32_t> ScreenIn(const Rect& area) {
    std::vector<std::uint32_t> pixels(PixelCount({area.Width(), area.Height()}), 0xDEADBEEF);
    EXPECT_TRUE(Base::ReadScreen(area, pixels.data()));
    return pixels;
  }
  // Until the screen shows `expected` in `area` (a compositing manager
  // paints in its own time); the last difference when it never does.
  std::string AwaitScreen(const Rect& area, const std::vector<std::uint32_t>& expected) {
    std::string difference;
    Base::AwaitState([&] {
      Base::Sync();
      difference = FirstDifference(ScreenIn(area), expected, area.Width());
      return difference.empty();
    });
    return difference;
  }
};

using PopupShape = Popups<false>;
using PopupOverCompositor = Popups<true>;

// One popup shown again and again, over a window beneath that changes
// between its showings and while it shows.
TEST_F(PopupShape, APopupIsShapedToItsOpaquePixels) {
  const struct {
    const char* name;
    Rect checkerboard, filled;  // in the popup; empty for none
  } cases[] = {
      {"nothing opaque", {}, {}},
      {"a checkerboard and a rectangle at the edge", {3, 4, 20, 15}, {40, 22, 64, 40}},
      {"everything opaque", {}, {0, 0, 64, 40}},
  };
  const WindowId beneath = Shown({.bounds = kBeneath});
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = kPopup});
  EXPECT_EQ(DepthOf(probe_->display(), popup), 24);
  std::uint32_t seed = 1;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint32_t> first = Background(seed++);
    Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, first);
    const Hint hint = MakeHint(c.checkerboard, c.filled);
    Draw(popup, kPopupSize, hint.picture, true);  // before it shows, as the class library does
    backend_->ShowWindow(popup, true);
    Sync();
    EXPECT_EQ(FirstDifference(ShapeOf(probe_->display(), popup), hint.opaque, kPopupSize.width), "");
    EXPECT_EQ(AwaitScreen(kPopup, Expected(kPopup, kPopup, hint, first)), "");

    // What changes beneath shows wherever the popup is transparent.
    const std::vector<std::uint32_t> later = Background(seed++);
    Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, later);
    EXPECT_EQ(AwaitScreen(kPopup, Expected(kPopup, kPopup, hint, later)), "");
    backend_->ShowWindow(popup, false);
  }
}

TEST_F(PopupShape, AMovedPopupKeepsItsShape) {
  const WindowId beneath = Shown({.bounds = kBeneath});
  const std::vector<std::uint32_t> background = Background(7);
  Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, background);
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = kPopup});
  const Hint hint = MakeHint({0, 0, 30, 30}, {30, 10, 50, 20});
  Draw(popup, kPopupSize, hint.picture, true);
  backend_->ShowWindow(popup, true);
  Sync();

  const Rect moved = RectAt({kPopup.left + 5, kPopup.top + 3}, kPopupSize);
  EXPECT_EQ(backend_->Place(popup, kPopupSize, {.point = {moved.left, moved.top}}), moved);
  Present(popup);
  Sync();
  EXPECT_EQ(FirstDifference(ShapeOf(probe_->display(), popup), hint.opaque, kPopupSize.width), "");
  EXPECT_EQ(AwaitScreen(moved, Expected(moved, moved, hint, background)), "");
}

// Under picom with its shadows on: the popup is of a visual with alpha and
// unshaped, what lies beneath shows through its holes, and no shadow of the
// compositor's falls round it.
TEST_F(PopupOverCompositor, APopupOfAlphaShowsWhatLiesBeneathAndCastsNoShadow) {
  const WindowId beneath = Shown({.bounds = kBeneath});
  const std::vector<std::uint32_t> background = Background(3);
  Draw(beneath, {kBeneath.Width(), kBeneath.Height()}, background);
  const WindowId popup = backend_->CreateWindow({.kind = WindowKind::Popup, .bounds = kPopup});
  EXPECT_EQ(DepthOf(probe_->display(), popup), 32);
  const Hint hint = MakeHint({0, 0, 64, 12}, {10, 16, 54, 34});
  Draw(popup, kPopupSize, hint.picture, true);
  backend_->ShowWindow(popup, true);
  Sync();
  EXPECT_FALSE(IsShaped(probe_->display(), popup));
  EXPECT_EQ(AwaitScreen(kAround, Expected(kAround, kPopup, hint, background)), "");
}

}  // namespace
}  // namespace x11_test
