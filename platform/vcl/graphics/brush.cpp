/*
 * Answers which pixel a fill puts where, from a plain colour or from 64 copied pixels that no
 * longer depend on the bitmap.
 */
#include "platform/vcl/graphics/brush.h"

#include "platform/vcl/graphics/bitmap.h"

namespace vcl {

void TBrush::SetBitmap(const TBitmap* bitmap) {
  if (!bitmap || bitmap->Width() == 0 || bitmap->Height() == 0) {
    pattern_.reset();
    return;
  }
  const PixelBuffer& pixels = bitmap->Pixels();
  std::array<std::uint32_t, 64> pattern;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      pattern[std::size_t(y * 8 + x)] = pixels.At(x % pixels.Width(), y % pixels.Height());
  pattern_ = pattern;
}

std::uint32_t TBrush::PixelAt(int x, int y) const {
  if (!pattern_) return ColorToPixel(Color);
  // The mask wraps negatives too: x = 10 reads column 2, x = -1 column 7.
  return (*pattern_)[std::size_t((y & 7) * 8 + (x & 7))];
}

}  // namespace vcl
