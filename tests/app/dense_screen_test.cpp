// The quote window and its balloon at device scale 2: the same picture
// enlarged, pixel for pixel, but for the text, which is drawn crisp at
// twice its size in the same lines.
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
  int scale = 1;

  std::uint32_t At(int x, int y) const {
    return pixels[std::size_t(y) * std::size_t(bounds.Width()) + std::size_t(x)];
  }
};

Picture Take(const backend::HeadlessBackend& screen, backend::WindowKind kind, int scale) {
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
    for (int x = 0; x < dense.bounds.Width(); ++x)
      if (dense.At(x, y) != plain.At(x / dense.scale, y / dense.scale))
        differing.insert({x / dense.scale, y / dense.scale});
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
  const int s = picture.scale;
  for (int y = box.Top * s; y < box.Bottom * s; ++y) {
    int left = -1, right = -1;
    for (int x = box.Left * s; x < box.Right * s; ++x)
      if (ink(picture.At(x, y))) (left < 0 ? left : right) = x, right = x;
    if (left < 0) continue;
    const int row = y / s;
    if (lines.empty() || row > lines.back().bottom + 1)
      lines.push_back({row, row, left / s, right / s});
    Line& line = lines.back();
    line = {line.top, row, std::min(line.left, left / s), std::max(line.right, right / s)};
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
  // `rest` of the window from then on, at scale 1 and at scale 2.
  struct Run {
    Picture window, balloon;
    vcl::TRect quote_box;
  };
  Run At(int scale, vcl::TPoint rest) {
    WriteData(kData);  // each run shows the same quotation
    Run run;
    backend::HeadlessBackend& device = scale == 1 ? screen : dense.device;
    const auto during = [&, scale] {
      run.window = Take(device, backend::WindowKind::Borderless, scale);
      run.quote_box = InWindow(*Form1->Quote);
      const backend::Rect at = run.window.bounds;
      // The odd device pixel of the logical one: positions round down.
      device.MoveMouse({at.left + rest.X * scale + scale - 1, at.top + rest.Y * scale + scale - 1});
      device.At(device.Now() + milliseconds{900},
                [&, scale] { run.balloon = Take(device, backend::WindowKind::Popup, scale); });
    };
    if (scale == 1)
      QuoteWindowTest::Run(during);
    else
      RunOn(dense.display, dense.device, during);
    return run;
  }

  static constexpr const char* kData =
      "[config]\nr=1\nc=1\n[data]\n"
      "1=Words enough to fill more than one line of the balloon, so that the places where "
      "the lines break can be compared. — A. Tester\n";
  DenseScreen dense;
};

TEST_F(DenseScreenTest, EverythingButTheTextIsThePictureEnlarged) {
  const Run plain = At(1, {20, 3});
  const Run doubled = At(2, {20, 3});

  // The quote window: twice the size, centred as before.
  EXPECT_EQ(doubled.window.bounds, (backend::Rect{614, 604, 1434, 932}));
  const std::set<std::pair<int, int>> window = Differences(plain.window, doubled.window);
  EXPECT_TRUE(Inside(window, plain.quote_box));
  EXPECT_GT(window.size(), 200u) << "the text is drawn at its double size, not enlarged";

  // Its text in the same lines, each as wide.
  const std::vector<Line> lines = InkLines(plain.window, plain.quote_box);
  const std::vector<Line> doubled_lines = InkLines(doubled.window, plain.quote_box);
  ASSERT_GE(lines.size(), 2u);
  ASSERT_EQ(doubled_lines.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(doubled_lines[i].top, lines[i].top, 2);
    EXPECT_NEAR(doubled_lines[i].left, lines[i].left, 2);
    EXPECT_NEAR(doubled_lines[i].right, lines[i].right, 3);
  }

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

}  // namespace
}  // namespace app_test
