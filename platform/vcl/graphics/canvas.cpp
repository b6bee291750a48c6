/*
 * Draws shapes by adding origin_ to the caller's coordinates, cutting the result to clip_ and only
 * then scaling to device pixels. Solid fills, outlines and lines end in FillClipped, patterns are
 * written by FillBrush, and copies go to RasterOp. Text goes to the layout code with the unscaled
 * clip and the scale beside it. Pen, Brush and Font are read at each call, so a change affects
 * only later drawing.
 */
#include "platform/vcl/graphics/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "platform/backend/fonts/font.h"
#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/gdi.h"
#include "platform/vcl/graphics/raster_op.h"
#include "platform/vcl/text/text_layout.h"

namespace vcl {
namespace {

const backend::fonts::Font* Resolve(const TFont& font) {
  return backend::fonts::FindFont({.family = font.Name,
                                   .height = font.Height,
                                   .bold = (font.Style & fsBold) != 0,
                                   .italic = (font.Style & fsItalic) != 0});
}

}  // namespace

TCanvas::TCanvas(PixelBuffer& pixels)
    : TCanvas(pixels, {0, 0}, {0, 0, pixels.Width(), pixels.Height()}) {}

TCanvas::TCanvas(PixelBuffer& pixels, TPoint origin, TRect clip)
    : pixels_(pixels), origin_(origin), clip_(Intersect(clip, {0, 0, pixels.Width(), pixels.Height()})) {}

std::uint32_t TCanvas::Pixel(int x, int y) const {
  x += origin_.X;
  y += origin_.Y;
  // The clip plays no part in reading: only the buffer's bounds decide between a pixel and 0.
  return pixels_.Contains(x, y) ? pixels_.At(x, y) : 0;
}

void TCanvas::SetPixel(int x, int y, std::uint32_t rgb) {
  FillClipped({x + origin_.X, y + origin_.Y, x + origin_.X + 1, y + origin_.Y + 1}, rgb);
}

void TCanvas::FillClipped(TRect area, std::uint32_t rgb) {
  area = Intersect(area, clip_);
  if (area.IsEmpty()) return;
  const backend::ScaleFactor scale = pixels_.Scale();
  // Both edges go through the same conversion, so areas that touch in logical pixels also touch in
  // device pixels, with no gap or overlap at a fractional scale.
  const int left = scale.ToDevice(area.Left), right = scale.ToDevice(area.Right);
  for (int y = scale.ToDevice(area.Top); y < scale.ToDevice(area.Bottom); ++y)
    std::fill(pixels_.Row(y) + left, pixels_.Row(y) + right, rgb);
}

void TCanvas::FillBrush(TRect area) {
  if (Brush.Style == bsClear) return;
  if (!Brush.HasBitmap()) return FillClipped(area, Brush.PixelAt(0, 0));
  area = Intersect(area, clip_);
  const backend::ScaleFactor scale = pixels_.Scale();
  // Each device pixel is mapped back to its logical one, so at scale 2 a pattern pixel fills a 2 x
  // 2 block, and the pattern stays aligned to the buffer, not to the area.
  for (int y = scale.ToDevice(area.Top); y < scale.ToDevice(area.Bottom); ++y)
    for (int x = scale.ToDevice(area.Left); x < scale.ToDevice(area.Right); ++x)
      pixels_.Row(y)[x] = Brush.PixelAt(scale.ToLogical(x), scale.ToLogical(y));
}

void TCanvas::FillRect(const TRect& rect) { FillBrush(Offset(rect, origin_.X, origin_.Y)); }

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  const TRect area = Offset({left, top, right, bottom}, origin_.X, origin_.Y);
  if (Pen.Style == psClear)
    return FillBrush({area.Left, area.Top, area.Right - 1, area.Bottom - 1});
  FillBrush(area);
  if (area.IsEmpty()) return;
  const int w = std::max(1, Pen.Width);
  const int before = w / 2;  // a band covers [line - before, line - before + w)
  const std::uint32_t rgb = ColorToPixel(Pen.Color);
  // With a pen 3 wide and an area from 10 to 20, before is 1: the left band covers columns 9 to 11
  // and the right one 18 to 20, centred on the outline columns 10 and 19.
  const int l = area.Left - before, t = area.Top - before;
  const int r = area.Right - 1 - before + w, b = area.Bottom - 1 - before + w;
  FillClipped({l, t, r, t + w}, rgb);
  FillClipped({l, b - w, r, b}, rgb);
  FillClipped({l, t, l + w, b}, rgb);
  FillClipped({r - w, t, r, b}, rgb);
}

