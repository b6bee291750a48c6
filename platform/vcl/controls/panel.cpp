/*
 * Draws a panel by working one rectangle inward: each framing step shrinks the rectangle it is
 * given, the next step draws inside what remains, and the face fills the rest. The border style
 * also feeds BorderThickness, from which ClientRect takes the area for child controls, so painting
 * and child layout agree on where the border ends. PanelClass ties the stored property names to
 * the fields and to SetBorderStyle.
 */
#include "platform/vcl/controls/panel.h"

#include "platform/vcl/streaming/property_setters.h"

namespace vcl {
namespace {

// Swapping the two colours is all that tells raised from lowered. With bvNone the rectangle stays
// as it was, so a missing bevel takes no room.
void Bevel(TCanvas& canvas, TRect& rect, TPanelBevel bevel, int width) {
  if (bevel == TPanelBevel::bvNone) return;
  const bool raised = bevel == TPanelBevel::bvRaised;
  Frame3D(canvas, rect, raised ? clBtnHighlight : clBtnShadow,
          raised ? clBtnShadow : clBtnHighlight, width);
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetBorderStyle(TBorderStyle style) {
  if (style == border_style_) return;
  border_style_ = style;
  // The bounds stay the same but the client area changes, so client-aligned children need a new
  // size: at 185 by 41 a single border leaves them 183 by 39.
  BoundsChanged();
  Invalidate();
}

int TPanel::BorderThickness() const { return border_style_ == TBorderStyle::bsSingle ? 1 : 0; }

void TPanel::Paint(TCanvas& canvas) {
  TRect rect{0, 0, Width(), Height()};
  if (border_style_ == TBorderStyle::bsSingle) {
    canvas.Brush.Style = bsClear;
    canvas.Pen = {.Color = clWindowFrame, .Width = 1};
    canvas.Rectangle(rect.Left, rect.Top, rect.Right, rect.Bottom);
    rect = ClientRect();
  }
  Bevel(canvas, rect, BevelOuter, BevelWidth);
  // With the panel's own colour on both sides this frame shows as a flat band.
  Frame3D(canvas, rect, Color(), Color(), BorderWidth);
  Bevel(canvas, rect, BevelInner, BevelWidth);
  // The border step leaves the brush clear, which would keep the face from being filled.
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect(rect);
}

a11y::Description TPanel::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::Panel;
  return d;
}

ClassInfo PanelClass() {
  using namespace setters;
  const std::initializer_list<std::pair<const char*, TPanelBevel>> bevels = {
      {"bvNone", TPanelBevel::bvNone},
      {"bvLowered", TPanelBevel::bvLowered},
      {"bvRaised", TPanelBevel::bvRaised}};
  return ClassOf<TPanel>("TPanel", "TControl")
      .Creatable()
      .Property("BevelInner", Choice<TPanel, TPanelBevel>(
                                  bevels, [](TPanel& c, TPanelBevel b) { c.BevelInner = b; }))
      .Property("BevelOuter", Choice<TPanel, TPanelBevel>(
                                  bevels, [](TPanel& c, TPanelBevel b) { c.BevelOuter = b; }))
      .Property("BevelWidth", Number<TPanel>([](TPanel& c, long long n) { c.BevelWidth = int(n); }))
      .Property("BorderWidth",
                Number<TPanel>([](TPanel& c, long long n) { c.BorderWidth = int(n); }))
      .Property("BorderStyle",
                Choice<TPanel, TBorderStyle>(
                    {{"bsNone", TBorderStyle::bsNone}, {"bsSingle", TBorderStyle::bsSingle}},
                    [](TPanel& c, TBorderStyle s) { c.SetBorderStyle(s); }));
}

}  // namespace vcl
