/*
 * Allocates pixel blocks for sizes given in logical pixels, and holds the one scale that
 * DeviceScale hands out.
 */
#include "platform/vcl/graphics/pixel_buffer.h"

#include <algorithm>

namespace vcl {
namespace {

backend::ScaleFactor device_scale;

}  // namespace

// pixels_ is sized from the three members before it, so it must stay declared last. A negative
// size counts as 0.
PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill, backend::ScaleFactor scale)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      scale_(scale),
      pixels_(std::size_t(DeviceWidth()) * std::size_t(DeviceHeight()), fill) {}

// Each block ends where the next starts, so fractional scales leave no gap. At scale 2, x = 3
// fills columns 6 and 7.
void PixelBuffer::SetBlock(int x, int y, std::uint32_t pixel) {
  const int left = scale_.ToDevice(x), right = scale_.ToDevice(x + 1);
  for (int row = scale_.ToDevice(y); row < scale_.ToDevice(y + 1); ++row)
    std::fill(Row(row) + left, Row(row) + right, pixel);
}

// Rows copy one to one because both buffers share scale_. Pointers from Row do not survive.
void PixelBuffer::Resize(int width, int height, std::uint32_t fill) {
  PixelBuffer resized(width, height, fill, scale_);
  const int keep_width = std::min(DeviceWidth(), resized.DeviceWidth());
  for (int y = 0; y < std::min(DeviceHeight(), resized.DeviceHeight()); ++y)
    std::copy_n(Row(y), keep_width, resized.Row(y));
  *this = std::move(resized);
}

void ToOpacity(std::span<const std::uint32_t> pixels, std::uint32_t* out) {
  std::transform(pixels.begin(), pixels.end(), out, [](std::uint32_t pixel) {
    return pixel == kBeneath ? 0u : 0xFF000000 | pixel;
  });
}

backend::ScaleFactor DeviceScale() { return device_scale; }
void SetDeviceScale(backend::ScaleFactor scale) { device_scale = scale; }

}  // namespace vcl
