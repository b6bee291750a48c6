#pragma once
// Where a centred window goes when the screen spans several monitors.
#include <X11/Xlib.h>

#include <optional>

#include "platform/backend/backend.h"

namespace backend::x11 {

// The monitor RandR calls primary, else its first one; none without RandR.
// Read once, and again only after RandR has told of a change to the screen,
// so that placing a window costs no round trip to the server.
class PrimaryMonitorWatch {
 public:
  // Asks RandR to tell of changes.
  explicit PrimaryMonitorWatch(Display* display);

  std::optional<Rect> Current();
  // Whether `event` is RandR telling of a change, which it takes in.
  bool Notice(XEvent& event);

 private:
  Display* display_;
  int event_base_ = -1;  // none without RandR
  std::optional<std::optional<Rect>> known_;
};

}  // namespace backend::x11
