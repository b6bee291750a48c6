#pragma once
// TImage: shows a picture, drawn as it is. With AutoSize it takes the
// picture's size; with Center the picture stands in the middle of it. With
// TabStop it takes the focus from the keyboard (Tab) alone, shows it with a
// dotted mark, and Space or Enter click it; the mouse clicks it without
// taking the focus from where it is.
#include <functional>
#include <optional>
#include <string_view>

#include "platform/vcl/controls/control.h"
#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/picture.h"

namespace vcl {

struct ClassInfo;

class TImage : public TControl {
 public:
  explicit TImage(TComponent* owner);

  TPicture& Picture() { return picture_; }
  const TPicture& Picture() const { return picture_; }
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  bool Center = false;
  bool TabStop = false;
  TNotifyEvent OnClick;

  bool CanFocus() const override { return TabStop; }
  bool FocusedByMouse() const override { return false; }
  void KeyPress(char& key) override;

  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;
  void Click() override;

 private:
  void PictureChanged();

  TPicture picture_;
  bool auto_size_ = false;
};

// The program's compiled-in pictures, by the names its descriptions use.
using PictureSource = std::function<std::optional<IndexedImage>(std::string_view name)>;
void SetPictureSource(PictureSource source);

// How form descriptions make a TImage and set its stored properties.
ClassInfo ImageClass();

}  // namespace vcl
