#pragma once
// Where a centred window goes when the screen spans several monitors.
#include <X11/Xlib.h>

#include <optional>

#include "platform/backend/backend.h"

namespace backend::x11 {

// The monitor RandR calls primary, else its first one; none without RandR.
std::optional<Rect> PrimaryMonitor(Display* display);

}  // namespace backend::x11
