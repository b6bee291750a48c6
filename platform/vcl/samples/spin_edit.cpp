/*
 * Edits a whole number as text, typed in or stepped by keys and two arrow buttons. The text is the
 * value's only store: Number parses it on demand, and Value falls back to MinValue when it cannot
 * be read. Edits and steps end in SetText, which moves the caret, repaints and notifies. Typing is
 * not held to the range, so a half-typed number can stand; SetValue clamps at once, and DoExit
 * clamps what was typed. caret_ and anchor_ are offsets into text_ that bound the selection, equal
 * when there is none.
 */
#include "platform/vcl/samples/spin_edit.h"

#include <algorithm>
#include <charconv>

#include "platform/vcl/accessibility.h"
#include "platform/vcl/application.h"
#include "platform/vcl/streaming/property_setters.h"
#include "platform/vcl/text/text_layout.h"
#include "platform/win/intl.h"

namespace vcl {
namespace {

// Control characters other than Enter pass, so backspace reaches KeyPress. Without the cast, bytes
// from 128 up would be negative where char is signed, and would pass too.
bool IsValidChar(char key) {
  return (key >= '0' && key <= '9') || key == '+' || key == '-' ||
         key == win::DecimalSeparator() ||
         (static_cast<unsigned char>(key) < 32 && key != '\r');
}

}  // namespace

TSpinEdit::TSpinEdit(TComponent* owner) : TWinControl(owner) {
  SetBounds(0, 0, 121, 26);
  SetColor(clWindow);
  SetText("0");
}

// from_chars takes a minus but no plus, hence the strip. The whole text must be used up: "+12"
// gives 12, while "12-" stops at the minus and, like a number beyond 32 bits, gives nullopt.
std::optional<std::int32_t> TSpinEdit::Number() const {
  std::string_view digits = text_;
  if (digits.starts_with('+')) digits.remove_prefix(1);
  std::int32_t value = 0;
  const char* end = digits.data() + digits.size();
  const auto [at, error] = std::from_chars(digits.data(), end, value);
  if (error != std::errc{} || at != end || digits.empty()) return std::nullopt;
  return value;
}

std::int32_t TSpinEdit::Value() const { return Number().value_or(MinValue); }

std::int32_t TSpinEdit::Clamped(std::int32_t value) const {
  if (MaxValue == MinValue) return value;  // no range set
  // std::clamp needs its bounds in order, and MinValue may be the larger: 5 and 1 still mean 1 to
  // 5.
  return std::clamp(value, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
}

void TSpinEdit::SetValue(std::int32_t value) { SetText(std::to_string(Clamped(value))); }

void TSpinEdit::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = anchor_ = text_.size();
  Invalidate();
  AccessibleChanged(*this, a11y::Change::Text);
  // A text that reads as no number (emptied) is no new value.
  if (Number()) AccessibleChanged(*this, a11y::Change::Value);
  if (OnChange) OnChange(this);
}

void TSpinEdit::Step(std::int32_t by) {
  // Added in 64 bits, since 2147483647 + 1 would overflow 32; SetValue then applies the range.
  const std::int64_t next = std::int64_t(Value()) + by;
  SetValue(std::int32_t(std::clamp<std::int64_t>(next, INT32_MIN, INT32_MAX)));
}

void TSpinEdit::ReplaceSelection(std::string_view with) {
  const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  std::string text = text_;
  text.replace(from, to - from, with);
  // Worked out before SetText, which puts the caret at the end. With "23" selected in "1234",
  // typing 9 gives "194" and caret 1 + 1 = 2.
  const std::size_t caret = from + with.size();
  SetText(std::move(text));
  // A handler may have rewritten the text; the caret then stays at its end.
  if (caret <= text_.size()) caret_ = anchor_ = caret;
}

void TSpinEdit::KeyDown(Word& key, TShiftState) {
  const std::size_t end = text_.size();
  switch (key) {
    case vk::kUp:
      Step(Increment);
      break;
    case vk::kDown:
      Step(-Increment);
      break;
    case vk::kLeft:
      caret_ = anchor_ = caret_ > 0 ? caret_ - 1 : 0;
      break;
    case vk::kRight:
      caret_ = anchor_ = std::min(caret_ + 1, end);
      break;
    case vk::kHome:
      caret_ = anchor_ = 0;
      break;
    case vk::kEnd:
      caret_ = anchor_ = end;
      break;
    case vk::kDelete:
      // With nothing selected, the character after the caret is selected first, so one replacement
      // serves both cases.
      if (caret_ == anchor_ && caret_ < end) ++anchor_;
      ReplaceSelection("");
      break;
    default:
      return;
  }
  Invalidate();
  AccessibleChanged(*this, a11y::Change::Text);  // the caret moved
}

void TSpinEdit::KeyPress(char& key) {
  if (!IsValidChar(key)) {
    key = 0;
    Application->Display().Beep();
    return;
  }
  if (key == '\b') {
    if (caret_ == anchor_ && caret_ > 0) --anchor_;
    ReplaceSelection("");
  } else if (static_cast<unsigned char>(key) >= 32) {
    ReplaceSelection(std::string_view(&key, 1));
  }
}

void TSpinEdit::MouseDown(int button, TShiftState, TPoint at) {
  if (button != 1) return;
  const TRect buttons = ButtonArea();
  if (at.X >= buttons.Left) {
    // At a height of 26 the buttons span 2 to 24, so a press above 13 steps up.
    Step(at.Y < (buttons.Top + buttons.Bottom) / 2 ? Increment : -Increment);
  } else {
    caret_ = anchor_ = text_.size();
    Invalidate();
  }
}

void TSpinEdit::DoEnter(bool by_keyboard) {
  // Tabbing into the field selects its text, so typing replaces it.
  anchor_ = by_keyboard ? 0 : text_.size();
  caret_ = text_.size();
}

void TSpinEdit::DoExit() {
  // With a range of 0 to 10, a typed 25 becomes 10 here. An unreadable text stays as it is,
  // because its Value is MinValue, which lies within the range.
  if (Clamped(Value()) != Value()) SetValue(Value());
  anchor_ = caret_;
}

TRect TSpinEdit::ButtonArea() const {
  // Halved first so that both buttons are equally high; an odd row is left below them.
  const int half = (Height() - 4) / 2;
  return {Width() - 2 - kButtonWidth, 2, Width() - 2, 2 + 2 * half};
}

void TSpinEdit::PaintButtons(TCanvas& canvas) const {
  const TRect area = ButtonArea();
  const int half = (area.Bottom - area.Top) / 2;
  for (int i = 0; i < 2; ++i) {
    TRect button{area.Left, area.Top + i * half, area.Right, area.Top + (i + 1) * half};
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(button);
    Frame3D(canvas, button, clBtnHighlight, clBtnShadow, 1);
    // A small black arrow, pointing up on the upper button, down on the lower.
    const int cx = (button.Left + button.Right) / 2, cy = (button.Top + button.Bottom) / 2;
    canvas.Pen = {.Color = clBlack, .Width = 1};
    for (int row = 0; row < 3; ++row) {
      // The rows are 1, 3 and 5 pixels wide, counted from the tip; the + 1 below is there because
      // LineTo leaves out its end point.
      const int y = i == 0 ? cy - 1 + row : cy + 1 - row;
      canvas.MoveTo(cx - row, y);
      canvas.LineTo(cx + row + 1, y);
    }
  }
}

void TSpinEdit::Paint(TCanvas& canvas) {
  TRect field{0, 0, Width(), Height()};
  Frame3D(canvas, field, clBtnShadow, clBtnHighlight, 1);
  Frame3D(canvas, field, clBlack, clBtnFace, 1);
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect(field);
  PaintButtons(canvas);

  canvas.Font = *Font;
  const TRect box{field.Left + 2, field.Top, ButtonArea().Left - 1, field.Bottom};
  TRect text = box;
  const bool focused = Focused();
  const std::size_t from = std::min(caret_, anchor_), to = std::max(caret_, anchor_);
  const int selection_left = box.Left + canvas.TextWidth(std::string_view(text_).substr(0, from));
  const int selection_right = box.Left + canvas.TextWidth(std::string_view(text_).substr(0, to));
  canvas.DrawText(text_, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  if (!focused) return;
  const int line = canvas.TextHeight(text_);
  const int top = (Height() - line) / 2;
  if (from != to) {  // the selection shows inverted
    // The fill covers text already drawn, so the selected part is drawn again on top in its own
    // colour.
    canvas.Brush.Color = clHighlight;
    TRect selected{selection_left, top, selection_right, top + line};
    canvas.FillRect(selected);
    canvas.Font.Color = clHighlightText;
    TRect part{selection_left, box.Top, box.Right, box.Bottom};
    canvas.DrawText(std::string_view(text_).substr(from, to - from), part,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  } else {
    const int x = box.Left + canvas.TextWidth(std::string_view(text_).substr(0, caret_));
    canvas.Brush.Color = clWindowText;
    canvas.FillRect({x, top, x + 1, top + line});
  }
}


a11y::Description TSpinEdit::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::SpinButton;
  d.text = text_;
  d.caret = int(caret_);
  d.states |= a11y::kEditable;
  d.value = Value();
  d.minimum = MinValue;
  d.maximum = MaxValue;
  return d;
}

// Value is clamped to the bounds set so far; a bound set later does not clamp it again.
ClassInfo SpinEditClass() {
  using namespace setters;
  return ClassOf<TSpinEdit>("TSpinEdit", "TControl")
      .Creatable()
      .Property("MinValue",
                Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.MinValue = std::int32_t(n); }))
      .Property("MaxValue",
                Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.MaxValue = std::int32_t(n); }))
      .Property("Increment",
                Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.Increment = std::int32_t(n); }))
      .Property("Value",
                Number<TSpinEdit>([](TSpinEdit& c, long long n) { c.SetValue(std::int32_t(n)); }))
      .Property("OnChange", Handler(&TSpinEdit::OnChange));
}

}  // namespace vcl
