/*
 * Finds out whether other clients' windows have come to cover the program's stay-on-top ones, and
 * raises those again. The caller gathers what StackingSuspect picks from root events into a set,
 * which KeepAbove checks against the server's current stacking. RaisePacer holds no timer: its
 * caller must wait for NextAllowed and report each successful raise.
 */
#include "platform/backend/x11/stacking.h"

#include <X11/Xatom.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace backend::x11 {
namespace {

using XFreed = std::unique_ptr<unsigned char, int (*)(void*)>;

bool AsksToStayAbove(Display* display, const Atoms& atoms, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, atoms[kNetWmState], 0, 32, False, XA_ATOM, &type,
                         &format, &count, &after, &data) != Success)
    return false;
  const XFreed held(data, XFree);
  // A window without the property still yields Success, with type None and format 0.
  if (type != XA_ATOM || format != 32 || !data) return false;
  // Xlib hands out format 32 items as longs, even where a long has 64 bits.
  const auto* states = reinterpret_cast<const unsigned long*>(data);
  for (unsigned long i = 0; i < count; ++i)
    if (states[i] == atoms[kNetWmStateAbove]) return true;
  return false;
}

// Whether `window`, standing above the kept-above windows `kept`, covers one
// of them in a way the program answers.
bool Covers(Display* display, const Atoms& atoms, Window window, const std::vector<Rect>& kept) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable ||
      a.override_redirect)
    return false;
  // The position is the border's outer corner, but the size leaves the border out.
  const Rect area = RectAt({a.x, a.y}, {a.width + 2 * a.border_width, a.height + 2 * a.border_width});
  bool over = false;
  for (const Rect& k : kept) over = over || !Intersect(area, k).IsEmpty();
  return over && !AsksToStayAbove(display, atoms, window);
}

}  // namespace

std::optional<Window> StackingSuspect(const XEvent& e, const OwnWindows& own) {
  Window window = None;
  if (e.type == MapNotify && !e.xmap.override_redirect)
    window = e.xmap.window;
  else if (e.type == ConfigureNotify && !e.xconfigure.override_redirect)
    window = e.xconfigure.window;
  if (window == None || own(window)) return std::nullopt;
  return window;
}

bool KeepAbove(Display* display, const Atoms& atoms, const std::set<Window>& suspects,
               const OwnWindows& own) {
  Window root = None, parent = None, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
    return false;
  const std::unique_ptr<Window, int (*)(void*)> held(children, XFree);
  std::vector<Window> ours;      // from the lowest kept-above one up, bottom first
  std::vector<Rect> kept_above;  // the kept-above ones among them
  bool covered = false;
  for (unsigned i = 0; i < count; ++i) {
    // XQueryTree lists bottom first, so a suspect is tested only against kept-above windows
    // beneath it.
    if (const std::optional<OwnWindow> w = own(children[i])) {
      if (w->kept_above) kept_above.push_back(w->area);
      if (!kept_above.empty()) ours.push_back(children[i]);
      continue;
    }
    if (!covered && !kept_above.empty() && suspects.count(children[i]))
      covered = Covers(display, atoms, children[i], kept_above);
  }
  if (!covered) return false;
  // Each raise goes to the very top, so bottom first keeps the order: A, then B, leaves B over A.
  for (Window w : ours) XRaiseWindow(display, w);
  return true;
}

void RaisePacer::Raised(Time now) {
  constexpr Time kFirstGap{250}, kLongestGap{4000};
  // Raises in quick succession get gaps of 0, 250, 500, 1000, 2000, then 4000 ms; a pause beyond
  // both 500 ms and twice the gap resets it to 0.
  const bool soon_after = now - last_ <= std::max(2 * gap_, 2 * kFirstGap);
  gap_ = soon_after ? std::clamp(2 * gap_, kFirstGap, kLongestGap) : Time{0};
  last_ = now;
}

}  // namespace backend::x11
