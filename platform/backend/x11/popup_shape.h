#pragma once
// A hint is composed over a copy of the screen beneath it, and that copy is
// stale as soon as the screen changes, or from the start under a compositing
// manager. So a popup's window is shaped to the pixels it changed and the
// real screen shows through everywhere else (SHAPE extension).
#include <X11/Xlib.h>

#include <cstdint>
#include <vector>

#include "platform/backend/backend.h"

namespace backend::x11 {

bool HasShapeExtension(Display* display);

// What the screen showed beneath a popup just before it was mapped.
struct Backdrop {
  Size size;
  std::vector<std::uint32_t> pixels;  // size.width per row
};

// The window's bounding shape: exactly the pixels where `presented` differs
// from `beneath`; empty when none does.
void ShapeToChanges(Display* display, Window window, const Backdrop& beneath,
                    const PixelView& presented);

// Back to the whole window.
void ClearShape(Display* display, Window window);

// An empty input shape: the pointer's events go to what lies beneath, as they
// do through a hint, and the pointer never leaves a window for the hint.
void PassPointerThrough(Display* display, Window window);

}  // namespace backend::x11
