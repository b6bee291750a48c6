#pragma once
// TLabel: a text. With ShowAccelChar an "&" underlines the next character and
// "&&" shows one "&"; tabs are expanded; a line break or carriage return
// starts a new line; WordWrap breaks lines between words.
#include <functional>
#include <string>

#include "platform/vcl/controls/control.h"

namespace vcl {

struct ClassInfo;

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TLabel : public TControl {
 public:
  explicit TLabel(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);  // cut to 255 characters
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool value);
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // The control beside it that it names, for assistive technology: a
  // control of the same parent.
  TControl* FocusControl = nullptr;

  void Paint(TCanvas& canvas) override;
  a11y::Description Describe() override;
  // Fits the size to the text, as AutoSize does after every change.
  void AdjustBounds();
  // The height `text` takes laid out as the caption is, in the label's
  // font and (with WordWrap) width.
  int TextHeight(const std::string& text) const;
  // The caption laid out as its paint will lay it out, to be run ahead on
  // another thread (backend::fonts::PrepareInBackground) so that the paint
  // finds its fonts and text libraries opened.
  std::function<void()> FirstLayout() const;

 private:
  unsigned Format() const;
  // Sets how the text is laid out: repaints and fits the size to it; false
  // when nothing changed.
  template <class V>
  bool Restyle(V& field, V value);

  std::string caption_;
  bool auto_size_ = true;
  bool word_wrap_ = false;
  bool transparent_ = false;
  bool show_accel_char_ = true;
  TAlignment alignment_ = TAlignment::taLeftJustify;
};

// How form descriptions make a TLabel and set its stored properties.
ClassInfo LabelClass();

}  // namespace vcl
