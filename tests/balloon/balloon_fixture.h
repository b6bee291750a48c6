#pragma once
// The balloon module on a headless screen: an application with the balloon
// hint window installed and, for the hint machinery, a form that shows a
// hint over the whole of it. At a device scale above 1 the screen is that
// many times larger each way, and the application sees it through the scale.
#include <gtest/gtest.h>

#include <string>

#include "balloon/balloon_hint.h"
#include "balloon/balloon_window.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/scaled_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/form.h"

namespace balloon_test {

class BalloonTest : public ::testing::Test {
 protected:
  explicit BalloonTest(backend::Size size = {640, 480}, int device_scale = 1)
      : screen({size.width * device_scale, size.height * device_scale}),
        display(screen, device_scale),
        scale(device_scale) {}

  TBalloonHintWindow& Window() { return dynamic_cast<TBalloonHintWindow&>(*application.HintWindow()); }
  bool HintShowing() { return application.HintWindow() && application.HintWindow()->Showing(); }
  // A form of `bounds` whose hint is `hint`, shown.
  vcl::TForm& ShowForm(vcl::TRect bounds, const std::string& hint);
  // Lets the application handle what is pending, `ms` of virtual time later.
  void Wait(int ms);
  // Moves the mouse to `point` (over a shown form) and lets the application
  // hear of it: the pointer's place comes with its events.
  void PointAt(backend::Point point);
  // Rests the mouse at `point` long enough for the hint to show.
  void RestAt(backend::Point point);

  // A logical point as the screen has it: the last device pixel of its block,
  // as positions round down.
  backend::Point OnScreen(backend::Point logical) const {
    return {logical.x * scale + scale - 1, logical.y * scale + scale - 1};
  }
  backend::Rect LogicalBounds(backend::WindowId id) const {
    const backend::Rect at = screen.Bounds(id);
    return {at.left / scale, at.top / scale, at.right / scale, at.bottom / scale};
  }

  backend::HeadlessBackend screen;
  backend::ScaledBackend display;
  const int scale;
  vcl::TApplication application{display};
  BalloonModule module;
};

}  // namespace balloon_test
