#pragma once
// An owned block of 0x00RRGGBB pixels, the target of every canvas. It is
// measured in logical pixels, each of which is a block of device pixels at
// Scale(): what the display shows on a dense screen. At a fractional scale
// the blocks differ by one device pixel (scale_factor.h says which).
#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend/scale_factor.h"

namespace vcl {

class PixelBuffer {
 public:
  PixelBuffer(int width, int height, std::uint32_t fill, backend::ScaleFactor scale = 1);

  // Logical pixels.
  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  // (x, y) must lie inside. At reads the top-left device pixel of the
  // logical pixel's block, Set fills the whole block.
  std::uint32_t At(int x, int y) const {
    return pixels_[Index(scale_.ToDevice(x), scale_.ToDevice(y))];
  }
  void Set(int x, int y, std::uint32_t pixel) {
    if (scale_ == 1)
      pixels_[Index(x, y)] = pixel;
    else
      SetBlock(x, y, pixel);
  }

  // Device pixels.
  backend::ScaleFactor Scale() const { return scale_; }
  int DeviceWidth() const { return scale_.ToDevice(width_); }
  int DeviceHeight() const { return scale_.ToDevice(height_); }
  std::uint32_t* Row(int device_y) { return pixels_.data() + Index(0, device_y); }
  const std::uint32_t* Row(int device_y) const { return pixels_.data() + Index(0, device_y); }
  std::span<const std::uint32_t> Pixels() const { return pixels_; }

  // Keeps the pixels that stay inside; new ones get `fill`.
  void Resize(int width, int height, std::uint32_t fill);

 private:
  void SetBlock(int x, int y, std::uint32_t pixel);
  std::size_t Index(int device_x, int device_y) const {
    return std::size_t(device_y) * std::size_t(DeviceWidth()) + std::size_t(device_x);
  }

  int width_;
  int height_;
  backend::ScaleFactor scale_;
  std::vector<std::uint32_t> pixels_;
};

// What lies beneath a popup, which the program never sees, stands in its
// buffer as this pixel: the byte above the colour marks it. Painting over it
// replaces it; a raster operation that leaves its colour as it was keeps the
// mark (the balloon's dotted shadow keeps what lies beneath in its gaps).
inline constexpr std::uint32_t kBeneath = 0xFF000000 | 0xFF00FF;

// The pixels for a display that shows what lies beneath through holes:
// kBeneath becomes a hole (0), every other pixel opaque (opacity in the top
// byte). `out` holds as many pixels as `pixels`.
void ToOpacity(std::span<const std::uint32_t> pixels, std::uint32_t* out);

// Device pixels per logical pixel on the display the program shows on: the
// scale at which new bitmaps and windows compose. 1 until the application
// sets its display's.
backend::ScaleFactor DeviceScale();
void SetDeviceScale(backend::ScaleFactor scale);

}  // namespace vcl
