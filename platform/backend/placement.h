#pragma once
// Where a placement puts a window on a display that lets the program choose
// (X11, the headless screen).
#include <optional>

#include "platform/backend/backend.h"

namespace backend {

// The client area of `size` that `placement` asks for. `owner` is the
// owner's client area while it is shown.
Rect PlaceOnScreen(const Placement& placement, Size size, const Rect& primary_monitor,
                   std::optional<Rect> owner);

}  // namespace backend
