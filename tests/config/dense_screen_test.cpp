// The configuration dialog at device scales 2 and 1.5: a click lands on the
// control under it as at scale 1, wherever in the block of a logical pixel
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
  // `last` clicks the last device pixel of each logical pixel's block, else the first.
  std::string ClickThrough(backend::HeadlessBackend& device, backend::Backend& display,
                           bool last = false) {
    const backend::ScaleFactor scale = display.Scale();
    const auto device_pixel = [&](int logical) {
      return last ? scale.ToDevice(logical + 1) - 1 : scale.ToDevice(logical);
    };
    WriteData("[config]\nr=1\n[data]\n1=quote\n");
    const milliseconds start = device.Now();
    device.At(start + milliseconds{100}, [&] { device.PressKey(backend::vk::kMultiply, backend::kCtrl); });
    device.At(start + milliseconds{200}, [&] {
      const backend::Rect at = device.Bounds(DialogOf(device));
      for (const vcl::TPoint point : kClicks)
        device.Click({at.left + device_pixel(point.X), at.top + device_pixel(point.Y)});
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
  DenseScreen fractional{backend::ScaleFactor::InSteps(180)};
};

TEST_F(DenseDialogTest, ClicksHitTheSameControlsAsAtScaleOne) {
  const std::string expected =
      "[config]\nr=2\nt=4\nf=2\nface=2\nccb=1\nccb2=0\n[data]\n1=quote\n";
  EXPECT_EQ(ClickThrough(screen, screen), expected);
  for (DenseScreen* on : {&dense, &fractional})
    for (const bool last : {false, true}) {  // the block's top-left and bottom-right device pixels
      SCOPED_TRACE(on->display.Scale().Steps() + last);
      EXPECT_EQ(ClickThrough(on->device, on->display, last), expected);
    }
}

}  // namespace
}  // namespace app_test
