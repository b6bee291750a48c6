#pragma once
// weston 10 shows a newly mapped override-redirect window of its XWayland
// only once it repaints its output for some other reason: neither the
// mapping nor the window's own pictures have it repaint. With no pointer
// moving over weston's output nothing else does, and the mapped hint never
// shows. Drawing anything into another shown window of the client does.
#include <X11/Xlib.h>

#include "platform/backend/backend.h"

namespace backend::x11 {

// Copies one pixel of `window` onto itself, where it is farthest from
// `popup` (both on the screen, `window`'s area being `area`): the pixels stay
// as they are, the server still reports the drawing to the compositor.
void NudgeRepaint(Display* display, Window window, const Rect& area, const Rect& popup);

}  // namespace backend::x11
