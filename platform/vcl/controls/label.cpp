/*
 * A text label that can fit its size to its caption. Changes to the caption or the layout go
 * through setters that compare first, then store, mark for painting and call AdjustBounds.
 * Measuring and painting take their flags from the same Format(), which keeps the fitted size in
 * step with what is drawn; a new layout option belongs there and not in Paint alone.
 */
#include "platform/vcl/controls/label.h"

#include <algorithm>

#include "platform/rtl/short_string.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/graphics/pixel_buffer.h"
#include "platform/vcl/streaming/property_setters.h"
#include "platform/vcl/text/text_layout.h"

namespace vcl {

TLabel::TLabel(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 65, 17);
  Font->Color = clWindowText;
}

void TLabel::SetCaption(std::string caption) {
  // Cut before the comparison: a caption of 300 characters set twice would otherwise differ from
  // the stored 255 each time and be laid out again.
  caption = rtl::ShortString(caption);
  if (caption == caption_) return;
  caption_ = std::move(caption);
  PrepareTextLibraries(caption_);
  AdjustBounds();
  // Needed besides AdjustBounds, which does nothing while auto-sizing is off.
  Invalidate();
  AccessibleChanged(*this, a11y::Change::Name);
}

void TLabel::SetAutoSize(bool value) {
  if (value == auto_size_) return;
  auto_size_ = value;
  AdjustBounds();
}

template <class V>
bool TLabel::Restyle(V& field, V value) {
  if (!Repaint(field, value)) return false;
  AdjustBounds();
  return true;
}

void TLabel::SetWordWrap(bool value) { Restyle(word_wrap_, value); }
void TLabel::SetTransparent(bool value) { Restyle(transparent_, value); }
void TLabel::SetAlignment(TAlignment value) { Restyle(alignment_, value); }

void TLabel::SetShowAccelChar(bool value) {
  // The spoken name depends on this flag too, since Describe passes it to ReadableText.
  if (Restyle(show_accel_char_, value)) AccessibleChanged(*this, a11y::Change::Name);
}

// Left alignment needs no flag, as DT_LEFT is zero. A centred, wrapping label with accelerators
// gives DT_EXPANDTABS, DT_WORDBREAK and DT_CENTER.
unsigned TLabel::Format() const {
  unsigned format = DT_EXPANDTABS;
  if (word_wrap_) format |= DT_WORDBREAK;
  if (!show_accel_char_) format |= DT_NOPREFIX;
  if (alignment_ == TAlignment::taCenter) format |= DT_CENTER;
  if (alignment_ == TAlignment::taRightJustify) format |= DT_RIGHT;
  return format;
}

namespace {

// The extent of `text` in `font` laid out `width` wide (0: one line per paragraph).
TRect Measure(const TFont& font, const std::string& text, int width, unsigned format) {
  // Nothing is drawn while measuring, so a buffer without pixels is enough to carry the font.
  PixelBuffer none(0, 0, 0);
  TCanvas measure(none);
  measure.Font = font;
  TRect rect{0, 0, width, 0};
  measure.DrawText(text, rect, format | DT_CALCRECT);
  return rect;
}

}  // namespace

// An empty caption is measured as one space, so the label keeps the height of a line. With word
// wrap the present width is the limit the lines are broken at; without it, 0 lets them run to
// their full length.
void TLabel::AdjustBounds() {
  if (!auto_size_) return;
  const TRect rect =
      Measure(*Font, caption_.empty() ? " " : caption_, word_wrap_ ? Width() : 0, Format());
  SetBounds(Left(), Top(), rect.Width(), rect.Height());
}

int TLabel::TextHeight(const std::string& text) const {
  return Measure(*Font, text, word_wrap_ ? Width() : 0, Format()).Height();
}

std::function<void()> TLabel::FirstLayout() const {
  // Everything is captured by value, so the other thread reads no member of the label, which may
  // change meanwhile. The width is passed even without word wrap, because Paint lays out in the
  // full bounds too. The measured size is dropped; the run matters for what it loads.
  return [font = TFont(*Font), text = caption_, width = Width(), format = Format()] {
    Measure(font, text, width, format);
  };
}

void TLabel::Paint(TCanvas& canvas) {
  TRect rect{0, 0, Width(), Height()};
  if (!transparent_) {
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(rect);
  }
  canvas.Font = *Font;
  canvas.DrawText(caption_, rect, Format());
}


// FocusControl is compared with the parent's children by address and not followed here, so a
// control no longer among them is simply left out.
a11y::Description TLabel::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::Label;
  d.name = d.text = ReadableText(caption_, show_accel_char_);
  // Named only while it is still there beside the label.
  if (FocusControl && Parent() && std::ranges::count(Parent()->Controls(), FocusControl) != 0)
    d.label_for = FocusControl;
  return d;
}

ClassInfo LabelClass() {
  using namespace setters;
  // Each property goes through its setter, so with AutoSize on the label is measured again after
  // each value that differs from the present one.
  return ClassOf<TLabel>("TLabel", "TControl")
      .Creatable()
      .Property("Caption", Text<TLabel>([](TLabel& c, const std::string& s) { c.SetCaption(s); }))
      .Property("AutoSize", Bool<TLabel>([](TLabel& c, bool b) { c.SetAutoSize(b); }))
      .Property("WordWrap", Bool<TLabel>([](TLabel& c, bool b) { c.SetWordWrap(b); }))
      .Property("Transparent", Bool<TLabel>([](TLabel& c, bool b) { c.SetTransparent(b); }))
      .Property("ShowAccelChar", Bool<TLabel>([](TLabel& c, bool b) { c.SetShowAccelChar(b); }))
      .Property("Alignment",
                Choice<TLabel, TAlignment>({{"taLeftJustify", TAlignment::taLeftJustify},
                                            {"taRightJustify", TAlignment::taRightJustify},
                                            {"taCenter", TAlignment::taCenter}},
                                           [](TLabel& c, TAlignment a) { c.SetAlignment(a); }));
}

}  // namespace vcl
