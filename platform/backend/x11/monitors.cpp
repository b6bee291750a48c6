/*
 * Keeps the primary monitor's rectangle and rereads it after RandR reports a change. The
 * constructor subscribes to those reports, Notice drops the kept value when one arrives, and the
 * next Current asks the server again. A negative event_base_ stands for a display without RandR,
 * where Current gives nothing and Notice takes no event.
 */
#include "platform/backend/x11/monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>

namespace backend::x11 {
namespace {

std::optional<Rect> ReadPrimaryMonitor(Display* display) {
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  const std::unique_ptr<XRRMonitorInfo, void (*)(XRRMonitorInfo*)> held(monitors,
                                                                        XRRFreeMonitors);
  if (!monitors || count <= 0) return std::nullopt;
  const XRRMonitorInfo* chosen = std::find_if(monitors, monitors + count,
                                              [](const XRRMonitorInfo& m) { return m.primary; });
  // No monitor is marked primary; the check above ensures there is a first one.
  if (chosen == monitors + count) chosen = monitors;
  return RectAt({chosen->x, chosen->y}, {chosen->width, chosen->height});
}

}  // namespace

PrimaryMonitorWatch::PrimaryMonitorWatch(Display* display) : display_(display) {
  int error_base = 0;
  if (!XRRQueryExtension(display, &event_base_, &error_base)) {
    event_base_ = -1;
    return;
  }
  // Monitors added, removed or made primary, and the screen's size.
  XRRSelectInput(display, DefaultRootWindow(display), RRScreenChangeNotifyMask);
}

std::optional<Rect> PrimaryMonitorWatch::Current() {
  if (event_base_ < 0) return std::nullopt;
  // The outer optional tells whether a read was made, the inner what it found, so a failed read is
  // also kept until the next notice.
  if (!known_) known_ = ReadPrimaryMonitor(display_);
  return *known_;
}

bool PrimaryMonitorWatch::Notice(XEvent& event) {
  if (event_base_ < 0 || event.type != event_base_ + RRScreenChangeNotify) return false;
  XRRUpdateConfiguration(&event);  // the screen's size as Xlib reports it
  known_.reset();
  return true;
}

}  // namespace backend::x11
