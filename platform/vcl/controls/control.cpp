/*
 * Keeps a control's place in its window: its parent, its bounds, and the conditions under which
 * clicks and focus reach it. Changes climb the parent chain to the top-level window, which is
 * marked for painting; nothing is drawn here. SetParent does both the linking and the unlinking,
 * and the destructor uses it too, so that parent and form let go of a control before it is gone.
 * ControlClass connects the property names in form descriptions to the setters and fields that
 * code uses.
 */
#include "platform/vcl/controls/control.h"

#include "platform/vcl/accessibility.h"
#include "platform/vcl/controls/win_control.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

TControl::TControl(TComponent* owner) : TComponent(owner) {}

TControl::~TControl() {
  // Reported first, while the control still has its parent. SetParent(nullptr) then needs that
  // link to reach the form and the parent's list.
  AccessibleChanged(*this, a11y::Change::Gone);
  SetParent(nullptr);
  if (Application) Application->ForgetControl(this);
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    // Invalidate and ParentForm both climb through parent_, so they must run before the link is
    // replaced below; afterwards they would reach the new window or none.
    Invalidate();
    // The form keeps no focus or capture on a control that leaves it.
    if (TForm* form = ParentForm()) form->ForgetControl(this);
    parent_->Remove(this);
  }
  parent_ = parent;
  if (parent_) {
    if (ParentFont) Font = parent_->Font;
    parent_->Insert(this);
    Invalidate();
  }
}

bool TControl::IsWithin(const TControl* outer) const {
  for (const TControl* c = this; c; c = c->parent_)
    if (c == outer) return true;
  return false;
}

// Gives nullptr when the topmost control is not a form, as for a control that has not been placed
// yet, so callers test the result.
TForm* TControl::ParentForm() {
  TControl* control = this;
  while (control->parent_) control = control->parent_;
  return dynamic_cast<TForm*>(control);
}

void TControl::SetBounds(int left, int top, int width, int height) {
  const TRect bounds{left, top, left + width, top + height};
  // Equal bounds end here, so a BoundsChanged that sets the same bounds again does not recurse
  // without end.
  if (bounds == bounds_) return;
  Invalidate();
  bounds_ = bounds;
  // Runs with the new bounds already stored, so an override reads the new size from Width() and
  // Height().
  BoundsChanged();
  Invalidate();
}

void TControl::SetColor(TColor color) { Repaint(color_, color); }

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  // Only the parent can work out the new layout. Without one, the value is just kept.
  if (parent_) parent_->AlignControls();
}

void TControl::SetVisible(bool visible) {
  // The change is reported on the parent, since it is the parent's set of children that differs. A
  // control without a parent is only marked.
  if (Repaint(visible_, visible) && parent_)
    AccessibleChanged(*parent_, a11y::Change::Children);
}

void TControl::MouseDown(int, TShiftState, TPoint) {}

void TControl::MouseUp(int button, TShiftState, TPoint at) {
  // The release must fall inside the control, so a press that is dragged off does not click. With
  // a width of 50, X counts from 0 to 49.
  if (button == 1 && at.X >= 0 && at.Y >= 0 && at.X < Width() && at.Y < Height()) Click();
}

a11y::Description TControl::Describe() { return DescribeControl(*this); }

a11y::Node* TControl::AccessibleParent() {
  if (parent_) return parent_;
  return AccessibleApplication();
}

bool TControl::AccessibleFocus() {
  TForm* form = ParentForm();
  // Refuses, and returns false, for a control that takes no focus, one outside a form, or one
  // whose form is disabled.
  if (!CanFocus() || !form || !form->Enabled()) return false;
  form->FocusControl(this, true);
  return true;
}

bool TControl::AccessibleClick() {
  TForm* form = ParentForm();
  // Describe() is virtual, so each class decides here whether it can be clicked: a TImage, for
  // one, only while it has an OnClick.
  if (!Describe().clickable || !form || !form->Enabled()) return false;
  Click();
  return true;
}

bool TControl::Focused() {
  TForm* form = ParentForm();
  return form && form->ActiveControl() == this;
}

// Finds the window by climbing to the topmost control. If that is no window, nothing happens,
// which lets constructors and setters run before the control has a parent.
void TControl::Invalidate() {
  TControl* control = this;
  while (control->parent_) control = control->parent_;
  if (auto* window = dynamic_cast<TTopLevelWindow*>(control)) window->InvalidateWindow();
}

namespace {

// A font written in a description is the control's own.
OwnedGraphic<TFont>& OwnFont(TControl& c) {
  // Without this, SetParent would replace the font with the parent's when the control is placed
  // later.
  c.ParentFont = false;
  return c.Font;
}

}  // namespace

ClassInfo ControlClass() {
  using namespace setters;
  return ClassOf<TControl>("TControl")
      .Property("Left", Number<TControl>([](TControl& c, long long n) { c.SetLeft(int(n)); }))
      .Property("Top", Number<TControl>([](TControl& c, long long n) { c.SetTop(int(n)); }))
      .Property("Width", Number<TControl>([](TControl& c, long long n) { c.SetWidth(int(n)); }))
      .Property("Height", Number<TControl>([](TControl& c, long long n) { c.SetHeight(int(n)); }))
      .Property("Visible", Bool<TControl>([](TControl& c, bool b) { c.SetVisible(b); }))
      .Property("Hint", Text<TControl>([](TControl& c, const std::string& s) { c.Hint = s; }))
      .Property("ShowHint", Bool<TControl>([](TControl& c, bool b) {
                  // A value of its own stops the control from following its parent, unless a
                  // ParentShowHint set later turns that on again.
                  c.ShowHint = b, c.ParentShowHint = false;
                }))
      .Property("ParentShowHint", Bool<TControl>([](TControl& c, bool b) { c.ParentShowHint = b; }))
      .Property("Tag", Number<TControl>([](TControl& c, long long n) { c.Tag = int(n); }))
      .Property("TabOrder", Number<TControl>([](TControl& c, long long n) { c.TabOrder = int(n); }))
      .Property("Color", Colour<TControl>([](TControl& c, TColor k) { c.SetColor(k); }))
      .Property("Align", Choice<TControl, TAlign>(
                             {{"alNone", TAlign::alNone}, {"alClient", TAlign::alClient}},
                             [](TControl& c, TAlign a) { c.SetAlign(a); }))
      .Property("Font.Name",
                Text<TControl>([](TControl& c, const std::string& s) { OwnFont(c)->Name = s; }))
      .Property("Font.Height",
                Number<TControl>([](TControl& c, long long n) { OwnFont(c)->Height = int(n); }))
      .Property("Font.Color",
                Colour<TControl>([](TControl& c, TColor k) { OwnFont(c)->Color = k; }))
      .Property("Font.Style",
                Flags<TControl>(
                    {{"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}},
                    [](TControl& c, unsigned s) { OwnFont(c)->Style = s; }));
}

}  // namespace vcl
