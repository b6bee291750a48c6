#include "platform/backend/x11/x11_backend.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

#include "platform/backend/device_scale.h"
#include "platform/backend/scaled_backend.h"
#include "platform/backend/x11/atoms.h"
#include "platform/backend/x11/connection_deadline.h"
#include "platform/backend/x11/keys.h"
#include "platform/backend/x11/manager_arrival.h"
#include "platform/backend/x11/monitors.h"
#include "platform/backend/x11/pixels.h"
#include "platform/backend/x11/popup_shape.h"
#include "platform/backend/x11/stacking.h"
#include "platform/backend/x11/text_input.h"
#include "platform/backend/x11/window_setup.h"
#include "platform/backend/x11/x_errors.h"
#include "platform/backend/x11/xft_resources.h"
#include "platform/rtl/translation.h"

namespace backend::x11 {
namespace {

using DisplayPtr = std::unique_ptr<Display, decltype(&XCloseDisplay)>;

struct XWindow {
  Window xid = None;
  WindowKind kind = WindowKind::Borderless;
  bool stay_on_top = false;
  WindowId owner = 0;
  bool shown = false;   // as the program asked
  bool mapped = false;  // as the server last told
  bool managed = false;  // a window manager has taken it on (reparented it)
  bool focus_when_mapped = false;
  Rect area;  // on the screen, as the server has it
  Rect client;  // as the program asked: `area` is never empty
  // A shown popup's: what lay beneath it when it was mapped. A hidden one's:
  // what CaptureBeneath last read there, for its next showing.
  std::optional<Backdrop> backdrop;
  // Presented while hidden: the server shows that picture at the mapping,
  // and as long as it is the last one presented, at every expose.
  bool shows_picture_at_mapping = false;
};

Point Where(int x, int y) { return {x, y}; }

constexpr int kEventsPerTurn = 64;

// X windows are at least one pixel wide and high.
Rect XArea(const Rect& client) {
  return RectAt({client.left, client.top},
                {std::max(client.Width(), 1), std::max(client.Height(), 1)});
}

class X11Backend final : public Backend {
 public:
  X11Backend(DisplayPtr display, const Atoms& atoms)
      : display_(std::move(display)),
        atoms_(atoms),
        text_(display_.get()),
        monitors_(display_.get()),
        shapes_(HasShapeExtension(display_.get())) {
    // The root's children mapping and restacking, to keep ours above.
    // And a window manager's arrival, to ask it for the focus.
    XSelectInput(display_.get(), DefaultRootWindow(display_.get()),
                 SubstructureNotifyMask | kManagerArrivalMask);
  }

  Size ScreenSize() override {
    const int screen = DefaultScreen(display_.get());
    return {DisplayWidth(display_.get(), screen),
            DisplayHeight(display_.get(), screen)};
  }

  Rect PrimaryMonitor() override {
    return monitors_.Current().value_or(RectAt({}, ScreenSize()));
  }

  WindowId CreateWindow(const WindowOptions& options) override {
    XWindow w;
    w.xid = CreateXWindow(display_.get(), atoms_, options);
    if (options.kind == WindowKind::Popup && shapes_) PassPointerThrough(display_.get(), w.xid);
    w.kind = options.kind;
    w.stay_on_top = options.stay_on_top;
    w.owner = options.transient_for;
    w.area = XArea(options.bounds);
    w.client = options.bounds;
    const auto id = static_cast<WindowId>(w.xid);
    windows_.emplace(id, w);
    XFlush(display_.get());
    return id;
  }

  void DestroyWindow(WindowId id) override {
    XWindow* w = Find(id);
    if (!w) return;
    const bool had_focus = HoldsFocus(id, *w);
    text_.Forget(w->xid);
    XDestroyWindow(display_.get(), w->xid);
    if (had_focus) FocusOwner(id, *w);
    if (active_ == id) active_ = 0;
    windows_.erase(id);
    XFlush(display_.get());
  }

