#pragma once
// A pen, brush or font that a control owns. Read it as the value it holds
// (*Font, Pen->Color); change it through -> or by assigning a whole value
// (Shape1->Pen->Color = clRed, Font = other), and the control is marked for
// painting again once the statement is done, unless nothing changed. The
// value is a plain one: copying it out (canvas.Pen = *Pen) takes no link to
// the control with it.
#include <utility>

namespace vcl {

class TControl;

// `Owner` is TControl, which is only declared here; its Invalidate is
// looked up where a change is made.
template <class T, class Owner = TControl>
class OwnedGraphic {
  // What -> hands out: the value, until the statement ends.
  class Change {
   public:
    explicit Change(OwnedGraphic& graphic) : graphic_(graphic), before_(graphic.value_) {}
    ~Change() {
      if (!(graphic_.value_ == before_)) graphic_.owner_.Invalidate();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;
    T* operator->() { return &graphic_.value_; }

   private:
    OwnedGraphic& graphic_;
    const T before_;
  };

 public:
  explicit OwnedGraphic(Owner& owner, T value = {}) : owner_(owner), value_(std::move(value)) {}
  OwnedGraphic(const OwnedGraphic&) = delete;

  const T& operator*() const { return value_; }
  const T* operator->() const { return &value_; }
  Change operator->() { return Change(*this); }

  OwnedGraphic& operator=(const T& value) {
    if (value == value_) return *this;
    value_ = value;
    owner_.Invalidate();
    return *this;
  }
  OwnedGraphic& operator=(const OwnedGraphic& other) { return *this = other.value_; }

 private:
  Owner& owner_;
  T value_;
};

}  // namespace vcl
