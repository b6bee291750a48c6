#pragma once
// Without a window manager nobody keeps a stay-on-top window above others,
// so the program does: whenever a window is mapped or restacked, a window
// not of the program's that stands over one of its stay-on-top windows sends
// them back on top, the program's windows keeping their order. (A window
// manager reparents the program's windows, which are then not among the
// root's children, and keeping them above is its job, asked for by
// _NET_WM_STATE_ABOVE.)
#include <X11/Xlib.h>

#include <functional>
#include <optional>

#include "platform/backend/backend.h"

namespace backend::x11 {

// One of the program's windows, as the stacking sees it.
struct OwnWindow {
  bool kept_above = false;  // shown and stay-on-top
  Rect area;
};

// `own` tells the program's windows from other programs' (nullopt).
void KeepAbove(Display* display, const std::function<std::optional<OwnWindow>(Window)>& own);

}  // namespace backend::x11