  void ShowWindow(WindowId id, bool show) override {
    XWindow* w = Find(id);
    if (!w) return;
    Display* d = display_.get();
    if (!show) {
      if (!w->shown) return;
      const bool had_focus = HoldsFocus(id, *w);
      w->shown = w->focus_when_mapped = false;
      w->backdrop.reset();
      XWithdrawWindow(d, w->xid, DefaultScreen(d));
      if (had_focus) FocusOwner(id, *w);
      if (active_ == id) active_ = 0;
    } else {
      const bool focusable = w->kind != WindowKind::Popup;
      if (focusable) active_ = id;
      if (!w->shown) {
        w->shown = true;
        w->focus_when_mapped = focusable;
        // Read by a window manager when it takes the window on; once the
        // window is managed the property is the manager's, and withdrawing
        // it clears it, so it is set afresh for every mapping.
        SetInitialState(d, atoms_, w->xid, w->kind, w->stay_on_top);
        if (w->kind == WindowKind::Popup) TakeBackdrop(*w);
        XMapRaised(d, w->xid);
      } else {
        XRaiseWindow(d, w->xid);
        if (focusable) Focus(*w);
      }
      if (w->stay_on_top) RequestAbove(d, atoms_, w->xid);
    }
    XFlush(d);
  }

  void SetBounds(WindowId id, Rect client) override {
    XWindow* w = Find(id);
    if (!w) return;
    if (w->kind != WindowKind::Popup)
      SetPlacement(display_.get(), w->xid, client);
    const Rect area = XArea(client);
    // What lay beneath the old place says nothing about the new one: the
    // popup shows whole, as without shapes.
    if (area != w->area && w->backdrop) {
      w->backdrop.reset();
      ClearShape(display_.get(), w->xid);
    }
    w->area = area;
    w->client = client;
    XMoveResizeWindow(display_.get(), w->xid, area.left, area.top,
                      static_cast<unsigned>(area.Width()),
                      static_cast<unsigned>(area.Height()));
    XFlush(display_.get());
  }

  void SetTitle(WindowId id, std::string_view title) override {
    if (XWindow* w = Find(id)) {
      x11::SetTitle(display_.get(), atoms_, w->xid, title);
      XFlush(display_.get());
    }
  }

  void Present(WindowId id, const PixelView& whole_client) override {
    XWindow* w = Find(id);
    if (!w) return;
    const Rect area = RectAt({}, {whole_client.width, whole_client.height});
    if (area.IsEmpty()) return;
    if (!w->shown) {
      if (w->kind != WindowKind::Popup) ShowAtMapping(*w, whole_client, area);
      return;
    }
    if (w->shows_picture_at_mapping) {
      // A new picture: no background again, so that the server never
      // repaints the old one over the window, and exposes are painted.
      XSetWindowBackgroundPixmap(display_.get(), w->xid, None);
      w->shows_picture_at_mapping = false;
    }
    if (w->backdrop) ShapeToChanges(display_.get(), w->xid, *w->backdrop, whole_client);
    PutPixels(display_.get(), w->xid, whole_client, area);
    XFlush(display_.get());
  }

  rtl::Result<> CaptureScreen(Rect area, std::uint32_t* out) override {
    const Rect seen = Intersect(area, RectAt({}, ScreenSize()));
    if (seen.IsEmpty()) return rtl::Error{"no part of the area is on the screen"};
    std::uint32_t* at = out + static_cast<std::ptrdiff_t>(seen.top - area.top) * area.Width() +
                        (seen.left - area.left);
    return GetPixels(display_.get(), DefaultRootWindow(display_.get()), seen, at,
                     area.Width());
  }

  rtl::Result<> CaptureBeneath(WindowId id, std::uint32_t* out) override {
    XWindow* w = Find(id);
    if (!w) return rtl::Error{"no such window"};
    rtl::Result<> captured = CaptureScreen(w->client, out);
    if (captured && w->kind == WindowKind::Popup && !w->shown && shapes_) {
      Backdrop beneath{{w->client.Width(), w->client.Height()}, {}};
      beneath.pixels.assign(out, out + static_cast<std::size_t>(w->client.Width()) *
                                           static_cast<std::size_t>(w->client.Height()));
      w->backdrop = std::move(beneath);
    }
    return captured;
  }

  Point CursorPos() override {
    Window root, child;
    int root_x = 0, root_y = 0, x, y;
    unsigned mask;
    XQueryPointer(display_.get(), DefaultRootWindow(display_.get()), &root,
                  &child, &root_x, &root_y, &x, &y, &mask);
    return {root_x, root_y};
  }

  // Events the program has no message for are handled here; after a bounded
  // number of them the caller gets its turn (its timers, its painting) even
  // while another client floods the connection.
  std::optional<Event> PollEvent() override {
    for (int unanswered = 0; unanswered < kEventsPerTurn && XPending(display_.get()) > 0;
         ++unanswered) {
      XEvent e;
      XNextEvent(display_.get(), &e);
      if (text_.Filter(e)) continue;
      if (auto event = Translate(e)) return event;
    }
    // Once for the whole burst of mappings and restackings, at the pace
    // the pacer allows.
    if (!stacking_suspects_.empty() && raises_.NextAllowed() <= Now()) {
      if (KeepAbove(display_.get(), atoms_, stacking_suspects_, Ours())) raises_.Raised(Now());
      stacking_suspects_.clear();
    }
    return std::nullopt;
  }

