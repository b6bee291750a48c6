#pragma once
// The backend on an X server, through Xlib. Xlib itself stays inside this
// folder's sources.
#include <memory>

#include "platform/backend/backend.h"
#include "platform/rtl/result.h"

namespace backend::x11 {

// The display named by $DISPLAY; fails, saying why, when it is unset,
// cannot be opened or its pixel layout is not one the backend draws on.
// A WindowId it hands out is the X window's id, so other X clients (tools,
// tests) can find the window. It works at the desktop's device scale
// (device_scale.h).
rtl::Result<std::unique_ptr<Backend>> OpenX11Backend();

}  // namespace backend::x11
