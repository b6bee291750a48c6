#pragma once
// The one seam between the class library and the display: windows that show
// pixels the program composed itself, and the input they receive. A window
// says what it is and where it wants to be; the backend puts it there as far
// as its display allows and says where it went. Nothing here reads the
// screen, and the pointer is known only from the events, in the coordinates
// of the window they are for. Texts are UTF-8; pixels are 0x00RRGGBB, row by
// row. Positions and sizes are logical pixels; blocks of pixels (PixelView)
// are device pixels, Scale() of them each way per logical pixel, a whole
// number or a fraction (scale_factor.h).
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/backend/geometry.h"
#include "platform/backend/scale_factor.h"
#include "platform/rtl/result.h"

namespace backend {

using WindowId = std::uint32_t;  // 0 is no window

struct PixelView {
  const std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int stride = 0;  // pixels from one row to the next
  // A popup's picture only: the top byte is the pixel's opacity and the
  // colour is premultiplied by it (0 is a hole through which what lies
  // beneath shows). Otherwise the top byte is ignored.
  bool alpha = false;
};

enum class WindowKind {
  Borderless,  // the program's main window: no decoration, takes the keyboard focus when shown
  Dialog,      // over its owner: decorated, fixed size, only a close button
  Popup,       // a hint near a point of its owner: above everything, never focused, not managed
};

// Where a window wants to stand. The backend turns it into a place when the
// window is placed (Place), as its display allows.
struct Placement {
  enum class Anchor {
    Screen,          // at `point`, in screen coordinates
    PrimaryMonitor,  // centred on the primary monitor
    OverOwner,       // centred over `owner`; as PrimaryMonitor while it is hidden
    OwnerPoint,      // its top left `offset` from `point`, a point of `owner`'s client area
  };
  Anchor anchor = Anchor::Screen;
  WindowId owner = 0;
  Point point = {};
  Point offset = {};
};

struct WindowOptions {
  WindowKind kind = WindowKind::Borderless;
  Rect bounds = {};  // the client area to begin with, in screen coordinates
  bool stay_on_top = false;
  std::string title = {};
  std::optional<PixelView> icon = {};
  // A dialog's owner, which gets the focus back when the dialog goes and
  // which window managers keep it with.
  WindowId owner = 0;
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
  Moved,       // the window manager moved the window: `area` is where it is now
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
  Point pos = {};          // pointer, in the client coordinates of `window`
  int button = 0;          // 1 left, 2 middle, 3 right
  Rect area = {};          // Moved: the client area, in screen coordinates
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
  virtual ScaleFactor Scale() { return 1; }

  virtual Size ScreenSize() = 0;
  // The primary monitor's part of the screen, where a centred window goes;
  // the whole screen where there is one monitor.
  virtual Rect PrimaryMonitor() = 0;

  virtual WindowId CreateWindow(const WindowOptions& options) = 0;
  virtual void DestroyWindow(WindowId window) = 0;
  // Showing maps and raises; a Borderless or Dialog window also takes the
  // keyboard focus, again when shown while already visible.
  virtual void ShowWindow(WindowId window, bool show) = 0;
  // Gives the client area `size` and puts it where `placement` asks;
  // returns where it went, in screen coordinates.
  virtual Rect Place(WindowId window, Size size, const Placement& placement) = 0;
  virtual void SetTitle(WindowId window, std::string_view title) = 0;

  // Copies the composed client area to the window in one step, so nothing
  // half-drawn is ever seen; what lies outside the window or the picture is
  // left alone. Presented while hidden, a window shows the picture the
  // moment it is next shown, before it is first asked to paint. A popup's
  // picture has alpha (PixelView::alpha): where it is transparent, what lies
  // beneath shows, composed by the display.
  virtual void Present(WindowId window, const PixelView& whole_client) = 0;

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

// The display the program runs on (an X server: the one $DISPLAY names);
// fails, saying why, when there is none.
rtl::Result<std::unique_ptr<Backend>> OpenBackend();

}  // namespace backend
