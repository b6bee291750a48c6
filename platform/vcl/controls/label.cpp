#include "platform/vcl/controls/label.h"

#include "platform/rtl/short_string.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/graphics/pixel_buffer.h"
#include "platform/vcl/graphics/text_layout.h"

namespace vcl {

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 65, 17);
  Font.Color = clWindowText;
}

void TLabel::SetCaption(std::string caption) {
  caption_ = rtl::ShortString(caption);
  PrepareTextLibraries(caption_);
  AdjustBounds();
  Invalidate();
  AccessibleChanged(*this, a11y::Change::Name);
}

void TLabel::SetAutoSize(bool value) {
  auto_size_ = value;
  AdjustBounds();
}

unsigned TLabel::Format() const {
  unsigned format = DT_EXPANDTABS;
  if (WordWrap) format |= DT_WORDBREAK;
  if (!ShowAccelChar) format |= DT_NOPREFIX;
  if (Alignment == TAlignment::taCenter) format |= DT_CENTER;
  if (Alignment == TAlignment::taRightJustify) format |= DT_RIGHT;
  return format;
}

namespace {

// The extent of `text` in `font` laid out `width` wide (0: one line per paragraph).
TRect Measure(const TFont& font, const std::string& text, int width, unsigned format) {
  PixelBuffer none(0, 0, 0);
  TCanvas measure(none);
  measure.Font = font;
  TRect rect{0, 0, width, 0};
  measure.DrawText(text, rect, format | DT_CALCRECT);
  return rect;
}

}  // namespace

void TLabel::AdjustBounds() {
  if (!auto_size_) return;
  const TRect rect = Measure(Font, caption_.empty() ? " " : caption_, WordWrap ? Width() : 0, Format());
  SetBounds(Left(), Top(), rect.Width(), rect.Height());
}

std::function<void()> TLabel::FirstLayout() const {
  return [font = Font, text = caption_, width = Width(), format = Format()] {
    Measure(font, text, width, format);
  };
}

void TLabel::Paint(TCanvas& canvas) {
  TRect rect{0, 0, Width(), Height()};
  if (!Transparent) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color;
    canvas.FillRect(rect);
  }
  canvas.Font = Font;
  canvas.DrawText(caption_, rect, Format());
}


a11y::Description TLabel::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::Label;
  d.name = d.text = ReadableText(caption_, ShowAccelChar);
  return d;
}

}  // namespace vcl
