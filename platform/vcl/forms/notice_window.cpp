/*
 * Shows a short message in a stay-on-top window that closes by itself after a time, or at a new
 * key or mouse press. ShowNotice can be called again while the window is up: it replaces the text,
 * fits and places the window anew and restarts the timer. Closing only hides the window, so the
 * same object serves the next notice.
 */
#include "platform/vcl/forms/notice_window.h"

#include <algorithm>

#include "platform/vcl/application.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/timer.h"

namespace vcl {
namespace {

constexpr int kMargin = 12;
constexpr int kTextWidth = 320;
constexpr int kGapBelowMainForm = 16;

}  // namespace

TNoticeWindow::TNoticeWindow(TComponent* owner)
    : TForm(owner), label_(new TLabel(this)), timer_(new TTimer(this)) {
  BorderStyle = TFormBorderStyle::bsDialog;
  BorderIcons = biSystemMenu;
  FormStyle = TFormStyle::fsStayOnTop;
  KeyPreview = true;
  Font->Height = -13;
  label_->Font->Height = -13;
  label_->SetWordWrap(true);
  label_->SetShowAccelChar(false);
  label_->SetBounds(kMargin, kMargin, kTextWidth, 0);
  label_->SetParent(this);
  timer_->SetEnabled(false);
  // The interval is cast to 16 bits, so kSeconds must not exceed 65.
  timer_->SetInterval(std::uint16_t(kSeconds * 1000));
  timer_->OnTimer = [this](TObject*) { Close(); };
  // Leaves the action at caHide, and stops the timer so that it does not fire on a hidden window.
  OnClose = [this](TObject*, TCloseAction&) { timer_->SetEnabled(false); };
}

const std::string& TNoticeWindow::Text() const { return label_->Caption(); }

void TNoticeWindow::ShowNotice(std::string caption, std::string text) {
  Caption = std::move(caption);
  label_->SetWidth(kTextWidth);  // the label fits its height to the text, wrapped this wide
  label_->SetCaption(std::move(text));
  // The width is always 320 + 2 * 12 = 344; only the height follows the text.
  const int width = kTextWidth + 2 * kMargin;
  const int height = label_->Height() + 2 * kMargin;
  // Beneath the main form, which it is about, and on its monitor.
  const backend::Rect monitor = Application->Display().PrimaryMonitor();
  int top = monitor.top + (monitor.Height() - height) / 2;
  if (const TForm* main = Application->MainForm(); main && main != this)
    top = main->Top() + main->Height() + kGapBelowMainForm;
  // The inner max keeps the upper limit from falling below the lower one when the notice is taller
  // than the monitor, which std::clamp does not allow.
  top = std::clamp(top, monitor.top, std::max(monitor.top, monitor.bottom - height));
  SetBounds(monitor.left + (monitor.Width() - width) / 2, top, width, height);
  // A window already on the display got its title earlier, so the new one is sent to it.
  if (Showing()) Application->Display().SetTitle(Handle(), Caption);
  // Off and on again starts the count afresh, giving a replaced text its full time.
  timer_->SetEnabled(false);
  timer_->SetEnabled(true);
  Show();
}

backend::WindowOptions TNoticeWindow::Options() {
  backend::WindowOptions options = TForm::Options();
  // The last showing, enabled form in the list becomes the owner. Under a modal form the others
  // are disabled, so the notice belongs to the modal one.
  for (TComponent* component : Application->Components())
    if (auto* form = dynamic_cast<TForm*>(component);
        form && form != this && form->Showing() && form->Enabled())
      options.owner = form->Handle();
  return options;
}

void TNoticeWindow::WndProc(TMsg& message) {
  // F1, which asked for the help, may still be held as the notice takes the
  // focus; its repeats are then no new key for this window.
  const bool key = message.message == WM_KEYDOWN && !(message.lParam & kKeyWasDown) &&
                   message.wParam != WPARAM(vk::kF1);
  // Tested before TForm's own check of enabled_, so a press closes the notice even while a modal
  // form has it disabled. The press goes no further.
  if (key || IsButtonPress(message.message)) {
    Close();
    return;
  }
  TForm::WndProc(message);
}

a11y::Description TNoticeWindow::Describe() {
  a11y::Description d = TForm::Describe();
  // The dialog border made TForm call this a dialog and leave the text empty, so both are set
  // here.
  d.role = a11y::Role::Alert;
  d.text = label_->Describe().text;
  return d;
}

}  // namespace vcl
