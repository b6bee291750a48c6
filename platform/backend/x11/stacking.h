#pragma once
// Without a window manager nobody keeps a stay-on-top window above others,
// so the program does: when another client's window is mapped or restacked
// over one of its stay-on-top windows, they go back on top, the program's
// windows keeping their order. Left alone, so that two programs that stay on
// top never take turns raising themselves: override-redirect windows (menus,
// tooltips, which stand above for a moment) and windows that ask to stay
// above themselves (_NET_WM_STATE_ABOVE, as other copies of the program do).
// (A window manager reparents the program's windows, which are then not
// among the root's children, and keeping them above is its job, asked for
// by _NET_WM_STATE_ABOVE.) A window that raises itself whenever covered
// would answer every raise at once: the raises are paced (RaisePacer), so
// that such a rival costs the program a few raises, not thousands.
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <optional>
#include <set>

#include "platform/backend/backend.h"
#include "platform/backend/x11/atoms.h"

namespace backend::x11 {

// One of the program's windows, as the stacking sees it.
struct OwnWindow {
  bool kept_above = false;  // shown and stay-on-top
  Rect area;
};

// Whether a root event tells of another client's window the program may have
// to answer: a mapping or a restacking, not of an override-redirect window.
// `own` tells the program's windows from other programs' (nullopt).
using OwnWindows = std::function<std::optional<OwnWindow>(Window)>;
std::optional<Window> StackingSuspect(const XEvent& root_event, const OwnWindows& own);

// Raises the program's stay-on-top windows once if one of `suspects` now
// stands over one of them. True when it raised them.
bool KeepAbove(Display* display, const Atoms& atoms, const std::set<Window>& suspects,
               const OwnWindows& own);

// When the program may raise its windows next. The first raise after a
// quiet while comes at once; each one that follows soon after the one
// before waits twice as long as the last wait, from a quarter of a second
// up to four seconds, so a rival that keeps raising itself is answered a
// few times a second at first and then hardly at all.
class RaisePacer {
 public:
  using Time = std::chrono::milliseconds;  // on the backend's monotonic clock
  Time NextAllowed() const { return last_ + gap_; }
  void Raised(Time now);

 private:
  Time last_{-1'000'000};
  Time gap_{0};
};

}  // namespace backend::x11
