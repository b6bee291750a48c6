#pragma once
// TBalloonHintWindow: the hint window as a speech balloon. It sizes itself
// to the word-wrapped text, stands beside the cursor on the preferred side,
// flipped where the screen's edge leaves no room, never erases its
// background (its painting uses what lay beneath it), and while it shows a
// message hook hides it at a mouse button press or at the second mouse move.
#include <string>

#include "balloon/balloon_hint.h"
#include "platform/vcl/forms/hint_window.h"
#include "platform/vcl/hooks.h"

// The hook installed while a balloon shows, 0 when none; and whether the
// hook has let the first mouse move since the showing pass.
extern vcl::HHOOK HookHandle;
extern bool MouseMoveSeen;

// The balloon's shapes in a window of its client size.
struct TBalloonShapes {
  vcl::TRect TextRect;
  vcl::TRect Body;
  vcl::TRect Gap;
  vcl::TPoint Pointer[3];  // the tip, then the two ends of the base
};

class TBalloonHintWindow : public vcl::THintWindow {
 public:
  using THintWindow::THintWindow;

  void CreateParams(vcl::TCreateParams& params) override;
  void ActivateHint(vcl::TRect rect, const std::string& AHint) override;
  void Paint() override;
  using THintWindow::Paint;

  void CalcBalloonSize();
  void PlaceBalloon(vcl::TRect& R, vcl::TPoint P) const;
  TBalloonShapes GetBalloonShapes() const;
  TBalloonPosition ShownPosition() const { return FShownPosition; }

 protected:
  void CMTextChanged(vcl::TMsg& message) override;
  void WMEraseBkgnd(vcl::TMsg& message) override;
  void WMShowWindow(vcl::TMsg& message) override;

 private:
  TBalloonPosition FShownPosition = bpAboveRight;
};

// Draws the balloon's outline shape once, moved by `offset` to the right
// and downwards.
void DrawBalloonShape(vcl::TCanvas& canvas, vcl::TRect Body, vcl::TRect Gap,
                      const vcl::TPoint (&Pointer)[3], int Offset, vcl::TColor FillColor,
                      vcl::TColor LineColor);

vcl::LRESULT BalloonMsgHook(int Code, vcl::WPARAM WParam, vcl::LPARAM LParam);

// What HintWindowClass names for balloons.
vcl::THintWindow* MakeBalloonHintWindow(vcl::TComponent* owner);
