#include "bench/startup/window_watch.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>

#include <algorithm>

#include "bench/startup/monotonic.h"

namespace startup {
namespace {

// How long the window must go without drawing before it is looked at.
constexpr std::chrono::milliseconds kQuiet{2};

// The windows watched belong to other programs and may go at any moment, so
// a request on one that has just gone fails; that is expected, not fatal.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

struct WindowWatch::Connection {
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display{nullptr, &XCloseDisplay};
  Window root = None;
  int damage_event_base = 0;
};

std::unique_ptr<WindowWatch> WindowWatch::Open(const std::string& display, std::string& error) {
  auto x = std::make_unique<Connection>();
  x->display.reset(XOpenDisplay(display.c_str()));
  if (!x->display) {
    error = "cannot open the X display " + display;
    return nullptr;
  }
  Display* d = x->display.get();
  int damage_error_base = 0;
  if (!XDamageQueryExtension(d, &x->damage_event_base, &damage_error_base)) {
    error = "the X server at " + display + " lacks the DAMAGE extension";
    return nullptr;
  }
  int major = 1, minor = 1;  // asked before any other DAMAGE request, as the protocol wants
  XDamageQueryVersion(d, &major, &minor);
  XSetErrorHandler(IgnoreError);
  x->root = DefaultRootWindow(d);
  XSelectInput(d, x->root, SubstructureNotifyMask);
  XSync(d, False);
  return std::unique_ptr<WindowWatch>(new WindowWatch(std::move(x)));
}

WindowWatch::WindowWatch(std::unique_ptr<Connection> connection) : x_(std::move(connection)) {}

WindowWatch::~WindowWatch() = default;

std::optional<std::chrono::nanoseconds> WindowWatch::WaitPainted(
    std::chrono::nanoseconds settle, std::chrono::nanoseconds deadline) {
  frames_.clear();
  unlooked_.reset();
  for (;;) {
    HandleEvents();
    LookWhenQuiet();
    const std::chrono::nanoseconds now = MonotonicNow();
    const bool drawn = !frames_.empty();
    if (drawn && !unlooked_ && now >= frames_.back().seen + settle) break;
    if (now >= deadline) return std::nullopt;
    std::chrono::nanoseconds until = drawn ? std::min(deadline, frames_.back().seen + settle) : deadline;
    if (unlooked_) until = std::min(until, *unlooked_ + std::chrono::nanoseconds(kQuiet));
    AwaitInput(until);
  }
  const std::vector<char>& finished = frames_.back().pixels;
  const auto first = std::find_if(frames_.begin(), frames_.end(),
                                  [&](const Frame& frame) { return frame.pixels == finished; });
  return first->seen;
}

void WindowWatch::SetResources(const std::string& text) {
  Display* d = x_->display.get();
  const Atom property = XInternAtom(d, "RESOURCE_MANAGER", False);
  if (text.empty())
    XDeleteProperty(d, x_->root, property);
  else
    XChangeProperty(d, x_->root, property, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
  XSync(d, False);
}

bool WindowWatch::WaitEmpty(std::chrono::nanoseconds deadline) {
  for (;;) {
    HandleEvents();
    if (top_levels_.empty()) break;
    if (MonotonicNow() >= deadline) return false;
    AwaitInput(deadline);
  }
  mapped_ = None;
  return true;
}

void WindowWatch::HandleEvents() {
  Display* d = x_->display.get();
  while (XPending(d) > 0) {
    XEvent event;
    XNextEvent(d, &event);
    const std::chrono::nanoseconds seen = MonotonicNow();
    switch (event.type) {
      case CreateNotify:
        if (event.xcreatewindow.parent != x_->root) break;
        top_levels_.insert(event.xcreatewindow.window);
        XDamageCreate(d, event.xcreatewindow.window, XDamageReportNonEmpty);
        XFlush(d);
        break;
      case DestroyNotify:
        // The server frees a window's damage objects with the window.
        top_levels_.erase(event.xdestroywindow.window);
        break;
      case MapNotify:
        if (mapped_ == None && event.xmap.event == x_->root) mapped_ = event.xmap.window;
        break;
      default:
        if (event.type != x_->damage_event_base + XDamageNotify) break;
        const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
        // Emptied before the look, so any later drawing reports again.
        XDamageSubtract(d, damage.damage, None, None);
        if (damage.drawable == mapped_) unlooked_ = seen;
    }
  }
}

void WindowWatch::LookWhenQuiet() {
  if (!unlooked_ || MonotonicNow() < *unlooked_ + std::chrono::nanoseconds(kQuiet)) return;
  frames_.push_back({*unlooked_, Pixels(mapped_)});
  unlooked_.reset();
}

void WindowWatch::AwaitInput(std::chrono::nanoseconds until) {
  if (XPending(x_->display.get()) > 0) return;  // queued already, the socket may be quiet
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - MonotonicNow());
  if (left.count() <= 0) return;
  pollfd input{ConnectionNumber(x_->display.get()), POLLIN, 0};
  ::poll(&input, 1, static_cast<int>(left.count()));
}

// Copied whole rather than pixel by pixel: the look must cost little beside
// the start it times, and not more for a larger window than the copy.
std::vector<char> WindowWatch::Pixels(unsigned long window) {
  Display* d = x_->display.get();
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(d, window, &attributes)) return {};
  const auto destroy = [](XImage* image) { XDestroyImage(image); };
  const std::unique_ptr<XImage, decltype(destroy)> image(
      XGetImage(d, window, 0, 0, static_cast<unsigned>(attributes.width),
                static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap),
      destroy);
  if (!image) return {};
  return std::vector<char>(image->data,
                           image->data + std::size_t(image->bytes_per_line) * std::size_t(image->height));
}

}  // namespace startup
