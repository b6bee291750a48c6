/*
 * Plain integer value types for the drawing code. Intersection is left to the backend, with the
 * rectangle converted field by field on the way there and back.
 */
#pragma once
// Points and rectangles; a rectangle covers Left..Right-1 x Top..Bottom-1,
// as the backend's does, under the class library's names.
#include "platform/backend/geometry.h"

namespace vcl {

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
};

struct TRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;

  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  // Inverted rectangles count as empty too: Left 5 and Right 3 give Width() -2.
  bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
  friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }

inline backend::Rect ToBackend(const TRect& r) { return {r.Left, r.Top, r.Right, r.Bottom}; }
inline TRect FromBackend(const backend::Rect& r) { return {r.left, r.top, r.right, r.bottom}; }

inline TRect Intersect(const TRect& a, const TRect& b) {
  return FromBackend(backend::Intersect(ToBackend(a), ToBackend(b)));
}

// Moves without resizing: {0, 0, 8, 8} by (-2, 3) gives {-2, 3, 6, 11}.
inline TRect Offset(const TRect& r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

}  // namespace vcl