  void WaitForEvent(std::chrono::milliseconds timeout) override { WaitForEventOr(timeout, {}); }

  void WaitForEventOr(std::chrono::milliseconds timeout, std::span<pollfd> also) override {
    for (pollfd& fd : also) fd.revents = 0;
    if (XPending(display_.get()) > 0) return;  // also sends what is queued
    if (!stacking_suspects_.empty())  // a raise held back by the pacer
      timeout = std::min(timeout, std::max(raises_.NextAllowed() - Now(), decltype(timeout){0}));
    std::vector<pollfd> fds(also.begin(), also.end());
    fds.push_back({ConnectionNumber(display_.get()), POLLIN, 0});
    poll(fds.data(), fds.size(),
         static_cast<int>(std::clamp<std::chrono::milliseconds::rep>(
             timeout.count(), 0, INT_MAX)));
    std::copy_n(fds.begin(), also.size(), also.begin());
  }

  std::chrono::milliseconds Now() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }

  void Beep() override {
    XBell(display_.get(), 0);
    XFlush(display_.get());
  }

 private:
  XWindow* Find(WindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  // The picture becomes the hidden window's background, which the server
  // paints as it maps the window: the window shows its content at once, not
  // one round trip later, when its first expose has reached the program and
  // the program's picture the server. (A popup is shaped as it is shown, so
  // it keeps to painting on its expose.)
  void ShowAtMapping(XWindow& w, const PixelView& picture, const Rect& area) {
    Display* d = display_.get();
    const int screen = DefaultScreen(d);
    const Pixmap pixmap =
        XCreatePixmap(d, w.xid, static_cast<unsigned>(area.Width()),
                      static_cast<unsigned>(area.Height()), unsigned(DefaultDepth(d, screen)));
    PutPixels(d, pixmap, picture, area);
    XSetWindowBackgroundPixmap(d, w.xid, pixmap);
    XFreePixmap(d, pixmap);  // the window holds it while it is the background
    w.shows_picture_at_mapping = true;
  }

  // Taken before the popup is mapped, so it is not part of it, unless
  // CaptureBeneath took it already. The shape of the last showing goes first:
  // the whole window is exposed, and its first Present shapes it anew.
  // Without shapes, or wholly off the screen, the popup shows whole.
  void TakeBackdrop(XWindow& w) {
    if (!shapes_) return;
    ClearShape(display_.get(), w.xid);
    if (w.backdrop) return;
    Backdrop beneath{{w.area.Width(), w.area.Height()}, {}};
    beneath.pixels.resize(static_cast<std::size_t>(w.area.Width()) *
                          static_cast<std::size_t>(w.area.Height()));
    if (CaptureScreen(w.area, beneath.pixels.data())) w.backdrop = std::move(beneath);
  }

  void Focus(const XWindow& w) {
    XSetInputFocus(display_.get(), w.xid, RevertToParent, CurrentTime);
  }

  // The server refuses the focus to a window that is not viewable yet, and
  // under a window manager the client can be mapped before its frame is; so
  // the focus is given at the mapping or, failing that, the first expose.
  void FocusOnceViewable(XWindow& w) {
    if (!w.focus_when_mapped) return;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display_.get(), w.xid, &attributes) ||
        attributes.map_state != IsViewable)
      return;
    w.focus_when_mapped = false;
    Focus(w);
  }

  // Tells the program's windows from other clients' for the stacking.
  OwnWindows Ours() {
    return [this](Window xid) -> std::optional<OwnWindow> {
      const XWindow* w = Find(static_cast<WindowId>(xid));
      if (!w) return std::nullopt;
      return OwnWindow{KeptAboveByUs(*w), w->area};
    };
  }

  // A window manager keeps a managed window above; the program keeps the
  // others.
  static bool KeptAboveByUs(const XWindow& w) {
    return w.stay_on_top && w.shown && w.kind != WindowKind::Popup && !w.managed;
  }
  bool KeepsWindowsAbove() const {
    return std::any_of(windows_.begin(), windows_.end(),
                       [](const auto& entry) { return KeptAboveByUs(entry.second); });
  }

