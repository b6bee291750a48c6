#pragma once
// The one seam between the class library and the display: windows that show
// pixels the program composed itself, and the input they receive. Texts are
// UTF-8; pixels are 0x00RRGGBB, row by row. Positions and sizes are logical
// pixels; blocks of pixels (PixelView, the captures' `out`) are device
// pixels, Scale() of them each way per logical pixel (device_scale.h).
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend/geometry.h"
#include "platform/rtl/result.h"

namespace backend {

using WindowId = std::uint32_t;  // 0 is no window

struct PixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels from one row to the next
};

enum class WindowKind {
  Borderless,  // no decoration; takes the keyboard focus when shown
  Dialog,      // decorated, fixed size, only a close button
  Popup,       // a hint: above everything, never focused, not managed
};

struct WindowOptions {
  WindowKind kind = WindowKind::Borderless;
  Rect bounds = {};  // the client area in screen coordinates
  bool stay_on_top = false;
  std::string title = {};
  std::optional<PixelView> icon = {};
  WindowId transient_for = 0;  // gets the focus back when this one goes
};

enum class EventType {
  KeyDown,
  KeyUp,
  MouseMove,
  ButtonDown,
  ButtonUp,
  Paint,  // the window was exposed; Present it again
  CloseRequest,
  FocusGained,
  FocusLost,
  MouseLeave,  // the pointer left the window's client area
};
// (Not Expose and FocusIn: Xlib defines those names as macros.)

enum Modifier : unsigned { kShift = 1, kCtrl = 2, kAlt = 4 };

struct Event {
  EventType type = EventType::Paint;
  WindowId window = 0;
  int vk = 0;              // virtual_keys.h; 0 for a key that has none
  unsigned modifiers = 0;  // Modifier bits held when it happened
  std::string text = {};   // what a KeyDown types, if anything
  bool repeat = false;     // KeyDown: the key was down already (held, repeating)
  Point pos = {};          // pointer, client coordinates
  Point screen = {};       // pointer, screen coordinates
  int button = 0;          // 1 left, 2 middle, 3 right
  // A key as the display itself knows it, for assistive technology, which
  // speaks the display's terms: its keysym and the keysym's name, the
  // hardware code, the display's modifier bits and the time it happened.
  struct KeyDetail {
    std::uint32_t keysym = 0;
    std::string name = {};
    std::uint16_t code = 0;
    std::uint32_t state = 0;
    std::uint32_t time = 0;  // milliseconds, the display's clock
  } key = {};
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Device pixels per logical pixel, each way.
  virtual int Scale() { return 1; }

  virtual Size ScreenSize() = 0;
  // The primary monitor's part of the screen, where a centred window goes;
  // the whole screen where there is one monitor.
  virtual Rect PrimaryMonitor() = 0;

  virtual WindowId CreateWindow(const WindowOptions& options) = 0;
  virtual void DestroyWindow(WindowId window) = 0;
  // Showing maps and raises; a Borderless or Dialog window also takes the
  // keyboard focus, again when shown while already visible.
  virtual void ShowWindow(WindowId window, bool show) = 0;
  virtual void SetBounds(WindowId window, Rect client) = 0;
  virtual void SetTitle(WindowId window, std::string_view title) = 0;

  // Copies the composed client area to the window in one step, so nothing
  // half-drawn is ever seen; what lies outside the window or the picture is
  // left alone. Presented while hidden, a window other than a popup shows the
  // picture the moment it is next shown, before it is first asked to paint.
  virtual void Present(WindowId window, const PixelView& whole_client) = 0;
  // What the screen shows in `area` now, into `out` of Width() * Height()
  // pixels: the part of `area` on the screen goes to its place, the rest of
  // `out` stays as it was. Fails when no part of `area` is on the screen
  // or the screen's pixels cannot be had.
  virtual rtl::Result<> CaptureScreen(Rect area, std::uint32_t* out) = 0;
  // The same for the client area of `popup`, which a program composes its
  // popup over. Taken while the popup is hidden, it is also what the backend
  // keeps as lying beneath the popup at its next showing (unless it moves
  // first), so the screen is read once per showing.
  virtual rtl::Result<> CaptureBeneath(WindowId popup, std::uint32_t* out) = 0;
  virtual Point CursorPos() = 0;

  virtual std::optional<Event> PollEvent() = 0;
  // Returns when an event may be pending or the timeout has passed, whichever
  // comes first; it may also return early with nothing pending.
  virtual void WaitForEvent(std::chrono::milliseconds timeout) = 0;
  // The same wait, which also ends when one of `also` is ready; their
  // revents tell which.
  virtual void WaitForEventOr(std::chrono::milliseconds timeout, std::span<pollfd> also) = 0;
  virtual std::chrono::milliseconds Now() = 0;  // monotonic

  virtual void Beep() = 0;
};

// The X server named by $DISPLAY; fails, saying why, when there is none.
rtl::Result<std::unique_ptr<Backend>> CreateX11Backend();

}  // namespace backend
