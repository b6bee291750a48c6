#pragma once
// A small block of pixels on white paper for text tests, with the box that
// holds every pixel drawn on it.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend/fonts/font.h"

namespace test {

inline constexpr std::uint32_t kPaper = 0x00FFFFFF;
inline constexpr std::uint32_t kInk = 0x00000080;  // navy

struct InkBox {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
  bool empty() const { return right <= left; }
};

class GlyphBuffer {
 public:
  GlyphBuffer(int width, int height)
      : width_(width), height_(height), pixels_(std::size_t(width) * std::size_t(height), kPaper) {}

  backend::fonts::GlyphSurface Surface() { return Surface(0, 0, width_, height_); }
  backend::fonts::GlyphSurface Surface(int left, int top, int right, int bottom) {
    return {pixels_.data(), width_, left, top, right, bottom};
  }

  int Width() const { return width_; }
  int Height() const { return height_; }
  std::uint32_t At(int x, int y) const {
    return pixels_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
  }
  const std::vector<std::uint32_t>& Pixels() const { return pixels_; }

  // The bounding box of the pixels that are no longer paper, within rows
  // [from_row, to_row).
  InkBox Ink(int from_row = 0, int to_row = -1) const {
    if (to_row < 0) to_row = height_;
    InkBox box{width_, height_, 0, 0};
    for (int y = from_row; y < to_row; ++y)
      for (int x = 0; x < width_; ++x)
        if (At(x, y) != kPaper) {
          box.left = std::min(box.left, x);
          box.top = std::min(box.top, y);
          box.right = std::max(box.right, x + 1);
          box.bottom = std::max(box.bottom, y + 1);
        }
    return box;
  }

 private:
  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

// Whether an 'a' of the family at 16 pixels is drawn in ink and paper alone,
// that is not anti-aliased; nullopt where no font or no ink comes.
inline std::optional<bool> DrawnWithoutBlends(const char* family) {
  const backend::fonts::Font* font = backend::fonts::FindFont({family, -16});
  if (!font) return std::nullopt;
  GlyphBuffer buffer(40, 40);
  font->Draw(buffer.Surface(), 5, 30, U'a', kInk);
  if (buffer.Ink().empty()) return std::nullopt;
  return std::all_of(buffer.Pixels().begin(), buffer.Pixels().end(),
                     [](std::uint32_t pixel) { return pixel == kInk || pixel == kPaper; });
}

}  // namespace test
