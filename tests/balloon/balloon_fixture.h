#pragma once
// The balloon module on a headless screen: an application with the balloon
// hint window installed and, for the hint machinery, a form that shows a
// hint over the whole of it.
#include <gtest/gtest.h>

#include <string>

#include "balloon/Balloon.h"
#include "balloon/balloon_window.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/form.h"

namespace balloon_test {

class BalloonTest : public ::testing::Test {
 protected:
  explicit BalloonTest(backend::Size size = {640, 480}) : screen(size) {}

  TBalloonHintWindow& Window() { return dynamic_cast<TBalloonHintWindow&>(*application.HintWindow()); }
  bool HintShowing() { return application.HintWindow() && application.HintWindow()->Showing(); }
  // A form of `bounds` whose hint is `hint`, shown.
  vcl::TForm& ShowForm(vcl::TRect bounds, const std::string& hint);
  // Lets the application handle what is pending, `ms` of virtual time later.
  void Wait(int ms);
  // Rests the mouse at `point` long enough for the hint to show.
  void RestAt(backend::Point point);

  backend::HeadlessBackend screen;
  vcl::TApplication application{screen};
  BalloonModule module;
};

}  // namespace balloon_test