  // A focused window that hides or goes gives the focus to its owner. Asked
  // before it goes; the server is asked too, as its FocusIn may still be on
  // the way (a dialog closed at once after it was shown).
  bool HoldsFocus(WindowId id, const XWindow& w) {
    if (focused_ == id) return true;
    if (!w.owner || w.kind == WindowKind::Popup) return false;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display_.get(), &focus, &revert);
    return focus == w.xid;
  }

  void FocusOwner(WindowId id, const XWindow& w) {
    if (focused_ == id) focused_ = 0;
    const XWindow* owner = Find(w.owner);
    if (owner && owner->shown && owner->mapped) {
      Focus(*owner);
      active_ = w.owner;
    }
  }

  // Once a window manager that came after the active window has taken it
  // on, the window asks for the focus as at its mapping: of the manager,
  // and of the server once it is viewable. Once for each arrival.
  void AskForFocusOnceManaged() {
    XWindow* w = Find(active_);
    if (!focus_owed_ || !w || !w->shown || !w->managed) return;
    focus_owed_ = false;
    AskToActivate(display_.get(), atoms_, w->xid);
    w->focus_when_mapped = true;
    FocusOnceViewable(*w);
  }

  std::optional<Event> Translate(XEvent& e) {
    if (e.xany.window == DefaultRootWindow(display_.get())) {
      if (monitors_.Notice(e)) return std::nullopt;
      if (ArrivalOfManager(e, atoms_)) {
        focus_owed_ = true;
        AskForFocusOnceManaged();
        return std::nullopt;
      }
      // Under a window manager nothing is to be done: not even a look.
      if (!KeepsWindowsAbove()) return std::nullopt;
      if (const std::optional<Window> suspect = StackingSuspect(e, Ours()))
        stacking_suspects_.insert(*suspect);
      return std::nullopt;
    }
    const auto id = static_cast<WindowId>(e.xany.window);
    XWindow* w = Find(id);
    if (!w) return std::nullopt;
    Event event;
    event.window = id;
    switch (e.type) {
      case KeyPress:
      case KeyRelease: {
        event.type = e.type == KeyPress ? EventType::KeyDown : EventType::KeyUp;
        KeySym typed = NoSymbol;
        XLookupString(&e.xkey, nullptr, 0, &typed, nullptr);
        event.vk = VirtualKey(typed, XLookupKeysym(&e.xkey, 0));
        event.modifiers = Modifiers(e.xkey.state);
        if (e.type == KeyPress) event.text = text_.Typed(e.xkey);
        // With detectable auto-repeat, a held key repeats as presses alone.
        if (e.type == KeyPress)
          event.repeat = !keys_down_.insert(e.xkey.keycode).second;
        else
          keys_down_.erase(e.xkey.keycode);
        event.pos = Where(e.xkey.x, e.xkey.y);
        event.screen = Where(e.xkey.x_root, e.xkey.y_root);
        event.key.keysym = std::uint32_t(typed);
        if (const char* name = typed == NoSymbol ? nullptr : XKeysymToString(typed))
          event.key.name = name;
        event.key.code = std::uint16_t(e.xkey.keycode);
        event.key.state = e.xkey.state;
        event.key.time = std::uint32_t(e.xkey.time);
        return event;
      }
      case ButtonPress:
      case ButtonRelease:
        // 4 and up are the wheel and extra buttons, which the program lacks.
        if (e.xbutton.button < Button1 || e.xbutton.button > Button3)
          return std::nullopt;
        event.type = e.type == ButtonPress ? EventType::ButtonDown
                                           : EventType::ButtonUp;
        event.button = static_cast<int>(e.xbutton.button);
        event.modifiers = Modifiers(e.xbutton.state);
        event.pos = Where(e.xbutton.x, e.xbutton.y);
        event.screen = Where(e.xbutton.x_root, e.xbutton.y_root);
        return event;
      case MotionNotify:
        event.type = EventType::MouseMove;
        event.modifiers = Modifiers(e.xmotion.state);
        event.pos = Where(e.xmotion.x, e.xmotion.y);
        event.screen = Where(e.xmotion.x_root, e.xmotion.y_root);
        return event;
      case LeaveNotify:
        // Not into a child window, and not the pointer's hand-over to a grab.
        if (e.xcrossing.mode != NotifyNormal || e.xcrossing.detail == NotifyInferior)
          return std::nullopt;
        event.type = EventType::MouseLeave;
        return event;
      case Expose:
        FocusOnceViewable(*w);
        // The server painted the exposed part from the background, which
        // holds the picture last presented: nothing to paint again.
        if (w->shows_picture_at_mapping) return std::nullopt;
        event.type = EventType::Paint;
        return event;
      case ClientMessage:
        if (e.xclient.message_type != atoms_[kWmProtocols] ||
            static_cast<Atom>(e.xclient.data.l[0]) != atoms_[kWmDeleteWindow])
          return std::nullopt;
        event.type = EventType::CloseRequest;
        return event;
      case FocusIn:
      case FocusOut:
        // Grabs and the pointer's passing focus do not move the keyboard.
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
            e.xfocus.detail == NotifyPointer ||
            e.xfocus.detail == NotifyInferior)
          return std::nullopt;
        if (e.type == FocusIn) {
          event.type = EventType::FocusGained;
          focused_ = active_ = id;
        } else {
          event.type = EventType::FocusLost;
          if (focused_ == id) focused_ = 0;
          keys_down_.clear();  // their releases go elsewhere
        }
        return event;
      case MapNotify:
        w->mapped = true;
        FocusOnceViewable(*w);
        return std::nullopt;
      case UnmapNotify:
        w->mapped = false;
        return std::nullopt;
      case ReparentNotify:
        w->managed = e.xreparent.parent != DefaultRootWindow(display_.get());
        AskForFocusOnceManaged();
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  DisplayPtr display_;
  Atoms atoms_;
  TextInput text_;
  PrimaryMonitorWatch monitors_;
  std::map<WindowId, XWindow> windows_;
  WindowId focused_ = 0;
  // The focusable window shown or focused last, while it is shown: the one
  // the program means to have the keyboard.
  WindowId active_ = 0;
  bool focus_owed_ = false;  // a window manager arrived after it
  std::set<unsigned> keys_down_;  // key codes pressed and not yet released
  // Other clients' windows mapped or restacked since the stacking was last
  // looked at.
  std::set<Window> stacking_suspects_;
  RaisePacer raises_;
  const bool shapes_;  // the server has the SHAPE extension
};

