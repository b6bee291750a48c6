#include "platform/vcl/forms/form.h"

#include <stdexcept>

#include "platform/backend/virtual_keys.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/streaming/form_reader.h"

namespace vcl {

TForm::TForm(TComponent* owner) : TWinControl(owner) {
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  if (handle_) {
    Application->UnregisterWindow(handle_);
    Application->Display().DestroyWindow(handle_);
  }
}

void TForm::DefineMethod(std::string name, TMethod method) {
  methods_.insert_or_assign(std::move(name), std::move(method));
}

std::optional<TMethod> TForm::FindMethod(std::string_view name) const {
  const auto found = methods_.find(name);
  if (found == methods_.end()) return std::nullopt;
  return found->second;
}

void TForm::Load(std::string_view text, const std::function<void()>& bind_components) {
  if (const std::optional<std::string> error = ReadForm(*this, text))
    throw std::runtime_error("form " + Name() + ": " + *error);
  bind_components();
  if (OnCreate) OnCreate(this);
}

void TForm::CreateHandle() {
  if (handle_) return;
  backend::Backend& display = Application->Display();
  if (Position == TPosition::poScreenCenter) {
    const backend::Size screen = display.ScreenSize();
    SetBounds((screen.width - Width()) / 2, (screen.height - Height()) / 2, Width(), Height());
  }
  backend::WindowOptions options;
  options.kind = BorderStyle == TFormBorderStyle::bsNone ? backend::WindowKind::Borderless
                                                         : backend::WindowKind::Dialog;
  options.bounds = {Left(), Top(), Left() + Width(), Top() + Height()};
  options.stay_on_top = FormStyle == TFormStyle::fsStayOnTop;
  options.title = BorderStyle == TFormBorderStyle::bsNone ? Application->Title : Caption;
  options.icon = Application->Icon();
  handle_ = display.CreateWindow(options);
  Application->RegisterWindow(handle_, this);
}

void TForm::Show() {
  CreateHandle();
  SetVisible(true);
  visible_on_screen_ = true;
  dirty_ = true;
  Application->Display().ShowWindow(handle_, true);
}

void TForm::Hide() {
  SetVisible(false);
  if (!handle_ || !visible_on_screen_) return;
  visible_on_screen_ = false;
  Application->Display().ShowWindow(handle_, false);
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  Hide();
  if (Application->MainForm() == this) Application->Terminate();
}

void TForm::InvalidateWindow() { dirty_ = true; }

void TForm::PaintWindow() {
  if (!buffer_ || buffer_->Width() != Width() || buffer_->Height() != Height())
    buffer_ = std::make_unique<PixelBuffer>(Width(), Height(), ColorToPixel(Color));
  TCanvas canvas(*buffer_);
  canvas.Brush.Color = Color;
  canvas.FillRect({0, 0, Width(), Height()});
  PaintTree(canvas);
  dirty_ = false;
  const backend::PixelView view{buffer_->Row(0), buffer_->Width(), buffer_->Height(),
                                buffer_->Width()};
  Application->Display().Present(handle_, view, {0, 0, Width(), Height()});
}

void TForm::KeyDown(Word key, TShiftState shift) {
  if (KeyPreview && OnKeyDown) OnKeyDown(this, key, shift);
  if (key == backend::vk::kF1 && shift == 0 && HelpContext != 0)
    Application->HelpContext(HelpContext);
}

void TForm::WndProc(TMsg& message) {
  switch (message.message) {
    case WM_PAINT:
      dirty_ = true;
      break;
    case WM_KEYDOWN:
      KeyDown(Word(message.wParam), message.shift);
      break;
    case WM_CLOSE:
      Close();
      break;
    default:
      break;
  }
}

}  // namespace vcl
