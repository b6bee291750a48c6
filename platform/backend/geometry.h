#pragma once
// Screen geometry in pixels: x grows to the right, y downwards.
#include <algorithm>

namespace backend {

struct Point {
  int x = 0, y = 0;
  friend bool operator==(Point, Point) = default;
};

struct Size {
  int width = 0, height = 0;
  friend bool operator==(Size, Size) = default;
};

// Right and bottom are exclusive: {0, 0, 2, 2} holds four pixels.
struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool Contains(Point p) const {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline Rect RectAt(Point origin, Size size) {
  return {origin.x, origin.y, origin.x + size.width, origin.y + size.height};
}

// The common part; empty (IsEmpty) when they do not overlap.
inline Rect Intersect(const Rect& a, const Rect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

}  // namespace backend
