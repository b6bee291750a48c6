/*
 * Draws a rule two pixels thick as two filled strips, light and dark, and has its setters go
 * through TControl::Repaint, so that setting the same value again paints nothing.
 */
#include "platform/vcl/controls/bevel.h"

#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

TBevel::TBevel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape shape) { Repaint(shape_, shape); }

void TBevel::SetStyle(TBevelStyle style) { Repaint(style_, style); }

void TBevel::Paint(TCanvas& canvas) {
  // A lowered rule is a shadow line with a highlight line after it.
  const bool lowered = style_ == TBevelStyle::bsLowered;
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = lowered ? clBtnShadow : clBtnHighlight;
  const bool across = shape_ == TBevelShape::bsTopLine;
  // The strips lie side by side in the control's own coordinates: at the default 50 by 50, a top
  // line takes rows 0 and 1 over the full width, a left line columns 0 and 1 over the full height.
  // The rest of the bounds is not painted.
  canvas.FillRect(across ? TRect{0, 0, Width(), 1} : TRect{0, 0, 1, Height()});
  canvas.Brush.Color = lowered ? clBtnHighlight : clBtnShadow;
  canvas.FillRect(across ? TRect{0, 1, Width(), 2} : TRect{1, 0, 2, Height()});
}

a11y::Description TBevel::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::Separator;
  return d;
}

ClassInfo BevelClass() {
  using namespace setters;
  return ClassOf<TBevel>("TBevel", "TControl")
      .Creatable()
      .Property("Shape",
                Choice<TBevel, TBevelShape>({{"bsTopLine", TBevelShape::bsTopLine},
                                             {"bsLeftLine", TBevelShape::bsLeftLine}},
                                            [](TBevel& c, TBevelShape s) { c.SetShape(s); }))
      .Property("Style",
                Choice<TBevel, TBevelStyle>(
                    {{"bsLowered", TBevelStyle::bsLowered}, {"bsRaised", TBevelStyle::bsRaised}},
                    [](TBevel& c, TBevelStyle s) { c.SetStyle(s); }));
}

}  // namespace vcl
