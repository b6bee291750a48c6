// TCanvas::RoundRect. The shape is the set of pixels whose centres lie in the
// rounded rectangle (each corner a quarter of the ellipse that fills an
// ellipse_width x ellipse_height box in that corner); its outline is every
// pixel of the shape with a side-by-side neighbour outside it, which gives a
// connected, 1-pixel line that stays inside the rectangle.
#include <algorithm>
#include <cstdint>

#include "platform/vcl/graphics/canvas.h"

namespace vcl {
namespace {

// A corner's ellipse in a box of width x height.
struct CornerEllipse {
  int width;
  int height;

  // Whether the centre of pixel (column, row), counted from the box's outer
  // corner, lies in the ellipse or beyond its half towards the box's middle.
  bool Covers(int column, int row) const {
    if (2 * column + 1 >= width || 2 * row + 1 >= height) return true;
    const std::int64_t x = 2 * column + 1 - width, y = 2 * row + 1 - height;
    const std::int64_t w = width, h = height;
    return x * x * h * h + y * y * w * w <= w * w * h * h;
  }

  // The pixels the corner takes off the row `row` pixels from the edge.
  int Inset(int row) const {
    int low = 0, high = width / 2;  // Covers(high, row) always holds
    while (low < high) {
      const int mid = (low + high) / 2;
      if (Covers(mid, row))
        high = mid;
      else
        low = mid + 1;
    }
    return low;
  }
};

// The columns of one row of the shape, first..last; empty when first > last.
struct Span {
  int first = 0;
  int last = -1;
  bool Empty() const { return first > last; }
};

}  // namespace

void TCanvas::RoundRect(int left, int top, int right, int bottom, int ellipse_width,
                        int ellipse_height) {
  TRect shape = ToBuffer(TRect{left, top, right, bottom});
  if (Pen.Style == psClear) shape = {shape.Left, shape.Top, shape.Right - 1, shape.Bottom - 1};
  if (shape.IsEmpty()) return;
  const CornerEllipse corner{std::clamp(ellipse_width, 0, shape.Width()),
                             std::clamp(ellipse_height, 0, shape.Height())};
  const auto span = [&](int y) {
    if (y < shape.Top || y >= shape.Bottom) return Span{};
    const int inset = corner.Inset(std::min(y - shape.Top, shape.Bottom - 1 - y));
    return Span{shape.Left + inset, shape.Right - 1 - inset};
  };

  const std::uint32_t ink = ColorToPixel(Pen.Color);
  const int first_row = std::max(shape.Top, clip_.Top),
            end_row = std::min(shape.Bottom, clip_.Bottom);
  for (int y = first_row; y < end_row; ++y) {
    const Span row = span(y);
    if (row.Empty()) continue;
    if (Pen.Style == psClear) {
      FillBrush({row.first, y, row.last + 1, y + 1});
      continue;
    }
    const Span above = span(y - 1), below = span(y + 1);
    if (above.Empty() || below.Empty()) {
      FillClipped({row.first, y, row.last + 1, y + 1}, ink);
      continue;
    }
    // Outline: the pixels beyond either neighbour row's ends, and the row's own ends.
    const int left_end = std::max(row.first, std::max(above.first, below.first) - 1);
    const int right_start = std::min(row.last, std::min(above.last, below.last) + 1);
    FillClipped({row.first, y, left_end + 1, y + 1}, ink);
    FillClipped({right_start, y, row.last + 1, y + 1}, ink);
    FillBrush({left_end + 1, y, right_start, y + 1});
  }
}

}  // namespace vcl
