/*
 * Sizes, places and paints the popup that shows a hint. ActivateHint sets the text, which sends
 * CM_TEXTCHANGED to fit the window to it, then applies the caller's rectangle and shows the window
 * without activating it. Messages pass from WndProc through the virtual handlers to
 * DefaultHandler, so a derived class can step in at one message and still call the default.
 */
#include "platform/vcl/forms/hint_window.h"

#include "platform/rtl/short_string.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/application.h"
#include "platform/vcl/text/text_layout.h"
#include "platform/vcl/windows.h"

namespace vcl {

THintWindowClass HintWindowClass = MakeHintWindow;

THintWindow* MakeHintWindow(TComponent* owner) { return new THintWindow(owner); }

THintWindow::THintWindow(TComponent* owner) : TTopLevelWindow(owner) {
  SetVisible(false);
  SetColor(clInfoBk);
  // The font is set on the canvas here, before any caption, because the same canvas later measures
  // the text.
  Canvas().Font.Name = "MS Sans Serif";
  Canvas().Font.SetSize(8);
  Canvas().Font.Color = clInfoText;
}

void THintWindow::SetCaption(std::string caption) {
  // Cut before comparing, so two long texts that share their first 255 characters count as the
  // same and send nothing.
  caption = rtl::ShortString(caption);
  if (caption == caption_) return;
  // Stored before the message goes out: the handler measures caption_, not an argument.
  caption_ = std::move(caption);
  Perform(CM_TEXTCHANGED);
  AccessibleChanged(*this, a11y::Change::Name);
}

// Paint asks for this style each time it runs. An override that drops WS_BORDER gets no frame, and
// the fill then reaches the window's edges.
void THintWindow::CreateParams(TCreateParams& params) {
  params.Style = WS_POPUP | WS_DISABLED | WS_BORDER;
}

backend::WindowOptions THintWindow::Options() {
  backend::WindowOptions options;
  options.kind = backend::WindowKind::Popup;
  options.bounds = {Left(), Top(), Left() + Width(), Top() + Height()};
  options.stay_on_top = true;
  return options;
}

// Beside the pointer: where it was put, as an offset from the pointer's
// place in its window.
backend::Placement THintWindow::WantedPlace() {
  const TPointerPlace& pointer = Application->Pointer();
  const TTopLevelWindow* owner = Application->FindWindow(pointer.Window);
  // With no showing window of ours under the pointer there is nothing to anchor to, so the plain
  // placement is used.
  if (!owner || !owner->Showing()) return TTopLevelWindow::WantedPlace();
  const TPoint at = Application->PointerOnScreen();
  // The offset is the distance from the pointer on the screen: a hint at Left 110 with the pointer
  // at 100 lies 10 to its right.
  return {.anchor = backend::Placement::Anchor::OwnerPoint,
          .owner = pointer.Window,
          .point = {pointer.Pos.X, pointer.Pos.Y},
          .offset = {Left() - at.X, Top() - at.Y}};
}

void THintWindow::ActivateHint(TRect rect, const std::string& hint) {
  SetCaption(hint);
  // Kept on the screen, as far as it fits.
  const backend::Size screen = Application->Display().ScreenSize();
  int left = rect.Left, top = rect.Top;
  // On a screen 1024 wide, a hint 100 wide asked for at 1000 moves to 924. One wider than the
  // screen would come out negative and is set to 0 below, so its start stays visible.
  if (left + rect.Width() > screen.width) left = screen.width - rect.Width();
  if (top + rect.Height() > screen.height) top = screen.height - rect.Height();
  SetBounds(left < 0 ? 0 : left, top < 0 ? 0 : top, rect.Width(), rect.Height());
  // The size arguments are 0 because SWP_NOSIZE has them ignored; SetBounds has already set the
  // size. SWP_NOACTIVATE leaves the focus where it is.
  vcl::SetWindowPos(Handle(), vcl::HWND_TOPMOST, Left(), Top(), 0, 0,
                    vcl::SWP_NOSIZE | vcl::SWP_NOACTIVATE | vcl::SWP_SHOWWINDOW);
}

void THintWindow::BeforeShowing() {
  // What lies beneath, so that a window that does not erase shows it.
  PixelBuffer& pixels = Buffer();
  // Assigns through the reference, so the window's own buffer is replaced, at the current size and
  // the same scale. This must come before the erase message, which would otherwise be overwritten.
  pixels = PixelBuffer(Width(), Height(), kBeneath, pixels.Scale());
  Perform(WM_ERASEBKGND);
}

// The canvas passed in is ignored: a derived class overrides the Paint without arguments, which
// draws on Canvas().
void THintWindow::PaintContent(TCanvas&) { Paint(); }

void THintWindow::Paint() {
  TCanvas& canvas = Canvas();
  TCreateParams params;
  CreateParams(params);
  TRect rect{0, 0, Width(), Height()};
  if (params.Style & WS_BORDER) {
    canvas.Brush.Style = bsClear;
    canvas.Pen = {.Color = clWindowFrame, .Width = 1};
    canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    // Shrunk by one pixel on each side so that the fill below does not cover the frame.
    rect = {1, 1, Width() - 1, Height() - 1};
  }
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect(rect);
  // Matches the sizing in DefaultHandler: a text 50 wide gives a window of 56, and with the border
  // the text runs from 3 to 55, which leaves 52 and no need to wrap.
  TRect text{rect.Left + 2, rect.Top + 1, rect.Right, rect.Bottom};
  canvas.DrawText(caption_, text, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

void THintWindow::CMTextChanged(TMsg& message) { DefaultHandler(message); }
void THintWindow::WMEraseBkgnd(TMsg& message) { DefaultHandler(message); }
void THintWindow::WMShowWindow(TMsg& message) { DefaultHandler(message); }

void THintWindow::DefaultHandler(TMsg& message) {
  switch (message.message) {
    case CM_TEXTCHANGED:
      SetBounds(Left(), Top(), Canvas().TextWidth(caption_) + 6, Canvas().TextHeight(caption_) + 4);
      break;
    case WM_ERASEBKGND:
      Canvas().Brush.Style = bsSolid;
      Canvas().Brush.Color = Color();
      Canvas().FillRect({0, 0, Width(), Height()});
      // The answer 1 says that the background has been erased.
      message.Result = 1;
      break;
    default:
      // Calls the base class by name; going through the virtual WndProc would lead straight back
      // here.
      TTopLevelWindow::WndProc(message);
      break;
  }
}

void THintWindow::WndProc(TMsg& message) {
  switch (message.message) {
    case CM_TEXTCHANGED:
      CMTextChanged(message);
      break;
    case WM_ERASEBKGND:
      WMEraseBkgnd(message);
      break;
    case WM_SHOWWINDOW:
      WMShowWindow(message);
      break;
    default:
      DefaultHandler(message);
      break;
  }
}


a11y::Description THintWindow::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::ToolTip;
  d.name = d.text = ReadableText(caption_, false);
  return d;
}

}  // namespace vcl