// Xlib writes a server's refusal (no authorization, say) to stderr itself;
// the program reports the failure in one line of its own.
Display* OpenDisplayQuietly(const char* name) {
  std::fflush(stderr);
  const int saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  const bool quiet = saved >= 0 && null >= 0 && ::dup2(null, STDERR_FILENO) >= 0;
  Display* display = XOpenDisplay(name);
  if (quiet) ::dup2(saved, STDERR_FILENO);
  if (null >= 0) ::close(null);
  if (saved >= 0) ::close(saved);
  return display;
}

// Without DISPLAY, in words for the session the user is in: a Wayland
// desktop shows X programs through XWayland, which is missing then.
rtl::Error NoXServer() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* session = std::getenv("XDG_SESSION_TYPE");
  if ((wayland && *wayland) || (session && std::string_view(session) == "wayland"))
    return {rtl::Translated(
        "this Wayland session has no XWayland, which the program needs to show its window "
        "(DISPLAY is not set): install XWayland (package xwayland) or turn it on in the "
        "desktop's settings")};
  return {rtl::Translated("DISPLAY is not set: no X server to show the window on")};
}

}  // namespace

rtl::Result<std::unique_ptr<Backend>> OpenX11Backend() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return NoXServer();
  const ConnectionDeadline deadline(name);
  DisplayPtr display(OpenDisplayQuietly(name), &XCloseDisplay);
  if (!display)
    return rtl::Error{rtl::Printf(rtl::Translated("cannot open the X display \"%s\""), name)};
  if (!HasOurPixelLayout(display.get()))
    return rtl::Error{rtl::Translated("the X screen is not 24-bit true colour")};
  InstallXErrorHandler();
  fonts::SetRenderingPreferences(XftPreferences(display.get()));
  // A held key repeats as presses without releases between them, as the
  // program's keyboard handling expects.
  XkbSetDetectableAutoRepeat(display.get(), True, nullptr);
  const Atoms atoms = InternAtoms(display.get());
  const char* gdk_scale = std::getenv("GDK_SCALE");
  // The resources as they stood when the connection opened, as every client reads them.
  const char* resources = XResourceManagerString(display.get());
  auto device = std::make_unique<X11Backend>(std::move(display), atoms);
  const Rect monitor = device->PrimaryMonitor();
  const int scale = ChooseDeviceScale(gdk_scale ? std::optional<std::string_view>(gdk_scale)
                                                : std::nullopt,
                                      resources ? resources : "",
                                      {monitor.Width(), monitor.Height()});
  return std::make_unique<ScaledBackend>(std::move(device), scale);
}

}  // namespace backend::x11