void TCanvas::LineTo(int x, int y) {
  const std::uint32_t rgb = ColorToPixel(Pen.Color);
  int x0 = pen_pos_.X, y0 = pen_pos_.Y;
  const int dx = std::abs(x - x0), dy = -std::abs(y - y0);
  const int sx = x0 < x ? 1 : -1, sy = y0 < y ? 1 : -1;
  // Bresenham's algorithm, with dy kept negative so that one error term serves every direction.
  // From (0, 0) to (3, 1) error starts at 2 and the pixels set are (0, 0), (1, 0) and (2, 1).
  int error = dx + dy;
  while ((x0 != x || y0 != y) && Pen.Style != psClear) {
    SetPixel(x0, y0, rgb);
    const int twice = 2 * error;
    if (twice >= dy) error += dy, x0 += sx;
    if (twice <= dx) error += dx, y0 += sy;
  }
  // The position moves even with a clear pen, which skips the loop.
  pen_pos_ = {x, y};
}

void TCanvas::Polyline(std::span<const TPoint> points) {
  if (points.empty()) return;
  MoveTo(points[0].X, points[0].Y);
  for (const TPoint& p : points.subspan(1)) LineTo(p.X, p.Y);
}

void TCanvas::Draw(int x, int y, const TBitmap& bitmap) {
  RasterOp(*this, {x, y, x + bitmap.Width(), y + bitmap.Height()}, &bitmap.Pixels(), {0, 0},
           vcl::SRCCOPY);
}

void TCanvas::CopyRect(const TRect& dest, TCanvas& source, const TRect& source_rect) {
  const int width = std::min(dest.Width(), source_rect.Width());
  const int height = std::min(dest.Height(), source_rect.Height());
  RasterOp(*this, {dest.Left, dest.Top, dest.Left + width, dest.Top + height}, &source.Target(),
           source.ToBuffer(TPoint{source_rect.Left, source_rect.Top}), vcl::SRCCOPY);
}

int TCanvas::DrawText(std::string_view text, TRect& rect, unsigned format) {
  const backend::fonts::Font* font = Resolve(Font);
  if (!font) return 0;
  const backend::fonts::GlyphSurface surface{.pixels = pixels_.Row(0),
                                             .stride = pixels_.DeviceWidth(),
                                             .clip_left = clip_.Left,
                                             .clip_top = clip_.Top,
                                             .clip_right = clip_.Right,
                                             .clip_bottom = clip_.Bottom,
                                             .scale = pixels_.Scale()};
  TRect area = Offset(rect, origin_.X, origin_.Y);
  // With an empty clip there is no surface to draw on, but the call is still made for the height
  // and the rectangle it gives back.
  const int height = DrawTextBox(clip_.IsEmpty() ? nullptr : &surface, *font,
                                 ColorToPixel(Font.Color), (Font.Style & fsUnderline) != 0, text,
                                 area, format);
  rect = Offset(area, -origin_.X, -origin_.Y);
  return height;
}

int TCanvas::TextWidth(std::string_view text) {
  const backend::fonts::Font* font = Resolve(Font);
  return font ? vcl::TextWidth(*font, text) : 0;
}

int TCanvas::TextHeight(std::string_view) {
  const backend::fonts::Font* font = Resolve(Font);
  return font ? font->Metrics().height : 0;
}

void FocusRect(TCanvas& canvas, const TRect& r) {
  // The parity test uses the canvas coordinates, so the dots keep their rhythm around the corners,
  // and a corner visited by both loops gets the same answer twice.
  for (int x = r.Left; x < r.Right; ++x)
    for (int y : {r.Top, r.Bottom - 1})
      if ((x + y) % 2 == 0) canvas.SetPixel(x, y, 0);
  for (int y = r.Top; y < r.Bottom; ++y)
    for (int x : {r.Left, r.Right - 1})
      if ((x + y) % 2 == 0) canvas.SetPixel(x, y, 0);
}

void Frame3D(TCanvas& canvas, TRect& rect, TColor top_left, TColor bottom_right, int width) {
  for (int ring = 0; ring < width; ++ring) {
    const int l = rect.Left, t = rect.Top, r = rect.Right - 1, b = rect.Bottom - 1;
    canvas.Pen.Color = top_left;
    const TPoint upper[] = {{l, b}, {l, t}, {r, t}};
    canvas.Polyline(upper);
    canvas.Pen.Color = bottom_right;
    // Starts at the top-right corner, which the upper line leaves out, and aims one column past
    // the left side because LineTo omits its end. On a 4 x 4 rect at (0, 0) it runs from (3, 0) to
    // (3, 3) and back to (0, 3), so the bottom-left corner ends up in bottom_right.
    const TPoint lower[] = {{r, t}, {r, b}, {l - 1, b}};
    canvas.Polyline(lower);
    rect = {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
  }
}

}  // namespace vcl
