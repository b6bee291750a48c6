/*
 * Sizes, places and shows the balloon, then takes it down again through a message hook.
 * ActivateHint measures the text, tries the preferred side of the cursor, flips it where the
 * screen ends, and installs the hook once the window is up. BalloonMsgHook cancels the hint, and
 * WMShowWindow removes the hook when the window is hidden. The two meet only in the globals
 * HookHandle and MouseMoveSeen.
 */
#include "balloon/balloon_window.h"

#include <algorithm>

#include "platform/vcl/application.h"
#include "platform/vcl/graphics/gdi.h"
#include "platform/vcl/windows.h"

using namespace vcl;

vcl::HHOOK HookHandle = 0;
bool MouseMoveSeen = false;

namespace {

// The balloon needs room for the text's 10-pixel inset, the pointer and the
// shadow beside and below the text.
constexpr int kExtraWidth = 35, kExtraHeight = 40, kMinimumWidth = 61;

TPoint CursorPos() {
  TPoint p;
  vcl::GetCursorPos(&p);
  return p;
}

}  // namespace

THintWindow* MakeBalloonHintWindow(TComponent* owner) { return new TBalloonHintWindow(owner); }

void TBalloonHintWindow::CreateParams(TCreateParams& params) {
  THintWindow::CreateParams(params);
  params.Style = WS_POPUP | WS_DISABLED;
}

void TBalloonHintWindow::CMTextChanged(TMsg& message) {
  THintWindow::CMTextChanged(message);
  CalcBalloonSize();
}

void TBalloonHintWindow::WMEraseBkgnd(TMsg& message) { message.Result = 1; }

void TBalloonHintWindow::WMShowWindow(TMsg& message) {
  DefaultHandler(message);
  // A zero wParam means the window is being hidden. Clearing the handle keeps a second hide from
  // unhooking twice.
  if (message.wParam == 0 && HookHandle != 0) {
    vcl::UnhookWindowsHookEx(HookHandle);
    HookHandle = 0;
  }
}

void TBalloonHintWindow::CalcBalloonSize() {
  const int E = BalloonShadowDepth + kExtraWidth;
  const TPoint P = CursorPos();
  // The wider side of the cursor caps the width: at X = 300 on a 1000-pixel screen that is 700, so
  // the wrapped text fits on one side at least.
  const int F = std::max(P.X, Screen.Width() - P.X);
  const int L = std::min(int(BalloonWidthLimit), F);
  TRect text{0, 0, L - E, 0};
  // DT_CALCRECT draws nothing; it wraps at the given width and writes the size needed back into
  // `text`. DT_NOPREFIX keeps an ampersand as a plain character.
  vcl::DrawText(Canvas().Handle(), Caption().c_str(), -1, &text,
                DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  SetBounds(Left(), Top(), std::max(text.Right + E, kMinimumWidth),
            text.Bottom + kExtraHeight + BalloonShadowDepth);
}

void TBalloonHintWindow::PlaceBalloon(TRect& R, TPoint P) const {
  switch (FShownPosition) {
    case bpAboveLeft:
      R = Offset(R, P.X - Width(), P.Y - Height());
      break;
    case bpAboveRight:
      R = Offset(R, P.X, P.Y - Height());
      break;
    case bpBelowLeft:
      R = Offset(R, P.X - Width(), P.Y);
      break;
    case bpBelowRight:
      R = Offset(R, P.X + 1, P.Y + 1);
      break;
  }
}

void TBalloonHintWindow::ActivateHint(TRect, const std::string& AHint) {
  SetCaption(AHint);
  CalcBalloonSize();
  const TPoint P = CursorPos();
  FShownPosition = BalloonPosition;
  TRect R = ClientRect();
  PlaceBalloon(R, P);
  // The position is read as vertical * 2 + horizontal, with 0 for above or left and 1 for below or
  // right, so the enumerators must keep that order. bpAboveRight is 1; if its top is off the
  // screen, vertical becomes 1 and the result is 3, bpBelowRight.
  int vertical = FShownPosition / 2, horizontal = FShownPosition % 2;
  if (R.Top + Height() > Screen.Height()) vertical = 0;
  // Tested after the bottom edge, so a balloon that fits neither way goes below.
  if (R.Top < 0) vertical = 1;
  if (R.Left + Width() > Screen.Width()) horizontal = 0;
  if (R.Left < 0) horizontal = 1;
  FShownPosition = TBalloonPosition(vertical * 2 + horizontal);
  if (FShownPosition != BalloonPosition) {
    // PlaceBalloon moves the rectangle it is given, so the second placing has to start from the
    // client rectangle again.
    R = ClientRect();
    PlaceBalloon(R, P);
  }
  vcl::SetWindowPos(Handle(), vcl::HWND_TOPMOST, R.Left, R.Top, 0, 0,
                    vcl::SWP_NOSIZE | vcl::SWP_NOACTIVATE | vcl::SWP_SHOWWINDOW);
  MouseMoveSeen = false;
  HookHandle = vcl::SetWindowsHookEx(vcl::WH_GETMESSAGE, BalloonMsgHook, vcl::HInstance,
                                     vcl::GetCurrentTask());
}

vcl::LRESULT BalloonMsgHook(int Code, vcl::WPARAM WParam, vcl::LPARAM LParam) {
  // The hook contract requires a negative code to be passed on unexamined.
  if (Code >= 0) {
    const TMsg& message = *reinterpret_cast<const TMsg*>(LParam);
    if (IsButtonPress(message.message)) {
      Application->CancelHint();
    } else if (message.message == WM_MOUSEMOVE) {
      if (MouseMoveSeen)
        Application->CancelHint();
      else
        MouseMoveSeen = true;  // the first move after a showing passes
    }
  }
  vcl::CallNextHookEx(HookHandle, Code, WParam, LParam);
  return 0;
}
