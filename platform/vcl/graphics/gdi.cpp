/*
 * Thin adapters from system-style drawing calls to a canvas. Both blits turn position and size
 * into a corner rectangle for RasterOp, and text goes to the canvas's own DrawText.
 */
#include "platform/vcl/graphics/gdi.h"

#include <cstring>
#include <string_view>

#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/raster_op.h"

namespace vcl {

bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  return dc && RasterOp(*dc, {x, y, x + width, y + height}, nullptr, {}, rop);
}

bool BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
  if (!dest) return false;
  // RasterOp takes the source point in buffer pixels, so it is converted here; the destination
  // rectangle stays logical because RasterOp converts that itself.
  const TPoint from =
      source ? source->ToBuffer(TPoint{source_x, source_y}) : TPoint{};
  return RasterOp(*dest, {x, y, x + width, y + height}, source ? &source->Target() : nullptr,
                       from, rop);
}

int DrawText(HDC dc, const char* text, int count, TRect* rect, unsigned format) {
  if (!dc || !text || !rect) return 0;
  const std::string_view bytes(text, count < 0 ? std::strlen(text) : std::size_t(count));
  return dc->DrawText(bytes, *rect, format);
}

}  // namespace vcl
