#include "platform/vcl/forms/top_level_window.h"

#include "platform/vcl/application.h"

namespace vcl {

TTopLevelWindow::TTopLevelWindow(TComponent* owner) : TWinControl(owner) {}

TTopLevelWindow::~TTopLevelWindow() {
  if (!handle_) return;
  Application->UnregisterWindow(handle_);
  Application->Display().DestroyWindow(handle_);
}

HWND TTopLevelWindow::Handle() {
  if (!handle_) {
    handle_ = Application->Display().CreateWindow(Options());
    Application->RegisterWindow(handle_, this);
  }
  return handle_;
}

PixelBuffer& TTopLevelWindow::Buffer() {
  if (!buffer_) buffer_ = std::make_unique<PixelBuffer>(Width(), Height(), ColorToPixel(Color));
  if (buffer_->Width() != Width() || buffer_->Height() != Height()) {
    buffer_->Resize(Width(), Height(), ColorToPixel(Color));
    canvas_.reset();
  }
  return *buffer_;
}

TCanvas& TTopLevelWindow::Canvas() {
  PixelBuffer& buffer = Buffer();
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(buffer);
  return *canvas_;
}

void TTopLevelWindow::ShowOnScreen(bool show) {
  const HWND handle = Handle();
  if (show) {
    Application->Display().SetBounds(handle, {Left(), Top(), Left() + Width(), Top() + Height()});
    // Composed before it is mapped, so the window shows its content as soon
    // as the display asks for it.
    TCanvas canvas(Buffer());
    PaintContent(canvas);
    dirty_ = false;
  }
  showing_ = show;
  Application->Display().ShowWindow(handle, show);
}

void TTopLevelWindow::PaintWindow() {
  if (dirty_) {
    TCanvas canvas(Buffer());
    PaintContent(canvas);
  }
  dirty_ = false;
  exposed_ = false;
  const PixelBuffer& pixels = Buffer();
  const backend::PixelView view{pixels.Row(0), pixels.Width(), pixels.Height(), pixels.Width()};
  Application->Display().Present(Handle(), view, {0, 0, pixels.Width(), pixels.Height()});
}

void TTopLevelWindow::WndProc(TMsg& message) {
  if (message.message == WM_PAINT) exposed_ = true;
}

}  // namespace vcl
