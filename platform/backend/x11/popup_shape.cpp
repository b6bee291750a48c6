/*
 * Shapes windows through the SHAPE extension, in two independent ways: the bounding shape decides
 * what is visible, the input shape where the pointer counts. ShapeToOpaque turns the picture's
 * alpha into a one-bit mask, uploads it as a pixmap and lets the server take the region from it.
 */
#include "platform/backend/x11/popup_shape.h"

#include <X11/extensions/shape.h>

#include <cstdint>
#include <vector>

namespace backend::x11 {
namespace {

// Owns a server pixmap, which can go as soon as the shape request is made, since the window keeps
// the region and not the pixmap.
class Bitmap {
 public:
  Bitmap(Display* display, Pixmap pixmap) : display_(display), pixmap_(pixmap) {}
  ~Bitmap() {
    if (pixmap_ != None) XFreePixmap(display_, pixmap_);
  }
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
  Pixmap get() const { return pixmap_; }

 private:
  Display* display_;
  Pixmap pixmap_;
};

// One bit a pixel in the order XCreateBitmapFromData reads: rows padded to
// whole bytes, the leftmost pixel in the lowest bit.
std::vector<char> OpaqueBits(const PixelView& picture) {
  // Rounded up: 10 pixels take 2 bytes, and pixel 9 is bit 1 of the second.
  const int row_bytes = (picture.width + 7) / 8;
  std::vector<char> bits(
      static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(picture.height), 0);
  for (int y = 0; y < picture.height; ++y) {
    const std::uint32_t* row = picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stride;
    char* bit_row = bits.data() + static_cast<std::ptrdiff_t>(y) * row_bytes;
    for (int x = 0; x < picture.width; ++x)
      if (row[x] >> 24 >= 0x80) bit_row[x / 8] = static_cast<char>(bit_row[x / 8] | (1 << (x % 8)));
  }
  return bits;
}

}  // namespace

bool HasShapeExtension(Display* display) {
  int event_base = 0, error_base = 0;
  return XShapeQueryExtension(display, &event_base, &error_base);
}

void ShapeToOpaque(Display* display, Window window, const PixelView& picture) {
  if (!picture.alpha) return ClearShape(display, window);
  // The server refuses a pixmap without width or height.
  if (picture.width <= 0 || picture.height <= 0) return;
  const std::vector<char> bits = OpaqueBits(picture);
  const Bitmap mask(display, XCreateBitmapFromData(display, window, bits.data(),
                                                   static_cast<unsigned>(picture.width),
                                                   static_cast<unsigned>(picture.height)));
  // Passing None on would remove the shape and show the whole window.
  if (mask.get() == None) return;
  XShapeCombineMask(display, window, ShapeBounding, 0, 0, mask.get(), ShapeSet);
}

void ClearShape(Display* display, Window window) {
  XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
}

void PassPointerThrough(Display* display, Window window) {
  // Zero rectangles make an empty region, whereas a None mask, as in ClearShape, would restore the
  // default one.
  XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

}  // namespace backend::x11
