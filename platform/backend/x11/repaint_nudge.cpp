#include "platform/backend/x11/repaint_nudge.h"

namespace backend::x11 {

void NudgeRepaint(Display* display, Window window, const Rect& area, const Rect& popup) {
  // The corner on the side away from the popup's centre, in each direction:
  // that pixel is the least likely under the popup.
  const int x = (popup.left + popup.right) / 2 < (area.left + area.right) / 2 ? area.Width() - 1 : 0;
  const int y = (popup.top + popup.bottom) / 2 < (area.top + area.bottom) / 2 ? area.Height() - 1 : 0;
  XGCValues values{};
  values.graphics_exposures = False;  // no NoExpose events to answer
  const GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
  XCopyArea(display, window, window, gc, x, y, 1, 1, x, y);
  XFreeGC(display, gc);
}

}  // namespace backend::x11
