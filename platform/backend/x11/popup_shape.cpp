#include "platform/backend/x11/popup_shape.h"

#include <X11/extensions/shape.h>

#include <algorithm>

namespace backend::x11 {
namespace {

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
// whole bytes, the leftmost pixel in the lowest bit. A pixel that the picture
// or the backdrop does not cover is left out, as the screen shows through it.
std::vector<char> ChangedBits(const Backdrop& beneath, const PixelView& presented) {
  const int width = beneath.size.width, height = beneath.size.height;
  const int row_bytes = (width + 7) / 8;
  std::vector<char> bits(static_cast<std::size_t>(row_bytes) * static_cast<std::size_t>(height), 0);
  const int common_width = std::min(width, presented.width);
  const int common_height = std::min(height, presented.height);
  for (int y = 0; y < common_height; ++y) {
    const std::uint32_t* old_row = beneath.pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    const std::uint32_t* new_row = presented.pixels + static_cast<std::ptrdiff_t>(y) * presented.stride;
    char* bit_row = bits.data() + static_cast<std::ptrdiff_t>(y) * row_bytes;
    for (int x = 0; x < common_width; ++x)
      // The byte above the 24 colour bits never reaches the screen.
      if ((new_row[x] & 0x00FFFFFF) != old_row[x])
        bit_row[x / 8] = static_cast<char>(bit_row[x / 8] | (1 << (x % 8)));
  }
  return bits;
}

}  // namespace

bool HasShapeExtension(Display* display) {
  int event_base = 0, error_base = 0;
  return XShapeQueryExtension(display, &event_base, &error_base);
}

void ShapeToChanges(Display* display, Window window, const Backdrop& beneath,
                    const PixelView& presented) {
  if (beneath.size.width <= 0 || beneath.size.height <= 0) return;
  const std::vector<char> bits = ChangedBits(beneath, presented);
  const Bitmap mask(display, XCreateBitmapFromData(
                                 display, window, bits.data(),
                                 static_cast<unsigned>(beneath.size.width),
                                 static_cast<unsigned>(beneath.size.height)));
  if (mask.get() == None) return;
  XShapeCombineMask(display, window, ShapeBounding, 0, 0, mask.get(), ShapeSet);
}

void ClearShape(Display* display, Window window) {
  XShapeCombineMask(display, window, ShapeBounding, 0, 0, None, ShapeSet);
}

void PassPointerThrough(Display* display, Window window) {
  XShapeCombineRectangles(display, window, ShapeInput, 0, 0, nullptr, 0, ShapeSet, Unsorted);
}

}  // namespace backend::x11
