#pragma once
// The X windows of each kind, with the properties a window manager reads
// when it takes a window on.
#include <X11/Xlib.h>

#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/x11/atoms.h"

namespace backend::x11 {

// Created unmapped, with everything set that must be there before mapping.
Window CreateXWindow(Display* display, const Atoms& atoms,
                     const WindowOptions& options);

void SetTitle(Display* display, const Atoms& atoms, Window window,
              std::string_view title);

// Position and size as the user's choice, and the size fixed.
void SetPlacement(Display* display, Window window, const Rect& client);

// Stay on top: the state a window manager reads when the window is mapped,
// and the request for one that manages it already.
void SetAboveState(Display* display, const Atoms& atoms, Window window);
void RequestAbove(Display* display, const Atoms& atoms, Window window);

}  // namespace backend::x11
