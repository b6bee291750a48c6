#pragma once
// TCanvas: drawing on a block of pixels with a pen, a brush and a font.
// Coordinates are logical: (0, 0) is `origin` in the pixels, so a control
// draws at its own coordinates inside its window's buffer. Nothing is drawn
// outside the clip rectangle. Right and bottom edges are exclusive; shapes
// follow the system's pixel rules for a 1-pixel pen. On pixels of a device
// scale above 1, every shape, blit and pattern is computed in logical pixels
// and fills whole blocks of device pixels; only text is rasterised at the
// device's resolution, laid out as at scale 1.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/vcl/graphics/brush.h"
#include "platform/vcl/graphics/font.h"
#include "platform/vcl/graphics/geometry.h"
#include "platform/vcl/graphics/pen.h"
#include "platform/vcl/graphics/pixel_buffer.h"

namespace vcl {

class TBitmap;

class TCanvas {
 public:
  explicit TCanvas(PixelBuffer& pixels);
  // Logical (0, 0) at `origin` of the pixels; drawing only inside `clip`,
  // both in the pixels' (logical) coordinates.
  TCanvas(PixelBuffer& pixels, TPoint origin, TRect clip);

  TPen Pen;
  TBrush Brush;
  TFont Font;

  // In logical coordinates.
  TRect ClipRect() const { return Offset(clip_, -origin_.X, -origin_.Y); }
  PixelBuffer& Target() { return pixels_; }
  // From the canvas's coordinates to the pixels'.
  TRect ToBuffer(const TRect& logical) const { return Offset(logical, origin_.X, origin_.Y); }
  TPoint ToBuffer(TPoint logical) const { return {logical.X + origin_.X, logical.Y + origin_.Y}; }
  // The device context of the system's drawing calls (platform/vcl/graphics/gdi.h).
  TCanvas* Handle() { return this; }

  std::uint32_t Pixel(int x, int y) const;  // 0 outside the pixels
  void SetPixel(int x, int y, std::uint32_t rgb);

  void FillRect(const TRect& rect);
  // Outline in the pen (a pen of width w covers w pixels across each side,
  // centred on it, the extra pixel outwards), inside in the brush. With a
  // clear pen only the brush, over (left, top, right - 1, bottom - 1).
  void Rectangle(int left, int top, int right, int bottom);
  // A rectangle whose corners are quarters of an ellipse_width x
  // ellipse_height ellipse (cut down to the rectangle's size): a 1-pixel
  // outline in the pen inside (left, top, right - 1, bottom - 1), the inside
  // in the brush. With a clear pen the brush covers the shape one pixel
  // smaller on the right and at the bottom, as with Rectangle.
  void RoundRect(int left, int top, int right, int bottom, int ellipse_width, int ellipse_height);
  // Filled in the brush by the alternate rule (a pixel is inside when its
  // point is; points on right and bottom edges are not), then outlined in the
  // pen as LineTo draws, the closing side included. The pen position stays.
  void Polygon(std::span<const TPoint> points);
  void MoveTo(int x, int y) { pen_pos_ = {x, y}; }
  // Draws from the pen position up to, not including, (x, y).
  void LineTo(int x, int y);
  void Polyline(std::span<const TPoint> points);
  void Draw(int x, int y, const TBitmap& bitmap);
  // Copies source_rect of `source` to `dest` unscaled: the smaller of the
  // two sizes, from their top-left corners.
  void CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect);

  // The text routine of the whole layer: DT_ format flags as the system's
  // DrawText. Returns the height of the text.
  int DrawText(std::string_view text, TRect& rect, unsigned format);
  int TextWidth(std::string_view text);
  int TextHeight(std::string_view text);

 private:
  // Both take the pixels' coordinates.
  void FillClipped(TRect area, std::uint32_t rgb);
  void FillBrush(TRect area);

  PixelBuffer& pixels_;
  TPoint origin_;
  TRect clip_;  // in the pixels' coordinates
  TPoint pen_pos_;
};

// The two-colour 3-D edge of the platform's look: `width` rings, each with
// its top and left sides in `top_left` and its bottom and right sides in
// `bottom_right`. Shrinks `rect` by `width` on every side.
void Frame3D(TCanvas& canvas, TRect& rect, TColor top_left, TColor bottom_right, int width);
// The dotted rectangle that marks the focused control, just inside `rect`.
void FocusRect(TCanvas& canvas, const TRect& rect);

}  // namespace vcl
