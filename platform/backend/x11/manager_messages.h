#pragma once
// Requests to the window manager about one of the program's windows: client
// messages sent to the root window, where the manager redirects them.
#include <X11/Xlib.h>

#include <array>

namespace backend::x11 {

// Who asks, as the requests that carry it say: an application, not a pager.
inline constexpr long kSourceApplication = 1;

void SendToWindowManager(Display* display, Window window, Atom message,
                         const std::array<long, 5>& data);

}  // namespace backend::x11
