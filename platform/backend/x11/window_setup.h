#pragma once
// The X windows of each kind, with the properties a window manager reads
// when it takes a window on.
#include <X11/Xlib.h>

#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/x11/alpha_visual.h"
#include "platform/backend/x11/atoms.h"

namespace backend::x11 {

// Created unmapped, with everything set that must be there before mapping;
// of `alpha`'s visual where given (a popup over a compositing manager),
// else of the screen's.
Window CreateXWindow(Display* display, const Atoms& atoms, const WindowOptions& options,
                     const AlphaVisual* alpha);

void SetTitle(Display* display, const Atoms& atoms, Window window,
              std::string_view title);

// Position and size as the user's choice, and the size fixed.
void SetPlacement(Display* display, Window window, const Rect& client);

// The state a window manager reads when the window is mapped: stay on top,
// and no taskbar or pager entry for a borderless window. And the request to
// stay on top for a manager that manages the window already.
void SetInitialState(Display* display, const Atoms& atoms, Window window, WindowKind kind,
                     bool stay_on_top);
void RequestAbove(Display* display, const Atoms& atoms, Window window);

}  // namespace backend::x11
