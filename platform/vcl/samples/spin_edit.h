#pragma once
// TSpinEdit: a number field with up and down buttons. Its Value is its text
// read as a whole number (MinValue when the text is none); writing Value
// clamps it into MinValue..MaxValue. Typing takes digits, signs, the decimal
// separator and control keys other than Enter, and refuses anything else with
// a beep. Leaving the field clamps a number outside the range. OnChange runs
// at every change of the text, however it came.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/vcl/controls/win_control.h"

namespace vcl {

struct ClassInfo;

class TSpinEdit : public TWinControl {
 public:
  explicit TSpinEdit(TComponent* owner);

  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 100;
  std::int32_t Increment = 1;
  std::int32_t Value() const;
  void SetValue(std::int32_t value);
  const std::string& Text() const { return text_; }
  void SetText(std::string text);
  TNotifyEvent OnChange;

  bool CanFocus() const override { return true; }
  void KeyDown(Word& key, TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(int button, TShiftState shift, TPoint at) override;
  void DoEnter(bool by_keyboard) override;
  void DoExit() override;
  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;

 private:
  static constexpr int kButtonWidth = 15;

  // The up and down buttons together, as drawn and as clicked.
  TRect ButtonArea() const;
  std::int32_t Clamped(std::int32_t value) const;
  // The text as a number; none when it reads as none.
  std::optional<std::int32_t> Number() const;
  void Step(std::int32_t by);
  void ReplaceSelection(std::string_view with);
  void PaintButtons(TCanvas& canvas) const;

  std::string text_;
  std::size_t caret_ = 0;       // byte offset; the text is ASCII
  std::size_t anchor_ = 0;      // the other end of the selection
};

// How form descriptions make a TSpinEdit and set its stored properties.
ClassInfo SpinEditClass();

}  // namespace vcl
