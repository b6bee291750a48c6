/*
 * Moves pixels between memory and the server without converting them, which holds only where
 * HasOurPixelLayout has said yes. PutPixels lends the caller's memory to Xlib for one request,
 * while GetPixels copies a server image out row by row and clears the top byte.
 */
#include "platform/backend/x11/pixels.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstring>
#include <memory>

namespace backend::x11 {
namespace {

constexpr int kOurByteOrder =
    std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
constexpr std::uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

// Gives 0 when the server lists no format for the depth, so the layout check then fails.
int BitsPerPixel(Display* display, int depth) {
  int count = 0;
  std::unique_ptr<XPixmapFormatValues, decltype(&XFree)> formats(
      XListPixmapFormats(display, &count), &XFree);
  for (int i = 0; i < count; ++i)
    if (formats.get()[i].depth == depth) return formats.get()[i].bits_per_pixel;
  return 0;
}

}  // namespace

bool HasOurPixelLayout(Display* display) {
  const int screen = DefaultScreen(display);
  const Visual* visual = DefaultVisual(display, screen);
  const int depth = DefaultDepth(display, screen);
  // Depth 24 alone doesn't settle the storage: a server may pack such pixels into 24 bits, so the
  // 32 is checked too.
  return visual->c_class == TrueColor && visual->red_mask == kRed &&
         visual->green_mask == kGreen && visual->blue_mask == kBlue &&
         depth == 24 && BitsPerPixel(display, depth) == 32 &&
         ImageByteOrder(display) == kOurByteOrder;
}

void PutPixels(Display* display, Drawable target, Drawing drawing, const PixelView& picture,
               const Rect& area) {
  // An image header over the caller's pixels: XPutImage copies them straight
  // into the request, with no buffer in between.
  XImage image{};
  // The header describes the whole picture, not just the area, as the area's corner serves as
  // offset into both source and target.
  image.width = picture.width;
  image.height = picture.height;
  image.format = ZPixmap;
  image.data =
      const_cast<char*>(reinterpret_cast<const char*>(picture.pixels));
  image.byte_order = kOurByteOrder;
  image.bitmap_unit = 32;
  image.bitmap_bit_order = kOurByteOrder;
  image.bitmap_pad = 32;
  image.depth = drawing.depth;
  // The stride counts pixels and Xlib wants bytes: 100 pixels make 400.
  image.bytes_per_line = picture.stride * 4;
  image.bits_per_pixel = 32;
  image.red_mask = kRed;
  image.green_mask = kGreen;
  image.blue_mask = kBlue;
  // Fills in the image's function pointers from the fields above, so it must come after them. The
  // header lives on the stack and isn't destroyed through Xlib, which would free the caller's
  // pixels.
  if (!XInitImage(&image)) return;
  XPutImage(display, target, drawing.gc, &image, area.left, area.top, area.left, area.top,
            static_cast<unsigned>(area.Width()),
            static_cast<unsigned>(area.Height()));
}

rtl::Result<> GetPixels(Display* display, Window window, const Rect& area,
                        std::uint32_t* out, int stride) {
  // XDestroyImage is a macro, hence the lambda as deleter.
  const auto destroy = [](XImage* image) { XDestroyImage(image); };
  std::unique_ptr<XImage, decltype(destroy)> image(
      XGetImage(display, window, area.left, area.top,
                static_cast<unsigned>(area.Width()),
                static_cast<unsigned>(area.Height()), AllPlanes, ZPixmap),
      destroy);
  if (!image) return rtl::Error{"the X server gave no image of the screen"};
  // Row by row, because the server's row length in bytes and the caller's stride may differ.
  for (int y = 0; y < area.Height(); ++y) {
    std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * stride;
    std::memcpy(row, image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line,
                static_cast<std::size_t>(area.Width()) * 4);
    // The server leaves the byte above the 24 colour bits undefined.
    for (int x = 0; x < area.Width(); ++x) row[x] &= 0x00FFFFFF;
  }
  return {};
}

}  // namespace backend::x11
