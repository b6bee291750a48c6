#pragma once
// TBitmap: an off-screen picture of 0x00RRGGBB pixels with a canvas to draw
// on it, at the display's device scale (pixel_buffer.h). Pictures kept as
// 4-bit device-independent bitmaps are expanded through their palette on
// first use (a start loads two dozen pictures and shows one or two) and keep
// their own pixels, at scale 1: drawn on a denser canvas each of their
// pixels fills the device pixels of its logical pixel (they are pixel art,
// enlarged once with sharp edges, at a fractional scale too). The
// program's pictures are drawn as they are, with no transparent colour.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "platform/vcl/graphics/pixel_buffer.h"

namespace vcl {

class TCanvas;

// A 4-bit device-independent bitmap: one palette index per pixel, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::span<const std::uint32_t, 16> palette;  // 0x00RRGGBB
  const std::uint8_t* indices = nullptr;       // width * height entries
};

class TBitmap {
 public:
  TBitmap();  // at DeviceScale()
  explicit TBitmap(backend::ScaleFactor scale);
  ~TBitmap();
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  // Logical pixels.
  int Width() const { return indexed_ ? indexed_->width : pixels_.Width(); }
  int Height() const { return indexed_ ? indexed_->height : pixels_.Height(); }
  bool Empty() const { return Width() == 0 || Height() == 0; }
  // New pixels are white, as a new bitmap's are.
  void SetSize(int width, int height);

  // The palette and indices `image` points to must stay until the bitmap is
  // first drawn, drawn on or changed (the program's pictures are compiled in).
  void LoadFromIndexed(const IndexedImage& image);
  void Assign(const TBitmap& source);

  TCanvas& Canvas();
  const PixelBuffer& Pixels() const;
  PixelBuffer& Pixels();

 private:
  // Expands the picture loaded and not yet expanded into pixels_.
  void Expand() const;

  mutable std::optional<IndexedImage> indexed_;
  mutable PixelBuffer pixels_;
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
