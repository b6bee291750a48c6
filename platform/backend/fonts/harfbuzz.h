#pragma once
// Shaping with HarfBuzz. The library is loaded on the first run that needs
// shaping (Arabic, Indic, combining marks, emoji sequences), so that a start
// showing Latin, Greek, Cyrillic or CJK text does not pay for mapping it and
// the libraries it brings along.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/fonts/font.h"

namespace backend::fonts {

class HarfBuzzFont {
 public:
  // The face in `path` at `em` pixels; nullptr when HarfBuzz is not installed
  // or cannot read the file.
  static std::unique_ptr<HarfBuzzFont> Open(const std::string& path, int index, int em);
  ~HarfBuzzFont();
  HarfBuzzFont(const HarfBuzzFont&) = delete;
  HarfBuzzFont& operator=(const HarfBuzzFont&) = delete;

  // Glyphs of text[begin, end) in visual order, positions in whole pixels.
  std::vector<ShapedGlyph> Shape(std::u32string_view text, std::size_t begin, std::size_t end,
                                 bool right_to_left) const;

 private:
  struct State;
  explicit HarfBuzzFont(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace backend::fonts
