/*
 * Puts up forms and moves the mouse in virtual time, pumping the application's messages before
 * returning so tests see the outcome.
 */
#include "tests/balloon/balloon_fixture.h"

namespace balloon_test {

vcl::TForm& BalloonTest::ShowForm(vcl::TRect bounds, const std::string& hint) {
  vcl::TForm* form = nullptr;
  application.CreateForm(form);
  // Without a border or caption, the client area fills the given bounds.
  form->BorderStyle = vcl::TFormBorderStyle::bsNone;
  form->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  form->Hint = hint;
  form->ShowHint = true;
  form->Show();
  application.ProcessMessages();
  return *form;
}

void BalloonTest::Wait(int ms) {
  const auto until = screen.Now() + std::chrono::milliseconds(ms);
  screen.At(until, [] {});  // the virtual clock stops there
  application.HandleMessagesUntil([&] { return screen.Now() >= until; });
}

void BalloonTest::PointAt(backend::Point point) {
  screen.MoveMouse(point);
  application.ProcessMessages();
}

void BalloonTest::RestAt(backend::Point point) {
  screen.MoveMouse(point);
  // The extra 50 ms carry the wait past the hint's delay: a pause of 500 waits 550.
  Wait(application.HintPause + 50);
}

}  // namespace balloon_test
