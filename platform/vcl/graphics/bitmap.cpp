/*
 * Holds a picture either as palette and indices or as pixels, with indexed_ telling which.
 * Whatever needs pixels goes through Expand first, and whatever replaces or resizes them drops
 * canvas_, whose clip was fixed for the old size.
 */
#include "platform/vcl/graphics/bitmap.h"

#include "platform/vcl/graphics/canvas.h"

namespace vcl {

TBitmap::TBitmap() : TBitmap(DeviceScale()) {}
TBitmap::TBitmap(backend::ScaleFactor scale) : pixels_(0, 0, 0, scale) {}
TBitmap::~TBitmap() = default;

void TBitmap::SetSize(int width, int height) {
  Expand();
  pixels_.Resize(width, height, 0xFFFFFF);
  canvas_.reset();
}

void TBitmap::LoadFromIndexed(const IndexedImage& image) {
  indexed_ = image;
  pixels_ = PixelBuffer(0, 0, 0);
  canvas_.reset();
}

void TBitmap::Expand() const {
  if (!indexed_) return;
  const IndexedImage& image = *indexed_;
  PixelBuffer pixels(image.width, image.height, 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const std::size_t at = std::size_t(y) * std::size_t(image.width) + std::size_t(x);
      // The mask keeps the index inside the 16-entry palette.
      pixels.Set(x, y, image.palette[image.indices[at] & 15]);
    }
  pixels_ = std::move(pixels);
  indexed_.reset();
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  // An unexpanded source stays unexpanded in the copy, which then relies on the same palette and
  // index memory.
  indexed_ = source.indexed_;
  pixels_ = source.pixels_;
  canvas_.reset();
}

TCanvas& TBitmap::Canvas() {
  Expand();
  if (!canvas_) canvas_ = std::make_unique<TCanvas>(pixels_);
  return *canvas_;
}

const PixelBuffer& TBitmap::Pixels() const {
  Expand();
  return pixels_;
}

PixelBuffer& TBitmap::Pixels() {
  Expand();
  return pixels_;
}

}  // namespace vcl
