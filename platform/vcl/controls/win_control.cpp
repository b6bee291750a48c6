#include "platform/vcl/controls/win_control.h"

#include <algorithm>

namespace vcl {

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
  const TRect client = ClientRect();
  for (TControl* control : controls_)
    if (control->Align() == TAlign::alClient)
      control->SetBounds(0, 0, client.Width(), client.Height());
}

void TWinControl::PaintTree(TCanvas& canvas) {
  Paint(canvas);
  const TRect client = ClientRect();
  for (TControl* control : controls_) {
    if (!control->Visible()) continue;
    // Children are clipped to the client area and to their own bounds.
    const TRect area = Offset(control->BoundsRect(), client.Left, client.Top);
    TRect clip = Intersect(Intersect(area, client), canvas.ClipRect());
    if (clip.IsEmpty()) continue;
    const TRect device = canvas.ToDevice(area);
    TCanvas child(canvas.Target(), {device.Left, device.Top}, canvas.ToDevice(clip));
    if (auto* holder = dynamic_cast<TWinControl*>(control))
      holder->PaintTree(child);
    else
      control->Paint(child);
  }
}

TControl* TWinControl::ControlAt(TPoint point) {
  const TRect client = ClientRect();
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
    TControl* control = *it;
    const TRect area = control->BoundsRect();
    const TPoint inside{point.X - client.Left - area.Left, point.Y - client.Top - area.Top};
    if (!control->Visible() || inside.X < 0 || inside.Y < 0 || inside.X >= area.Width() ||
        inside.Y >= area.Height())
      continue;
    if (auto* holder = dynamic_cast<TWinControl*>(control))
      if (TControl* deeper = holder->ControlAt(inside)) return deeper;
    return control;
  }
  return nullptr;
}

}  // namespace vcl
