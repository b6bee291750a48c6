// The configuration dialog at device scale 2: a click lands on the control
// under it as at scale 1, wherever in the 2 x 2 block of a logical pixel
// it falls.
#include <gtest/gtest.h>

#include <string>

#include "platform/backend/virtual_keys.h"
#include "platform/vcl/graphics/geometry.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

using std::chrono::milliseconds;

class DenseDialogTest : public QuoteWindowTest {
 protected:
  // Opens the dialog, clicks the controls, closes it; returns the data file.
  std::string ClickThrough(backend::HeadlessBackend& device, backend::Backend& display, int scale,
                           int corner) {
    WriteData("[config]\nr=1\n[data]\n1=quote\n");
    const milliseconds start = device.Now();
    device.At(start + milliseconds{100}, [&] { device.PressKey(backend::vk::kMultiply, backend::kCtrl); });
    device.At(start + milliseconds{200}, [&] {
      const backend::Rect at = device.Bounds(DialogOf(device));
      for (const vcl::TPoint point : kClicks)
        device.Click({at.left + point.X * scale + corner, at.top + point.Y * scale + corner});
    });
    device.At(start + milliseconds{300}, [&] { device.RequestClose(DialogOf(device)); });
    RunOn(display, device);
    return ReadData();
  }

  static backend::WindowId DialogOf(const backend::HeadlessBackend& device) {
    for (backend::WindowId id : device.Windows())
      if (device.Kind(id) == backend::WindowKind::Dialog) return id;
    return 0;
  }

  // Logical points of the dialog's client area.
  static constexpr vcl::TPoint kClicks[] = {
      {20, 45},                   // beside the frame: the next colour
      {60, 75},                   // the frame itself: nothing
      {320, 38},                  // the face: the next face
      {76 + 42 - 5, 130 + 26 - 6},  // the spin edit's lower button: a second less
      {300, 75},                  // "Cycle"
  };
  DenseScreen dense;
};

TEST_F(DenseDialogTest, ClicksHitTheSameControlsAsAtScaleOne) {
  const std::string expected =
      "[config]\nr=2\nt=4\nf=2\nface=2\nccb=1\nccb2=0\n[data]\n1=quote\n";
  EXPECT_EQ(ClickThrough(screen, screen, 1, 0), expected);
  for (const int corner : {0, 1}) {  // the block's top-left and bottom-right device pixels
    SCOPED_TRACE(corner);
    EXPECT_EQ(ClickThrough(dense.device, dense.display, 2, corner), expected);
  }
}

}  // namespace
}  // namespace app_test
