#pragma once
// Pictures to and from the X server. The backend runs only on screens whose
// pixels are laid out as ours (0x00RRGGBB in 32 bits, in this machine's byte
// order), so pixels travel without conversion.
#include <X11/Xlib.h>

#include <cstdint>

#include "platform/backend/backend.h"

namespace backend::x11 {

bool HasOurPixelLayout(Display* display);

// How a drawable takes pixels: the screen's depth (24, the top byte
// ignored) or a visual with alpha (32, the top byte the opacity).
struct Drawing {
  GC gc;
  int depth;
};

// The `area` part of `picture` to the same place in `target`, a window or a
// pixmap of `drawing`'s depth.
void PutPixels(Display* display, Drawable target, Drawing drawing, const PixelView& picture,
               const Rect& area);

// What `window` shows in `area` (window coordinates) into `out`, rows
// `stride` pixels apart; fails when the server refuses. (For tests: the
// program never reads the screen.)
rtl::Result<> GetPixels(Display* display, Window window, const Rect& area,
               std::uint32_t* out, int stride);

}  // namespace backend::x11
