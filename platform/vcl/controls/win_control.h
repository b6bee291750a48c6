#pragma once
// TWinControl: a control that holds others. Its client area may lie inside
// a border; children stand at their bounds in the client area and are
// painted after it, in the order they were given this parent.
#include <vector>

#include "platform/vcl/controls/control.h"

namespace vcl {

class TWinControl : public TControl {
 public:
  using TControl::TControl;
  ~TWinControl() override;

  const std::vector<TControl*>& Controls() const { return controls_; }

  // Where the client area lies in the control's own coordinates.
  TRect ClientRect() const;
  // Paints the control and its visible children.
  void PaintTree(TCanvas& canvas);
  // The visible child at `point` (client coordinates), the deepest and
  // topmost one; `inside` is the point in that child's coordinates.
  TControl* ControlAt(TPoint point, TPoint& inside);
  // The visible controls that take the focus, in Tab order.
  void CollectFocusable(std::vector<TControl*>& into) const;

  // Its visible children.
  int AccessibleChildCount() override;
  a11y::Node* AccessibleChild(int index) override;

 protected:
  virtual int BorderThickness() const { return 0; }
  void BoundsChanged() override;

 private:
  friend class TControl;
  void Insert(TControl* control);
  void Remove(TControl* control);
  void AlignControls();
  std::vector<TControl*> InStackingOrder() const;

  std::vector<TControl*> controls_;
};

}  // namespace vcl
