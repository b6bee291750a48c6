#pragma once
// An owned block of 0x00RRGGBB pixels, the target of every canvas.
#include <cstdint>
#include <span>
#include <vector>

namespace vcl {

class PixelBuffer {
 public:
  PixelBuffer(int width, int height, std::uint32_t fill);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // (x, y) must lie inside.
  std::uint32_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  void Set(int x, int y, std::uint32_t pixel) { pixels_[Index(x, y)] = pixel; }
  std::uint32_t* Row(int y) { return pixels_.data() + Index(0, y); }
  const std::uint32_t* Row(int y) const { return pixels_.data() + Index(0, y); }
  std::span<const std::uint32_t> Pixels() const { return pixels_; }

  // Keeps the pixels that stay inside; new ones get `fill`.
  void Resize(int width, int height, std::uint32_t fill);

 private:
  std::size_t Index(int x, int y) const { return std::size_t(y) * width_ + x; }

  int width_;
  int height_;
  std::vector<std::uint32_t> pixels_;
};

}  // namespace vcl
