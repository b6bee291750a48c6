/*
 * A check box whose changes of state, whether from a click, the Space key, a form description or
 * program code, meet in SetChecked. That stores the value and marks the window for painting, then
 * tells assistive technology, and runs the handler last. Painting derives the whole picture from
 * the stored state, caption and focus.
 */
#include "platform/vcl/controls/check_box.h"

#include "platform/vcl/accessibility.h"
#include "platform/vcl/streaming/property_setters.h"
#include "platform/vcl/text/text_layout.h"

namespace vcl {
namespace {

constexpr int kBox = 13;
constexpr int kCaptionLeft = kBox + 4;

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 97, 17); }

// Repaint refuses an unchanged value, which also ends the recursion when a handler sets the same
// state again. OnClick comes last so that the handler already reads the new state from Checked().
void TCheckBox::SetChecked(bool checked) {
  if (!Repaint(checked_, checked)) return;
  AccessibleChanged(*this, a11y::Change::States);
  if (OnClick) OnClick(this);
}

void TCheckBox::SetCaption(const std::string& caption) {
  if (Repaint(caption_, caption)) AccessibleChanged(*this, a11y::Change::Name);
}

void TCheckBox::Click() { SetChecked(!checked_); }

void TCheckBox::KeyPress(char& key) {
  if (key == ' ') Click();
}

void TCheckBox::Paint(TCanvas& canvas) {
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect({0, 0, Width(), Height()});

  // Centred vertically: at the default height of 17 the box starts at (17 - 13) / 2 = 2 and ends
  // at 15.
  TRect box{0, (Height() - kBox) / 2, kBox, (Height() - kBox) / 2 + kBox};
  Frame3D(canvas, box, clBtnShadow, clBtnHighlight, 1);
  Frame3D(canvas, box, clBlack, clBtnFace, 1);
  canvas.Brush.Color = clWindow;
  canvas.FillRect(box);
  if (checked_) {  // a tick, three pixels thick
    canvas.Pen = {.Color = clWindowText, .Width = 1};
    // Both strokes run at 45 degrees, so three copies, each one pixel lower, join into a solid
    // tick.
    for (int thick = 0; thick < 3; ++thick) {
      const TPoint tick[] = {{box.Left + 1, box.Top + 3 + thick},
                             {box.Left + 3, box.Top + 5 + thick},
                             {box.Left + 8, box.Top + thick}};
      canvas.Polyline(tick);
    }
  }

  canvas.Font = *Font;
  TRect text{kCaptionLeft, 0, Width(), Height()};
  canvas.DrawText(caption_, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (Focused()) {
    // DT_CALCRECT only measures, so the mark fits the caption's text and not the full width.
    TRect extent{kCaptionLeft, 0, Width(), Height()};
    canvas.DrawText(caption_, extent, DT_SINGLELINE | DT_CALCRECT);
    const int top = (Height() - extent.Height()) / 2;
    FocusRect(canvas, {kCaptionLeft - 1, top - 1, extent.Right + 1, top + extent.Height() + 1});
  }
}


a11y::Description TCheckBox::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::CheckBox;
  d.name = ReadableText(caption_, true);
  d.states |= a11y::kCheckable;
  d.clickable = true;
  if (checked_) d.states |= a11y::kChecked;
  return d;
}

ClassInfo CheckBoxClass() {
  using namespace setters;
  return ClassOf<TCheckBox>("TCheckBox", "TControl")
      .Creatable()
      .Property("Caption",
                Text<TCheckBox>([](TCheckBox& c, const std::string& s) { c.SetCaption(s); }))
      .Property("Checked", Bool<TCheckBox>([](TCheckBox& c, bool b) { c.SetChecked(b); }))
      .Property("OnClick", Handler(&TCheckBox::OnClick));
}

}  // namespace vcl
