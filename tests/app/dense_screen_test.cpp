// The quote window and its balloon at device scales 2 and 1.5: the same
// picture enlarged, each pixel filling the device pixels of its logical
// pixel, but for the text, which is drawn crisp at its enlarged size in the
// same lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/quote_window.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/panel.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

using std::chrono::milliseconds;

// One window as the screen shows it, at `scale` device pixels each way.
struct Picture {
  backend::Rect bounds;
  std::vector<std::uint32_t> pixels;
  backend::ScaleFactor scale;

  std::uint32_t At(int x, int y) const {
    return pixels[std::size_t(y) * std::size_t(bounds.Width()) + std::size_t(x)];
  }
};

Picture Take(const backend::HeadlessBackend& screen, backend::WindowKind kind,
             backend::ScaleFactor scale) {
  for (backend::WindowId id : screen.Windows())
    if (screen.Kind(id) == kind && screen.IsVisible(id))
      return {screen.Bounds(id), screen.Pixels(id), scale};
  ADD_FAILURE() << "no such window shown";
  return {};
}

// The logical pixels where `dense` is not `plain` enlarged by nearest neighbour.
std::set<std::pair<int, int>> Differences(const Picture& plain, const Picture& dense) {
  std::set<std::pair<int, int>> differing;
  for (int y = 0; y < dense.bounds.Height(); ++y)
    for (int x = 0; x < dense.bounds.Width(); ++x) {
      const int logical_x = dense.scale.ToLogical(x), logical_y = dense.scale.ToLogical(y);
      if (dense.At(x, y) != plain.At(logical_x, logical_y))
        differing.insert({logical_x, logical_y});
    }
  return differing;
}

// A line of text as drawn: its first and last logical rows and columns.
struct Line {
  int top, bottom, left, right;
};

// The lines of navy ink inside `box` (logical pixels) of the picture.
std::vector<Line> InkLines(const Picture& picture, const vcl::TRect& box) {
  const auto ink = [](std::uint32_t p) {
    const int r = int(p >> 16) & 255, g = int(p >> 8) & 255, b = int(p) & 255;
    return b > r + 24 && b > g + 24;
  };
  std::vector<Line> lines;
  const backend::ScaleFactor s = picture.scale;
  for (int y = s.ToDevice(box.Top); y < s.ToDevice(box.Bottom); ++y) {
    int left = -1, right = -1;
    for (int x = s.ToDevice(box.Left); x < s.ToDevice(box.Right); ++x)
      if (ink(picture.At(x, y))) (left < 0 ? left : right) = x, right = x;
    if (left < 0) continue;
    const int row = s.ToLogical(y);
    left = s.ToLogical(left), right = s.ToLogical(right);
    if (lines.empty() || row > lines.back().bottom + 1) lines.push_back({row, row, left, right});
    Line& line = lines.back();
    line = {line.top, row, std::min(line.left, left), std::max(line.right, right)};
  }
  return lines;
}

// Where a control stands in its window, in logical pixels.
vcl::TRect InWindow(const vcl::TControl& control) {
  vcl::TRect at = control.BoundsRect();
  for (const vcl::TWinControl* parent = control.Parent(); parent && parent->Parent();
       parent = parent->Parent()) {
    const vcl::TRect client = parent->ClientRect();
    at = vcl::Offset(at, parent->Left() + client.Left, parent->Top() + client.Top);
  }
  return at;
}

bool Inside(const std::set<std::pair<int, int>>& points, const vcl::TRect& box) {
  return std::all_of(points.begin(), points.end(), [&](const std::pair<int, int>& p) {
    return p.first >= box.Left && p.first < box.Right && p.second >= box.Top &&
           p.second < box.Bottom;
  });
}

class DenseScreenTest : public QuoteWindowTest {
 protected:
  // The quote window at 100 ms, and the balloon of the mouse resting at
  // `rest` of the window from then on, on the plain screen or on `dense`.
  struct Run {
    Picture window, balloon;
    vcl::TRect quote_box;
  };
  Run At(vcl::TPoint rest, DenseScreen* on = nullptr) {
    WriteData(kData);  // each run shows the same quotation
    Run run;
    backend::HeadlessBackend& device = on ? on->device : screen;
    const backend::ScaleFactor scale = on ? on->display.Scale() : 1;
    const auto during = [&, scale] {
      run.window = Take(device, backend::WindowKind::Borderless, scale);
      run.quote_box = InWindow(*Form1->Quote);
      const backend::Rect at = run.window.bounds;
      // The last device pixel of the logical one: it still counts as that one.
      device.MoveMouse({at.left + scale.ToDevice(rest.X + 1) - 1,
                        at.top + scale.ToDevice(rest.Y + 1) - 1});
      device.At(device.Now() + milliseconds{900},
                [&, scale] { run.balloon = Take(device, backend::WindowKind::Popup, scale); });
    };
    if (on)
      RunOn(on->display, on->device, during);
    else
      QuoteWindowTest::Run(during);
    return run;
  }

