/*
 * Keeps the list of child controls and derives layout, painting, hit testing and focus order from
 * it. Painting and hit testing share InStackingOrder, one reading it forwards and the other
 * backwards, so a click lands on what is seen on top. Child bounds are relative to the client
 * area, so both add or subtract ClientRect's corner.
 */
#include "platform/vcl/controls/win_control.h"

#include <algorithm>

namespace vcl {

// The loop ends only if SetParent takes each child out of controls_; working from the back avoids
// iterators that the removal would invalidate.
TWinControl::~TWinControl() {
  // Children owned elsewhere must not point back at a parent that is gone.
  while (!controls_.empty()) controls_.back()->SetParent(nullptr);
}

TRect TWinControl::ClientRect() const {
  const int b = BorderThickness();
  return {b, b, Width() - b, Height() - b};
}

void TWinControl::Insert(TControl* control) {
  controls_.push_back(control);
  if (control->Align() == TAlign::alClient) AlignControls();
}

void TWinControl::Remove(TControl* control) { std::erase(controls_, control); }

void TWinControl::BoundsChanged() { AlignControls(); }

void TWinControl::AlignControls() {
  // Only the size is used: children count from the client corner, so 0, 0 already lies inside the
  // border.
  const TRect client = ClientRect();
  for (TControl* control : controls_)
    if (control->Align() == TAlign::alClient)
      control->SetBounds(0, 0, client.Width(), client.Height());
}

// Controls with windows of their own lie above those without, whatever the
// order they were placed in.
std::vector<TControl*> TWinControl::InStackingOrder() const {
  std::vector<TControl*> order;
  // The first pass takes plain controls, the second windowed ones, each in insertion order: label
  // A, panel B, label C give A, C, B.
  for (int windowed = 0; windowed < 2; ++windowed)
    for (TControl* control : controls_)
      if ((dynamic_cast<TWinControl*>(control) != nullptr) == (windowed == 1))
        order.push_back(control);
  return order;
}

void TWinControl::PaintTree(TCanvas& canvas) {
  Paint(canvas);
  const TRect client = ClientRect();
  for (TControl* control : InStackingOrder()) {
    if (!control->Visible()) continue;
    // Children are clipped to the client area and to their own bounds.
    const TRect area = Offset(control->BoundsRect(), client.Left, client.Top);
    TRect clip = Intersect(Intersect(area, client), canvas.ClipRect());
    if (clip.IsEmpty()) continue;
    // The child's canvas starts at its full area's corner, not the clipped one, so a partly hidden
    // child still draws from its own 0, 0.
    const TRect device = canvas.ToBuffer(area);
    TCanvas child(canvas.Target(), {device.Left, device.Top}, canvas.ToBuffer(clip));
    if (auto* holder = dynamic_cast<TWinControl*>(control))
      holder->PaintTree(child);
    else
      control->Paint(child);
  }
}

TControl* TWinControl::ControlAt(TPoint point, TPoint& inside) {
  const TRect client = ClientRect();
  const std::vector<TControl*> order = InStackingOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    TControl* control = *it;
    const TRect area = control->BoundsRect();
    // With a border of 1 and a child at 10, a point at 15 becomes 4.
    const TPoint at{point.X - client.Left - area.Left, point.Y - client.Top - area.Top};
    if (!control->Visible() || at.X < 0 || at.Y < 0 || at.X >= area.Width() ||
        at.Y >= area.Height())
      continue;
    if (auto* holder = dynamic_cast<TWinControl*>(control))
      if (TControl* deeper = holder->ControlAt(at, inside)) return deeper;
    inside = at;
    return control;
  }
  return nullptr;
}

void TWinControl::CollectFocusable(std::vector<TControl*>& into) const {
  std::vector<TControl*> mine;
  for (TControl* control : controls_)
    if (control->Visible() && control->CanFocus()) mine.push_back(control);
  // The sort is stable, so controls with equal TabOrder keep their insertion order.
  std::ranges::stable_sort(mine, {}, &TControl::TabOrder);
  for (TControl* control : mine) into.push_back(control);
  // Nested controls follow all of this level's own, whatever their holder's TabOrder.
  for (TControl* control : controls_)
    if (auto* holder = dynamic_cast<TWinControl*>(control); holder && holder->Visible())
      holder->CollectFocusable(into);
}

}  // namespace vcl
