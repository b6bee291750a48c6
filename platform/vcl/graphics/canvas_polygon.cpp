// TCanvas::Polygon. The fill samples each pixel at its own point: a row y
// meets an edge when y lies in [upper end, lower end), and a pixel is filled
// from the first column at or right of one crossing up to, not including,
// the first column at or right of the next (alternate rule). So points on the
// shape's top and left edges are filled, those on its right and bottom are not.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/vcl/graphics/canvas.h"

namespace vcl {
namespace {

// The smallest integer not below numerator / denominator, denominator > 0.
int CeilDiv(std::int64_t numerator, std::int64_t denominator) {
  return int(numerator >= 0 ? (numerator + denominator - 1) / denominator
                            : -(-numerator / denominator));
}

// The first column at or right of where the edge a-b crosses row y.
int Crossing(TPoint a, TPoint b, int y) {
  std::int64_t run = std::int64_t(y - a.Y) * (b.X - a.X), rise = b.Y - a.Y;
  if (rise < 0) run = -run, rise = -rise;
  return a.X + CeilDiv(run, rise);
}

}  // namespace

void TCanvas::Polygon(std::span<const TPoint> points) {
  if (points.empty()) return;
  if (Brush.Style != bsClear) {
    std::vector<TPoint> corners(points.size());
    std::transform(points.begin(), points.end(), corners.begin(),
                   [&](TPoint p) { return ToBuffer(p); });
    const auto [lowest, highest] = std::minmax_element(
        corners.begin(), corners.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; });
    std::vector<int> crossings;
    for (int y = std::max(lowest->Y, clip_.Top); y < std::min(highest->Y, clip_.Bottom); ++y) {
      crossings.clear();
      for (std::size_t i = 0; i < corners.size(); ++i) {
        const TPoint a = corners[i], b = corners[(i + 1) % corners.size()];
        if (std::min(a.Y, b.Y) <= y && y < std::max(a.Y, b.Y))
          crossings.push_back(Crossing(a, b, y));
      }
      std::sort(crossings.begin(), crossings.end());
      for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        FillBrush({crossings[i], y, crossings[i + 1], y + 1});
    }
  }
  if (Pen.Style == psClear) return;
  const TPoint pen_at = pen_pos_;
  Polyline(points);
  LineTo(points[0].X, points[0].Y);
  pen_pos_ = pen_at;
}

}  // namespace vcl
