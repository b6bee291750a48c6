#include "platform/backend/x11/stacking.h"

#include <memory>
#include <vector>

namespace backend::x11 {

void KeepAbove(Display* display, const std::function<std::optional<OwnWindow>(Window)>& own) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return;
  const std::unique_ptr<Window, int (*)(void*)> held(children, XFree);
  std::vector<Window> ours;      // from the lowest kept-above one up, bottom first
  std::vector<Rect> kept_above;  // the kept-above ones among them
  bool covered = false;
  for (unsigned i = 0; i < count; ++i) {
    if (const std::optional<OwnWindow> w = own(children[i])) {
      if (w->kept_above) kept_above.push_back(w->area);
      if (!kept_above.empty()) ours.push_back(children[i]);
      continue;
    }
    XWindowAttributes a;
    if (covered || kept_above.empty() || !XGetWindowAttributes(display, children[i], &a) ||
        a.map_state != IsViewable)
      continue;
    const Rect area = RectAt({a.x, a.y}, {a.width, a.height});
    for (const Rect& kept : kept_above) covered = covered || !Intersect(area, kept).IsEmpty();
  }
  if (!covered) return;
  for (Window w : ours) XRaiseWindow(display, w);
}

}  // namespace backend::x11
