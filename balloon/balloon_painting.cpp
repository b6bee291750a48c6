/*
 * Computes the outline of a hint balloon and paints it with its shadow and text. GetBalloonShapes
 * places body, pointer, gap and text for the side the window is shown on, and DrawBalloonShape
 * draws that outline, plain or shifted. Paint builds the picture in bitmaps and copies it to the
 * window in one step at the end, so no half-finished balloon is seen.
 */
#include <memory>

#include "balloon/balloon_window.h"
#include "platform/vcl/application.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/gdi.h"

using namespace vcl;

namespace {

// Room beside and above or below the body for the pointer.
constexpr int kPointerWidth = 15, kPointerHeight = 19;
constexpr int kTextInset = 10;
// Width and height of the corner ellipse, so the corners have a radius of 10.
constexpr int kCornerEllipse = 20;

}  // namespace

// For a 200 x 100 client area, shadow 8 and bpAboveLeft, the body is {0, 0, 177, 73}, the tip
// {192, 92}, the pointer's base runs from x 151 to 171 at y 72, and the gap is {153, 72, 170, 74}.
TBalloonShapes TBalloonHintWindow::GetBalloonShapes() const {
  const int W = ClientRect().Width(), H = ClientRect().Height(), S = BalloonShadowDepth;
  TBalloonShapes s;
  // The shadow falls to the right and down, so its depth is taken off those two sides whatever the
  // position.
  s.Body = {0, 0, W - S - kPointerWidth, H - S - kPointerHeight};
  TPoint* P = s.Pointer;
  switch (FShownPosition) {
    case bpAboveLeft:
      P[0] = {W - S, H - S};
      // 20 up from the tip is the body's last row, Bottom - 1; the positions below the cursor use
      // 19, which is the body's Top. The base must lie on the body's border for the gap to cover
      // it.
      P[1] = {P[0].X - 21, P[0].Y - 20};
      P[2] = {P[0].X - 41, P[0].Y - 20};
      s.Gap = {P[2].X + 2, s.Body.Bottom - 1, P[1].X - 1, s.Body.Bottom + 1};
      break;
    case bpAboveRight:
      s.Body = Offset(s.Body, kPointerWidth, 0);
      P[0] = {0, H - S};
      P[1] = {P[0].X + 21, P[0].Y - 20};
      P[2] = {P[0].X + 41, P[0].Y - 20};
      s.Gap = {P[1].X + 1, s.Body.Bottom - 1, P[2].X - 1, s.Body.Bottom + 1};
      break;
    case bpBelowLeft:
      s.Body = Offset(s.Body, 0, kPointerHeight);
      P[0] = {W - S, 0};
      P[1] = {P[0].X - 21, P[0].Y + 19};
      P[2] = {P[0].X - 41, P[0].Y + 19};
      s.Gap = {P[2].X + 2, s.Body.Top, P[1].X - 1, s.Body.Top + 2};
      break;
    case bpBelowRight:
      s.Body = Offset(s.Body, kPointerWidth, kPointerHeight);
      P[0] = {0, 0};
      P[1] = {P[0].X + 21, P[0].Y + 19};
      P[2] = {P[0].X + 41, P[0].Y + 19};
      s.Gap = {P[1].X + 1, s.Body.Top, P[2].X - 1, s.Body.Top + 2};
      break;
  }
  s.TextRect = {s.Body.Left + kTextInset, s.Body.Top + kTextInset, s.Body.Right - kTextInset,
                s.Body.Bottom - kTextInset};
  return s;
}