  // Its text in the same lines, each as wide.
  static void ExpectTheSameLines(const Run& plain, const Run& dense) {
    const std::vector<Line> lines = InkLines(plain.window, plain.quote_box);
    const std::vector<Line> dense_lines = InkLines(dense.window, plain.quote_box);
    ASSERT_GE(lines.size(), 2u);
    ASSERT_EQ(dense_lines.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(dense_lines[i].top, lines[i].top, 2);
      EXPECT_NEAR(dense_lines[i].left, lines[i].left, 2);
      EXPECT_NEAR(dense_lines[i].right, lines[i].right, 3);
    }
  }

  static constexpr const char* kData =
      "[config]\nr=1\nc=1\n[data]\n"
      "1=Words enough to fill more than one line of the balloon, so that the places where "
      "the lines break can be compared. — A. Tester\n";
  DenseScreen dense;
  DenseScreen fractional{backend::ScaleFactor::InSteps(180)};
};

TEST_F(DenseScreenTest, EverythingButTheTextIsThePictureEnlarged) {
  const Run plain = At({20, 3});
  const Run doubled = At({20, 3}, &dense);

  // The quote window: twice the size, centred as before.
  EXPECT_EQ(doubled.window.bounds, (backend::Rect{614, 604, 1434, 932}));
  const std::set<std::pair<int, int>> window = Differences(plain.window, doubled.window);
  EXPECT_TRUE(Inside(window, plain.quote_box));
  EXPECT_GT(window.size(), 200u) << "the text is drawn at its double size, not enlarged";

  ExpectTheSameLines(plain, doubled);

  // The balloon above the window's top edge: shapes, shadow dots and what
  // lay beneath are the same enlarged, only its text (inside the text
  // rectangle of a balloon above and to the right) is not.
  const backend::Rect b = plain.balloon.bounds;
  EXPECT_EQ(doubled.balloon.bounds,
            (backend::Rect{2 * b.left, 2 * b.top, 2 * b.right, 2 * b.bottom}));
  const std::set<std::pair<int, int>> balloon = Differences(plain.balloon, doubled.balloon);
  EXPECT_TRUE(Inside(balloon, {25, 10, b.Width() - 8 - 10, b.Height() - 8 - 19 - 10}));
  EXPECT_GT(balloon.size(), 50u);
}

// At 1.5 the window is 410 x 164 times 1.5, rounded once; the pictures, the
// frames and the balloon's shapes are enlarged once with sharp edges (each
// pixel fills the one or two device pixels of its logical pixel each way),
// and only the text differs, in the same lines.
TEST_F(DenseScreenTest, AtOneAndAHalfOnlyTheTextIsNotThePictureEnlarged) {
  const Run plain = At({20, 3});
  const Run larger = At({20, 3}, &fractional);
  const backend::ScaleFactor scale = fractional.display.Scale();

  const backend::Rect w = larger.window.bounds;
  EXPECT_EQ(w.Width(), 615);
  EXPECT_EQ(w.Height(), 246);
  // Centred on the 1536 x 1152 screen, to the logical pixel.
  EXPECT_NEAR(w.left, (1536 - 615) / 2, 2);
  EXPECT_NEAR(w.top, (1152 - 246) / 2, 2);
  const std::set<std::pair<int, int>> window = Differences(plain.window, larger.window);
  EXPECT_TRUE(Inside(window, plain.quote_box));
  EXPECT_GT(window.size(), 200u) << "the text is drawn at its larger size, not enlarged";
  ExpectTheSameLines(plain, larger);

  // The balloon where the plain one was beside the window, moved as the
  // window moved, and of its size times 1.5.
  const backend::Rect b = plain.balloon.bounds;
  const int moved_x = scale.ToLogical(w.left) - plain.window.bounds.left;
  const int moved_y = scale.ToLogical(w.top) - plain.window.bounds.top;
  EXPECT_EQ(larger.balloon.bounds,
            backend::RectAt({scale.ToDevice(b.left + moved_x), scale.ToDevice(b.top + moved_y)},
                            {scale.ToDevice(b.Width()), scale.ToDevice(b.Height())}));
  const std::set<std::pair<int, int>> balloon = Differences(plain.balloon, larger.balloon);
  EXPECT_TRUE(Inside(balloon, {25, 10, b.Width() - 8 - 10, b.Height() - 8 - 19 - 10}));
  EXPECT_GT(balloon.size(), 50u);
}

}  // namespace
}  // namespace app_test
