/*
 * Inspects and drives other clients' windows over a separate Xlib connection, opened on $DISPLAY
 * at construction, so that variable must name the server by then. Property lookups share one raw
 * read, whose item size is checked before the data is interpreted. Synthetic events start from a
 * zeroed structure and pass through one sender that ends in XSync, so the server has handled the
 * request when the call returns. The other methods use the connection unchecked: display() must be
 * non-null first.
 */
#include "tests/platform/backend/x11/x_probe.h"

#include <X11/Xatom.h>

namespace x11_test {
namespace {

// The raw property: its type, item size and items, freed with it.
struct Property {
  Atom type = None;
  // Stays 0 when the window lacks the property, which is how Words and Bytes come to return an
  // empty result.
  int format = 0;
  unsigned long count = 0;
  std::unique_ptr<unsigned char, decltype(&XFree)> data{nullptr, &XFree};
};

Property Read(Display* display, Window window, Atom name) {
  Property p;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The length counts 32-bit units, so 1 << 20 asks for at most 4 MiB.
  XGetWindowProperty(display, window, name, 0, 1 << 20, False, AnyPropertyType, &p.type,
                     &p.format, &p.count, &after, &data);
  p.data.reset(data);
  return p;
}

}  // namespace

XProbe::XProbe() : display_(XOpenDisplay(nullptr), &XCloseDisplay) {}

Atom XProbe::Intern(const char* name) const { return XInternAtom(display(), name, False); }

std::vector<std::uint32_t> XProbe::Words(Window window, const char* property) const {
  const Property p = Read(display(), window, Intern(property));
  if (p.format != 32) return {};
  // Xlib hands 32-bit items over as longs, sign-extended.
  const auto* items = reinterpret_cast<const long*>(p.data.get());
  std::vector<std::uint32_t> words;
  // The cast keeps the low 32 bits: 0xFFFFFFFF arrives as -1 where longs have 64 bits and comes
  // out as 0xFFFFFFFF again.
  for (unsigned long i = 0; i < p.count; ++i) words.push_back(std::uint32_t(items[i]));
  return words;
}

XProbe::Text XProbe::Bytes(Window window, const char* property) const {
  const Property p = Read(display(), window, Intern(property));
  if (p.format != 8) return {};
  std::unique_ptr<char, decltype(&XFree)> type(XGetAtomName(display(), p.type), &XFree);
  // The explicit count keeps zero bytes inside the property, where a C string would end at the
  // first.
  return {type.get(), std::string(reinterpret_cast<const char*>(p.data.get()), p.count)};
}

Window XProbe::Focus() const {
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display(), &focus, &revert);
  return focus;
}

backend::Rect XProbe::ScreenRect(Window window) const {
  XWindowAttributes a{};
  XGetWindowAttributes(display(), window, &a);
  int x = 0, y = 0;
  Window child = None;
  // The x and y in the attributes are relative to the parent, which may be a frame, so the
  // window's origin is translated to the root instead.
  XTranslateCoordinates(display(), window, DefaultRootWindow(display()), 0, 0, &x, &y, &child);
  return backend::RectAt({x, y}, {a.width, a.height});
}

Window XProbe::Frame(Window window) const {
  const Window root = DefaultRootWindow(display());
  for (;;) {
    Window parent = None, unused = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display(), window, &unused, &parent, &children, &count)) return window;
    if (children) XFree(children);
    // Stops at the ancestor directly below the root: for root > frame > window that is the frame,
    // and an unframed window is returned on the first pass.
    if (parent == root || parent == None) return window;
    window = parent;
  }
}

void XProbe::Send(Window window, long mask, XEvent& event) const {
  XSendEvent(display(), window, False, mask, &event);
  XSync(display(), False);
}

void XProbe::SendKey(Window window, KeySym key, unsigned state, bool press) const {
  XEvent e{};
  e.xkey.type = press ? KeyPress : KeyRelease;
  e.xkey.window = window;
  e.xkey.root = DefaultRootWindow(display());
  e.xkey.same_screen = True;
  e.xkey.state = state;
  // A key event carries a keycode, not a symbol, so a shifted symbol also needs its modifier in
  // `state`.
  e.xkey.keycode = XKeysymToKeycode(display(), key);
  Send(window, press ? KeyPressMask : KeyReleaseMask, e);
}

void XProbe::SendButton(Window window, unsigned button, bool press) const {
  XEvent e{};
  e.xbutton.type = press ? ButtonPress : ButtonRelease;
  e.xbutton.window = window;
  e.xbutton.root = DefaultRootWindow(display());
  e.xbutton.same_screen = True;
  e.xbutton.button = button;
  Send(window, press ? ButtonPressMask : ButtonReleaseMask, e);
}

void XProbe::SendDeleteRequest(Window window) const {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = window;
  e.xclient.message_type = Intern("WM_PROTOCOLS");
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(Intern("WM_DELETE_WINDOW"));
  e.xclient.data.l[1] = CurrentTime;
  // With an empty mask the X server delivers the event to the client that created the window,
  // whatever events it selected.
  Send(window, NoEventMask, e);
}

void XProbe::WarpPointer(backend::Point screen) const {
  XWarpPointer(display(), None, DefaultRootWindow(display()), 0, 0, 0, 0, screen.x, screen.y);
  XSync(display(), False);
}

}  // namespace x11_test
