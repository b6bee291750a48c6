/*
 * Shows a bitmap at its own size and reports clicks on it. A change of the picture or of
 * auto-sizing ends in PictureChanged, which fits the bounds if asked and marks the window for
 * painting. Form descriptions name their pictures, and one program-wide source turns a name into
 * pixels, so SetPictureSource has to run before such a description is loaded.
 */
#include "platform/vcl/controls/image.h"

#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

TImage::TImage(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 105, 105);
  picture_.OnChange = [this] { PictureChanged(); };
}

void TImage::SetAutoSize(bool value) {
  if (value == auto_size_) return;
  auto_size_ = value;
  PictureChanged();
}

// An empty picture leaves the bounds alone, so the control keeps its earlier size, at first 105 by
// 105. Turning auto-sizing off keeps the size last fitted.
void TImage::PictureChanged() {
  if (auto_size_ && !picture_.Bitmap().Empty())
    SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  Invalidate();
}

void TImage::Click() {
  if (OnClick) OnClick(this);
}

void TImage::KeyPress(char& key) {
  if (key == ' ' || key == '\r') Click();
}

void TImage::Paint(TCanvas& canvas) {
  const TBitmap& bitmap = picture_.Bitmap();
  if (!bitmap.Empty()) {
    // A picture 33 wide in a control 105 wide starts at 36; one wider than the control gets a
    // negative start, so its middle stays in view.
    const int x = Center ? (Width() - bitmap.Width()) / 2 : 0;
    const int y = Center ? (Height() - bitmap.Height()) / 2 : 0;
    canvas.Draw(x, y, bitmap);
  }
  if (Focused()) FocusRect(canvas, {0, 0, Width(), Height()});
}


a11y::Description TImage::Describe() {
  a11y::Description d = TControl::Describe();
  d.role = a11y::Role::Image;
  d.clickable = bool(OnClick);
  return d;
}

namespace {

PictureSource& Pictures() {
  static PictureSource source;
  return source;
}

}  // namespace

void SetPictureSource(PictureSource source) { Pictures() = std::move(source); }

ClassInfo ImageClass() {
  using namespace setters;
  return ClassOf<TImage>("TImage", "TControl")
      .Creatable()
      .Property("AutoSize", Bool<TImage>([](TImage& c, bool b) { c.SetAutoSize(b); }))
      .Property("Center", Bool<TImage>([](TImage& c, bool b) { c.Center = b; }))
      .Property("TabStop", Bool<TImage>([](TImage& c, bool b) { c.TabStop = b; }))
      .Property("OnClick", Handler(&TImage::OnClick))
      .Property("Picture",
                [](TImage& c, const PropertyValue& v, TForm&) -> rtl::Result<> {
                  if (rtl::Result<> kind = Expect(v, PropertyValue::Kind::Text); !kind) return kind;
                  // An empty std::function throws when called, so an unset source is treated like
                  // an unknown name: an error, with the present picture kept.
                  const std::optional<IndexedImage> picture =
                      Pictures() ? Pictures()(v.text) : std::nullopt;
                  if (!picture) return rtl::Error{"no picture " + v.text};
                  c.Picture().LoadFromIndexed(*picture);
                  return {};
                });
}

}  // namespace vcl
