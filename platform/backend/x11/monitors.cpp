#include "platform/backend/x11/monitors.h"

#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <memory>

namespace backend::x11 {

std::optional<Rect> PrimaryMonitor(Display* display) {
  int event_base = 0, error_base = 0;
  if (!XRRQueryExtension(display, &event_base, &error_base)) return std::nullopt;
  int count = 0;
  XRRMonitorInfo* monitors = XRRGetMonitors(display, DefaultRootWindow(display), True, &count);
  const std::unique_ptr<XRRMonitorInfo, void (*)(XRRMonitorInfo*)> held(monitors,
                                                                        XRRFreeMonitors);
  if (!monitors || count <= 0) return std::nullopt;
  const XRRMonitorInfo* chosen = std::find_if(monitors, monitors + count,
                                              [](const XRRMonitorInfo& m) { return m.primary; });
  if (chosen == monitors + count) chosen = monitors;
  return RectAt({chosen->x, chosen->y}, {chosen->width, chosen->height});
}

}  // namespace backend::x11
