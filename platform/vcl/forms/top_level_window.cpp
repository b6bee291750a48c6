/*
 * Gives a control a display window, made when its handle is first needed, and keeps the pixels in
 * a buffer that follows the control's size. To show, the window is told, placed, composed,
 * presented and then mapped. Later a change sets dirty_ and WM_PAINT sets exposed_; PaintWindow
 * composes again only for the first but presents either way.
 */
#include "platform/vcl/forms/top_level_window.h"

#include "platform/vcl/accessibility.h"
#include "platform/vcl/application.h"

namespace vcl {

TTopLevelWindow::TTopLevelWindow(TComponent* owner) : TWinControl(owner) {}

TTopLevelWindow::~TTopLevelWindow() {
  // Tests handle_ instead of calling Handle(), which would make a window just to destroy it and
  // would call the pure Options().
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
  if (!buffer_)
    buffer_ = std::make_unique<PixelBuffer>(Width(), Height(), ColorToPixel(Color()), DeviceScale());
  if (buffer_->Width() != Width() || buffer_->Height() != Height()) {
    buffer_->Resize(Width(), Height(), ColorToPixel(Color()));
    // A TCanvas fixes its clip when built, so the old one would go on drawing to the old size.
    // References from an earlier Canvas() call end here, and the pen position is not carried over.
    if (canvas_) {  // a canvas over the new size, with the same tools
      auto canvas = std::make_unique<TCanvas>(*buffer_);
      canvas->Pen = canvas_->Pen;
      canvas->Brush = canvas_->Brush;
      canvas->Font = canvas_->Font;
      canvas_ = std::move(canvas);
    }
  }
  return *buffer_;
}

TCanvas& TTopLevelWindow::Canvas() {
  PixelBuffer& buffer = Buffer();
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(buffer);
  return *canvas_;
}

void TTopLevelWindow::ShowWindow(bool show) {
  const HWND handle = Handle();
  Perform(WM_SHOWWINDOW, show ? 1 : 0);
  if (show) {
    PlacedAt(Application->Display().Place(handle, {Width(), Height()}, WantedPlace()));
    BeforeShowing();
    // Composed and handed to the display before it is mapped, so the window
    // shows its content as it appears.
    TCanvas canvas(Buffer());
    PaintContent(canvas);
    dirty_ = false;
    PresentBuffer();
  }
  showing_ = show;
  Application->Display().ShowWindow(handle, show);
  if (show) Application->WindowPainted();
  AccessibleChanged(*this, show ? a11y::Change::Shown : a11y::Change::Hidden);
}

backend::Placement TTopLevelWindow::WantedPlace() { return {.point = {Left(), Top()}}; }

void TTopLevelWindow::PlacedAt(const backend::Rect& client) {
  placing_ = true;
  SetBounds(client.left, client.top, client.Width(), client.Height());
  placing_ = false;
}

void TTopLevelWindow::BoundsChanged() {
  TWinControl::BoundsChanged();
  // placing_ keeps the bounds the display answers with from going out as a new request. The
  // qualified call asks for the bounds as set, not for an override's place for showing.
  if (handle_ && showing_ && !placing_)
    PlacedAt(Application->Display().Place(handle_, {Width(), Height()},
                                          TTopLevelWindow::WantedPlace()));
}

LRESULT TTopLevelWindow::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
  TMsg sent{.hwnd = handle_, .message = message, .wParam = wParam, .lParam = lParam};
  WndProc(sent);
  return sent.Result;
}

void TTopLevelWindow::PaintWindow() {
  if (dirty_) {
    TCanvas canvas(Buffer());
    PaintContent(canvas);
  }
  dirty_ = false;
  exposed_ = false;
  PresentBuffer();
}

void TTopLevelWindow::PresentBuffer() {
  const PixelBuffer& pixels = Buffer();
  backend::PixelView view{pixels.Row(0), pixels.DeviceWidth(), pixels.DeviceHeight(),
                          pixels.DeviceWidth()};
  if (ShowsBeneath()) {
    // The opacity version goes into its own vector, so buffer_ keeps its kBeneath pixels for later
    // drawing.
    with_opacity_.resize(pixels.Pixels().size());
    ToOpacity(pixels.Pixels(), with_opacity_.data());
    view.pixels = with_opacity_.data();
    view.alpha = true;
  }
  Application->Display().Present(Handle(), view);
}

void TTopLevelWindow::WndProc(TMsg& message) {
  if (message.message == WM_PAINT) exposed_ = true;
}

}  // namespace vcl
