#include "platform/vcl/graphics/pixel_buffer.h"

#include <algorithm>

namespace vcl {

PixelBuffer::PixelBuffer(int width, int height, std::uint32_t fill)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      pixels_(std::size_t(width_) * height_, fill) {}

void PixelBuffer::Resize(int width, int height, std::uint32_t fill) {
  PixelBuffer resized(width, height, fill);
  const int keep_width = std::min(width_, resized.width_);
  for (int y = 0; y < std::min(height_, resized.height_); ++y)
    std::copy_n(Row(y), keep_width, resized.Row(y));
  *this = std::move(resized);
}

}  // namespace vcl
