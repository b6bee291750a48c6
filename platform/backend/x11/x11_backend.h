#pragma once
// The backend on an X server, through Xlib. Xlib itself stays inside this
// folder's sources.
#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace backend::x11 {

// The display named by $DISPLAY; nullptr and the reason when it is unset,
// cannot be opened or its pixel layout is not one the backend draws on.
// A WindowId it hands out is the X window's id, so other X clients (tools,
// tests) can find the window. It works at the desktop's device scale
// (device_scale.h).
std::unique_ptr<Backend> OpenX11Backend(std::string& error);

}  // namespace backend::x11
