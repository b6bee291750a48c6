#pragma once
// The font a canvas writes with, in the class library's terms.
#include <string>

#include "platform/vcl/graphics/color.h"

namespace vcl {

enum TFontStyle : unsigned { fsBold = 1u << 0, fsItalic = 1u << 1, fsUnderline = 1u << 2 };
using TFontStyles = unsigned;  // fsBold | fsUnderline ...

// Screens are taken as 96 dots per inch, as the program's layouts were made on one.
inline constexpr int kPixelsPerInch = 96;

class TFont {
 public:
  std::string Name = "MS Sans Serif";
  // Negative: character height in pixels; positive: cell height.
  int Height = -11;
  TColor Color = clWindowText;
  TFontStyles Style = 0;

  // Points: -Height x 72 / 96, rounded.
  int Size() const;
  void SetSize(int points);

  bool operator==(const TFont&) const = default;
};

}  // namespace vcl