void DrawBalloonShape(TCanvas& canvas, TRect Body, TRect Gap, const TPoint (&Pointer)[3],
                      int Offset, TColor FillColor, TColor LineColor) {
  // Works on a copy, since the caller draws the same pointer again with another offset.
  TPoint points[3] = {Pointer[0], Pointer[1], Pointer[2]};
  if (Offset > 0) {
    // The parameter hides the function of the same name, hence the qualifier.
    Body = vcl::Offset(Body, Offset, Offset);
    Gap = vcl::Offset(Gap, Offset, Offset);
    for (TPoint& p : points) p = {p.X + Offset, p.Y + Offset};
  }
  canvas.Brush.Color = FillColor;
  canvas.Brush.Style = bsSolid;
  canvas.Pen.Color = LineColor;
  canvas.Pen.Style = psSolid;
  if (BalloonShape == bsRoundRect)
    canvas.RoundRect(Body.Left, Body.Top, Body.Right, Body.Bottom, kCornerEllipse, kCornerEllipse);
  else
    canvas.Rectangle(Body.Left, Body.Top, Body.Right, Body.Bottom);
  canvas.Polygon(points);
  // Drawn last and without an outline, the gap paints over the border line between body and
  // pointer so that they look like one shape.
  canvas.Pen.Style = psClear;
  canvas.Rectangle(Gap.Left, Gap.Top, Gap.Right, Gap.Bottom);
}

void TBalloonHintWindow::Paint() {
  const TBalloonShapes s = GetBalloonShapes();
  // Made anew for each painting; freed on every path out, exceptions included.
  auto Backdrop = std::make_unique<TBitmap>();
  auto Shadow = std::make_unique<TBitmap>();
  auto Mask = std::make_unique<TBitmap>();
  for (TBitmap* bitmap : {Backdrop.get(), Shadow.get(), Mask.get()}) bitmap->SetSize(Width(), Height());
  const TRect Full{0, 0, Width(), Height()};

  // The window never erases itself: this is what lay beneath it.
  Backdrop->Canvas().CopyRect(Full, Canvas(), Full);
  if (BalloonShadowDepth > 0) {
    Shadow->Canvas().Draw(0, 0, *Backdrop);
    Shadow->Canvas().Brush.SetBitmap(HalftoneBitmap);
    // DPa combines the bitmap with the pattern by AND: black pattern pixels turn black, white ones
    // keep the backdrop. The whole copy is dotted at this point.
    vcl::PatBlt(Shadow->Canvas().Handle(), 0, 0, Width(), Height(), vcl::DPa);
    Shadow->Canvas().Brush.SetBitmap(nullptr);

    Mask->Canvas().Brush.Color = clWhite;
    Mask->Canvas().FillRect(Full);
    // The mask is black where the balloon or its shifted copy lies and white elsewhere.
    DrawBalloonShape(Mask->Canvas(), s.Body, s.Gap, s.Pointer, 0, clBlack, clBlack);
    DrawBalloonShape(Mask->Canvas(), s.Body, s.Gap, s.Pointer, BalloonShadowDepth, clBlack, clBlack);

    // OR with the mask turns all outside the shapes white; the AND below then leaves the backdrop
    // unchanged there and brings in the dots inside.
    vcl::BitBlt(Shadow->Canvas().Handle(), 0, 0, Width(), Height(), Mask->Canvas().Handle(), 0, 0,
                vcl::SRCPAINT);
    vcl::BitBlt(Backdrop->Canvas().Handle(), 0, 0, Width(), Height(), Shadow->Canvas().Handle(), 0,
                0, vcl::SRCAND);
  }
  // Comes after the shadow and covers the dots under the balloon, so only the shifted part
  // sticking out remains.
  DrawBalloonShape(Backdrop->Canvas(), s.Body, s.Gap, s.Pointer, 0, Application->HintColor,
                   clWindowFrame);

  // The bitmap's canvas has its own font, so the window's is copied for the text.
  Backdrop->Canvas().Font = Canvas().Font;
  // A clear brush keeps the text from painting a background over the balloon.
  Backdrop->Canvas().Brush.Style = bsClear;
  TRect text = s.TextRect;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter.
  vcl::DrawText(Backdrop->Canvas().Handle(), Caption().c_str(), int(Caption().size()), &text,
                DT_WORDBREAK | DT_NOPREFIX);
  Canvas().Draw(0, 0, *Backdrop);
}
