#pragma once
// A popup without a window of alpha (no compositing manager runs) is shaped
// to the opaque pixels of its picture, so what lies beneath shows through
// its holes as it is, and the screen is never read (SHAPE extension).
#include <X11/Xlib.h>

#include "platform/backend/backend.h"

namespace backend::x11 {

bool HasShapeExtension(Display* display);

// The window's bounding shape: exactly the pixels of `picture` at least half
// opaque (all of them when the picture has no alpha); empty when none is.
void ShapeToOpaque(Display* display, Window window, const PixelView& picture);

// Back to the whole window.
void ClearShape(Display* display, Window window);

// An empty input shape: the pointer's events go to what lies beneath, as they
// do through a hint, and the pointer never leaves a window for the hint.
void PassPointerThrough(Display* display, Window window);

}  // namespace backend::x11
