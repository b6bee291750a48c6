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
#include "platform/backend/keysyms.h"
#include "platform/backend/placement.h"
#include "platform/backend/x11/alpha_visual.h"
#include "platform/backend/scaled_backend.h"
#include "platform/backend/x11/atoms.h"
#include "platform/backend/x11/connection_deadline.h"
#include "platform/backend/x11/keys.h"
#include "platform/backend/x11/manager_arrival.h"
#include "platform/backend/x11/monitors.h"
#include "platform/backend/x11/pixels.h"
#include "platform/backend/x11/popup_shape.h"
#include "platform/backend/x11/repaint_nudge.h"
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
  bool has_alpha = false;  // a popup of the visual with alpha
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

class X11Backend final : public Backend, public ScreenReader {
 public:
  X11Backend(DisplayPtr display, const Atoms& atoms)
      : display_(std::move(display)),
        atoms_(atoms),
        text_(display_.get()),
        monitors_(display_.get()),
        alpha_(display_.get()),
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
    w.has_alpha = options.kind == WindowKind::Popup && alpha_.Exists() &&
                  CompositorRuns(display_.get(), atoms_[kNetWmCmSelection]);
    w.xid = CreateXWindow(display_.get(), atoms_, options, w.has_alpha ? &alpha_ : nullptr);
    if (options.kind == WindowKind::Popup && shapes_) PassPointerThrough(display_.get(), w.xid);
    w.kind = options.kind;
    w.stay_on_top = options.stay_on_top;
    w.owner = options.owner;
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
        XMapRaised(d, w->xid);
      } else {
        XRaiseWindow(d, w->xid);
        if (focusable) Focus(*w);
      }
      if (w->stay_on_top) RequestAbove(d, atoms_, w->xid);
    }
    XFlush(d);
  }

  Rect Place(WindowId id, Size size, const Placement& placement) override {
    XWindow* w = Find(id);
    if (!w) return {};
    const XWindow* owner = Find(placement.owner);
    const Rect client = PlaceOnScreen(placement, size, PrimaryMonitor(),
                                      owner && owner->shown ? std::optional(owner->client)
                                                            : std::nullopt);
    if (w->kind != WindowKind::Popup)
      SetPlacement(display_.get(), w->xid, client);
    const Rect area = XArea(client);
    w->area = area;
    w->client = client;
    XMoveResizeWindow(display_.get(), w->xid, area.left, area.top,
                      static_cast<unsigned>(area.Width()),
                      static_cast<unsigned>(area.Height()));
    XFlush(display_.get());
    return client;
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
    if (w->kind == WindowKind::Popup) Shape(*w, whole_client);
    if (!w->shown) {
      ShowAtMapping(*w, whole_client, area);
      return;
    }
    if (w->shows_picture_at_mapping) {
      // A new picture: no background again, so that the server never
      // repaints the old one over the window, and exposes are painted.
      XSetWindowBackgroundPixmap(display_.get(), w->xid, None);
      w->shows_picture_at_mapping = false;
    }
    PutPixels(display_.get(), w->xid, DrawingOf(*w), whole_client, area);
    XFlush(display_.get());
  }

  void Sync() override { XSync(display_.get(), False); }

  rtl::Result<> ReadScreen(Rect area, std::uint32_t* out) override {
    const Rect seen = Intersect(area, RectAt({}, ScreenSize()));
    if (seen.IsEmpty()) return rtl::Error{"no part of the area is on the screen"};
    std::uint32_t* at = out + static_cast<std::ptrdiff_t>(seen.top - area.top) * area.Width() +
                        (seen.left - area.left);
    return GetPixels(display_.get(), DefaultRootWindow(display_.get()), seen, at,
                     area.Width());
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
  // the program's picture the server.
  void ShowAtMapping(XWindow& w, const PixelView& picture, const Rect& area) {
    Display* d = display_.get();
    const Drawing drawing = DrawingOf(w);
    const Pixmap pixmap = XCreatePixmap(d, w.xid, static_cast<unsigned>(area.Width()),
                                        static_cast<unsigned>(area.Height()),
                                        static_cast<unsigned>(drawing.depth));
    PutPixels(d, pixmap, DrawingOf(w, pixmap), picture, area);
    XSetWindowBackgroundPixmap(d, w.xid, pixmap);
    XFreePixmap(d, pixmap);  // the window holds it while it is the background
    w.shows_picture_at_mapping = true;
  }

  // How `w`, or `target` of its depth, takes pixels.
  Drawing DrawingOf(const XWindow& w, Drawable target = None) {
    Display* d = display_.get();
    if (!w.has_alpha) return {DefaultGC(d, DefaultScreen(d)), DefaultDepth(d, DefaultScreen(d))};
    return {alpha_.ContextFor(target == None ? w.xid : target), AlphaVisual::kDepth};
  }

  // A popup of alpha over a running compositing manager shows what lies
  // beneath through its transparent pixels; any other is shaped to its
  // opaque ones (a manager may have gone since the popup was made).
  void Shape(const XWindow& w, const PixelView& picture) {
    if (!shapes_) return;
    if (w.has_alpha && CompositorRuns(display_.get(), atoms_[kNetWmCmSelection]))
      ClearShape(display_.get(), w.xid);
    else
      ShapeToOpaque(display_.get(), w.xid, picture);
  }

  void Focus(const XWindow& w) {
    XSetInputFocus(display_.get(), w.xid, RevertToParent, CurrentTime);
  }

  // A composited popup just mapped: a drawing into its owner, or else into
  // another of the program's shown windows, has the compositor repaint.
  void NudgeRepaintFor(const XWindow& popup) {
    const XWindow* other = Find(popup.owner);
    if (!other || !other->mapped || other->kind == WindowKind::Popup) {
      const auto it = std::find_if(windows_.begin(), windows_.end(), [](const auto& entry) {
        return entry.second.mapped && entry.second.kind != WindowKind::Popup;
      });
      other = it == windows_.end() ? nullptr : &it->second;
    }
    if (!other) return;
    NudgeRepaint(display_.get(), other->xid, other->area, popup.area);
    XFlush(display_.get());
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
        event.vk = VirtualKeyOf(static_cast<std::uint32_t>(typed),
                                static_cast<std::uint32_t>(XLookupKeysym(&e.xkey, 0)));
        event.modifiers = Modifiers(e.xkey.state);
        if (e.type == KeyPress) event.text = text_.Typed(e.xkey);
        // With detectable auto-repeat, a held key repeats as presses alone.
        if (e.type == KeyPress)
          event.repeat = !keys_down_.insert(e.xkey.keycode).second;
        else
          keys_down_.erase(e.xkey.keycode);
        event.pos = Where(e.xkey.x, e.xkey.y);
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
        return event;
      case MotionNotify:
        event.type = EventType::MouseMove;
        event.modifiers = Modifiers(e.xmotion.state);
        event.pos = Where(e.xmotion.x, e.xmotion.y);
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
        if (w->has_alpha) NudgeRepaintFor(*w);
        return std::nullopt;
      case UnmapNotify:
        w->mapped = false;
        return std::nullopt;
      case ConfigureNotify:
        return Moved(*w, e.xconfigure, std::move(event));
      case ReparentNotify:
        w->managed = e.xreparent.parent != DefaultRootWindow(display_.get());
        AskForFocusOnceManaged();
        return std::nullopt;
      default:
        return std::nullopt;
    }
  }

  // Where a window manager put the window, when that is not where the
  // program last placed it. The server's notice is in root coordinates for
  // a window on the root, in its frame's for a managed one, whose moves the
  // manager tells itself (of a window of fixed size, a move is all it can
  // make), in root coordinates: no round trip either way.
  std::optional<Event> Moved(XWindow& w, const XConfigureEvent& configure, Event event) {
    if (w.kind == WindowKind::Popup || !w.shown) return std::nullopt;
    if (!configure.send_event && w.managed) return std::nullopt;
    const Point at{configure.x, configure.y};
    if (at == Point{w.client.left, w.client.top}) return std::nullopt;
    w.client = RectAt(at, {w.client.Width(), w.client.Height()});
    w.area = XArea(w.client);
    event.type = EventType::Moved;
    event.area = w.client;
    return event;
  }

  DisplayPtr display_;
  Atoms atoms_;
  TextInput text_;
  PrimaryMonitorWatch monitors_;
  AlphaVisual alpha_;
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
  rtl::Result<ReadableBackend> opened = OpenReadableX11Backend();
  if (!opened) return rtl::Error{opened.error()};
  return std::move(opened->backend);
}

rtl::Result<ReadableBackend> OpenReadableX11Backend() {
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
  ScreenReader* screen_reader = device.get();
  const Rect monitor = device->PrimaryMonitor();
  const ScaleFactor scale = ChooseDeviceScale(gdk_scale ? std::optional<std::string_view>(gdk_scale)
                                                : std::nullopt,
                                      resources ? resources : "",
                                      {monitor.Width(), monitor.Height()});
  return ReadableBackend{std::make_unique<ScaledBackend>(std::move(device), scale), screen_reader};
}

}  // namespace backend::x11
