#pragma once
// TControl: something visible inside a window, at its bounds in its
// parent's client area. Controls have no windows of their own: the form
// paints them, in creation order, into its one off-screen buffer.
#include <string>

#include "platform/a11y/accessible.h"
#include "platform/vcl/component.h"
#include "platform/vcl/controls/owned_graphic.h"
#include "platform/vcl/events.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/color.h"
#include "platform/vcl/graphics/font.h"
#include "platform/vcl/graphics/geometry.h"

namespace vcl {

struct ClassInfo;

class TWinControl;
class TForm;

enum class TAlign { alNone, alClient };

class TControl : public TComponent, public a11y::Node {
 public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  TWinControl* Parent() const { return parent_; }
  void SetParent(TWinControl* parent);
  TForm* ParentForm();
  // This control, or one inside it.
  bool IsWithin(const TControl* outer) const;

  int Left() const { return bounds_.Left; }
  int Top() const { return bounds_.Top; }
  int Width() const { return bounds_.Width(); }
  int Height() const { return bounds_.Height(); }
  TRect BoundsRect() const { return bounds_; }
  void SetBounds(int left, int top, int width, int height);
  void SetLeft(int v) { SetBounds(v, Top(), Width(), Height()); }
  void SetTop(int v) { SetBounds(Left(), v, Width(), Height()); }
  void SetWidth(int v) { SetBounds(Left(), Top(), v, Height()); }
  void SetHeight(int v) { SetBounds(Left(), Top(), Width(), v); }
  TAlign Align() const { return align_; }
  void SetAlign(TAlign align);

  bool Visible() const { return visible_; }
  void SetVisible(bool visible);

  // Setters mark the window for painting again, unless nothing changed.
  TColor Color() const { return color_; }
  void SetColor(TColor color);
  OwnedGraphic<TFont> Font{*this};
  // A control that keeps its parent's font takes it when it is placed.
  bool ParentFont = true;
  std::string Hint;
  bool ShowHint = false;
  bool ParentShowHint = true;
  int Tag = 0;

  // Marks the window for painting again.
  void Invalidate();
  // Draws the control on `canvas`, whose (0, 0) is its top-left corner.
  virtual void Paint(TCanvas& canvas) { (void)canvas; }

  // Input, as the form hands it on. Coordinates are the control's own.
  virtual void MouseDown(int button, TShiftState shift, TPoint at);
  virtual void MouseUp(int button, TShiftState shift, TPoint at);
  // A left button press and release on the control.
  virtual void Click() {}
  // Controls that take the keyboard focus; TabOrder ranks them for Tab.
  virtual bool CanFocus() const { return false; }
  // Whether a mouse press on it takes the focus too.
  virtual bool FocusedByMouse() const { return CanFocus(); }
  int TabOrder = 0;
  virtual void KeyDown(Word& key, TShiftState shift) { (void)key, (void)shift; }
  virtual void KeyPress(char& key) { (void)key; }
  // The focus arrives (by the keyboard, or by the mouse) or leaves.
  virtual void DoEnter(bool by_keyboard) { (void)by_keyboard; }
  virtual void DoExit() {}
  bool Focused();

  // What the control is to assistive technology; each class says it once.
  a11y::Description Describe() override;
  a11y::Node* AccessibleParent() override;
  int AccessibleChildCount() override { return 0; }
  a11y::Node* AccessibleChild(int) override { return nullptr; }
  bool AccessibleFocus() override;
  bool AccessibleClick() override;

 protected:
  virtual void BoundsChanged() {}

  // A property's setter: stores the value and marks the control for painting;
  // false, and nothing done, when the value is what it was.
  template <class V>
  bool Repaint(V& field, const V& value) {
    if (value == field) return false;
    field = value;
    Invalidate();
    return true;
  }

 private:
  TWinControl* parent_ = nullptr;
  TRect bounds_;
  TAlign align_ = TAlign::alNone;
  bool visible_ = true;
  TColor color_ = clBtnFace;
};

// The stored properties every control has, for form descriptions.
ClassInfo ControlClass();

}  // namespace vcl
