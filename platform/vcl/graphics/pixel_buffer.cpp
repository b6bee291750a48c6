#include "platform/vcl/graphics/pixel_buffer.h"

#include <algorithm>

namespace vcl {
namespace {

int device_scale = 1;

}  // namespace

PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill, int scale)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      scale_(std::max(1, scale)),
      pixels_(std::size_t(DeviceWidth()) * std::size_t(DeviceHeight()), fill) {}

void PixelBuffer::SetBlock(int x, int y, std::uint32_t pixel) {
  for (int row = y * scale_; row < (y + 1) * scale_; ++row)
    std::fill_n(Row(row) + x * scale_, scale_, pixel);
}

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

int DeviceScale() { return device_scale; }
void SetDeviceScale(int scale) { device_scale = std::max(1, scale); }

}  // namespace vcl
