#pragma once
// TCheckBox: a box with two states and a caption. Changing the state, from
// code or by the user (a click, or Space while focused), runs OnClick after
// the change; setting the state it already has runs nothing.
#include <string>

#include "platform/vcl/controls/win_control.h"

namespace vcl {

struct ClassInfo;

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);
  bool Checked() const { return checked_; }
  void SetChecked(bool checked);
  TNotifyEvent OnClick;

  bool CanFocus() const override { return true; }
  void Click() override;
  void KeyPress(char& key) override;
  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;

 private:
  std::string caption_;
  bool checked_ = false;
};

// How form descriptions make a TCheckBox and set its stored properties.
ClassInfo CheckBoxClass();

}  // namespace vcl
