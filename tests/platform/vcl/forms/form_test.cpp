#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls/check_box.h"
#include "platform/vcl/forms/hint_window.h"
#include "platform/vcl/forms/form.h"

namespace vcl {
namespace {

// Two monitors side by side, the right one primary: a centred form stands in
// the middle of that one, not across the seam.
TEST(Form, ScreenCentreIsThePrimaryMonitorsMiddle) {
  backend::HeadlessBackend screen({2048, 768}, {1024, 0, 2048, 768});
  TApplication application(screen);
  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetBounds(0, 0, 410, 164);
  form->Position = TPosition::poScreenCenter;
  form->Show();
  EXPECT_EQ(screen.Bounds(form->Handle()), (backend::Rect{1331, 302, 1741, 466}));
}

// Another form centred stands over the main form, wherever that is.
TEST(Form, ACentredDialogStandsOverItsOwner) {
  backend::HeadlessBackend screen({2048, 768}, {1024, 0, 2048, 768});
  TApplication application(screen);
  TForm* main = nullptr;
  TForm* dialog = nullptr;
  application.CreateForm(main);
  application.CreateForm(dialog);
  main->SetBounds(100, 50, 400, 200);
  main->Show();
  dialog->SetBounds(0, 0, 100, 40);
  dialog->Position = TPosition::poScreenCenter;
  dialog->Show();
  EXPECT_EQ(screen.Bounds(dialog->Handle()), (backend::Rect{250, 130, 350, 170}));
  EXPECT_EQ(dialog->Left(), 250);
  EXPECT_EQ(dialog->Top(), 130);
}

// The pointer's place comes with the events, in its window's coordinates:
// a form the window manager moved still has its hint beside the pointer.
TEST(Form, AHintStandsBesideThePointerInAFormTheManagerMoved) {
  backend::HeadlessBackend screen;
  TApplication application(screen);
  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetBounds(0, 0, 200, 100);
  form->Hint = "about the form";
  form->ShowHint = true;
  form->Show();
  screen.MoveByManager(form->Handle(), {300, 200});
  application.ProcessMessages();
  EXPECT_EQ(form->Left(), 300);
  EXPECT_EQ(form->Top(), 200);

  screen.MoveMouse({350, 240});
  const auto later = screen.Now() + std::chrono::milliseconds(application.HintPause + 50);
  application.HandleMessagesUntil([&] { return screen.Now() >= later; });
  ASSERT_TRUE(application.HintWindow()->Showing());
  const backend::Rect hint = screen.Bounds(application.HintWindow()->Handle());
  EXPECT_EQ(hint.left, 350);
  EXPECT_EQ(hint.top, 240 + 20);  // below the cursor's arrow
}

// A control freed while it has the focus, the mouse's capture and a hint on
// its way leaves nothing behind that points at it: the focus is nobody's,
// the release goes nowhere, and no hint comes (the sanitizers would see a
// use after free).
TEST(Form, AFreedControlIsForgottenByTheFormAndTheHints) {
  backend::HeadlessBackend screen;
  TApplication application(screen);
  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetBounds(0, 0, 200, 100);
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  box->SetBounds(10, 10, 80, 20);
  box->Hint = "about the box";
  box->ShowHint = true;
  form->Show();
  ASSERT_EQ(form->ActiveControl(), box);
  screen.MoveMouse({20, 20});
  application.ProcessMessages();  // the hint is due after the pause
  TMsg press{.hwnd = form->Handle(), .message = WM_LBUTTONDOWN, .pos = {20, 20}};
  form->WndProc(press);

  delete box;
  EXPECT_EQ(form->ActiveControl(), nullptr);
  TMsg release{.hwnd = form->Handle(), .message = WM_LBUTTONUP, .pos = {20, 20}};
  form->WndProc(release);
  const auto later = screen.Now() + std::chrono::seconds(2);
  application.HandleMessagesUntil([&] { return screen.Now() >= later; });
  EXPECT_FALSE(application.HintWindow()->Showing());
}

bool Owns(const TApplication& application, const TComponent* form) {
  return std::ranges::find(application.Components(), form) != application.Components().end();
}

// What closing a form that is not the main form does, by OnClose's answer.
TEST(Form, CloseActionsOfAnotherForm) {
  enum class Then { kShown, kHidden, kFreed, kRefused };
  const struct {
    TCloseAction action;
    Then then;
  } cases[] = {
      {TCloseAction::caNone, Then::kShown},
      {TCloseAction::caHide, Then::kHidden},
      {TCloseAction::caFree, Then::kFreed},
      {TCloseAction::caMinimize, Then::kRefused},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.action));
    backend::HeadlessBackend screen;
    TApplication application(screen);
    TForm *main = nullptr, *other = nullptr;
    application.CreateForm(main);
    application.CreateForm(other);
    other->OnClose = [&](TObject*, TCloseAction& action) { action = c.action; };
    other->Show();
    if (c.then == Then::kRefused) {
      EXPECT_THROW(other->Close(), rtl::ProgramError);
    } else {
      other->Close();
    }
    EXPECT_EQ(other->Visible(), c.then == Then::kShown || c.then == Then::kRefused);
    EXPECT_TRUE(Owns(application, other));  // freed only once its messages are handled
    application.ProcessMessages();
    EXPECT_EQ(Owns(application, other), c.then != Then::kFreed);
    EXPECT_FALSE(application.Terminated());
  }
}

// A modal form freed by its own closing is freed after its ShowModal.
TEST(Form, AModalFormClosedWithCaFreeGoesAfterShowModal) {
  backend::HeadlessBackend screen;
  TApplication application(screen);
  TForm *main = nullptr, *dialog = nullptr;
  application.CreateForm(main);
  application.CreateForm(dialog);
  dialog->OnClose = [](TObject*, TCloseAction& action) { action = TCloseAction::caFree; };
  screen.At(std::chrono::milliseconds{100}, [&] { dialog->Close(); });
  dialog->ShowModal();
  EXPECT_TRUE(Owns(application, dialog));
  application.ProcessMessages();
  EXPECT_FALSE(Owns(application, dialog));
  EXPECT_TRUE(main->Enabled());
}

}  // namespace
}  // namespace vcl
