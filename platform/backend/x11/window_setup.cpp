#include "platform/backend/x11/window_setup.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/x11/manager_messages.h"
#include "platform/rtl/code_points.h"

namespace backend::x11 {
namespace {

constexpr long kEventMask = ExposureMask | KeyPressMask | KeyReleaseMask |
                            ButtonPressMask | ButtonReleaseMask |
                            PointerMotionMask | LeaveWindowMask | FocusChangeMask |
                            StructureNotifyMask;

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
constexpr long kMotifFuncMove = 4, kMotifFuncClose = 32;
constexpr long kMotifDecorBorder = 2, kMotifDecorTitle = 8;

constexpr long kNetWmStateAdd = 1;

void SetLongs(Display* display, Window window, Atom property, Atom type,
              const long* values, int count) {
  XChangeProperty(display, window, property, type, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(values), count);
}

void SetText(Display* display, Window window, Atom property, Atom type,
             std::string_view text) {
  XChangeProperty(display, window, property, type, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(text.data()),
                  static_cast<int>(text.size()));
}

// The UTF-8 text in Latin-1; nothing when it holds a character beyond it
// (or is not UTF-8).
std::optional<std::string> Latin1(std::string_view utf8) {
  const std::optional<std::u32string> codes = rtl::FromUtf8(utf8);
  if (!codes) return {};
  std::string text;
  for (const char32_t code : *codes) {
    if (code > 0xFF) return {};
    text += static_cast<char>(code);
  }
  return text;
}

// Ties the window to this process for window managers, task lists and
// `xdotool search --pid`: the pid means something only with the machine.
void SetOwner(Display* display, const Atoms& atoms, Window window) {
  char host[256] = {};
  if (::gethostname(host, sizeof host - 1) != 0) return;
  SetText(display, window, XA_WM_CLIENT_MACHINE, XA_STRING, host);
  const long pid = static_cast<long>(::getpid());
  SetLongs(display, window, atoms[kNetWmPid], XA_CARDINAL, &pid, 1);
}

void SetDecoration(Display* display, const Atoms& atoms, Window window,
                   WindowKind kind) {
  long hints[5] = {kMotifDecorations, 0, 0, 0, 0};
  if (kind == WindowKind::Dialog) {
    hints[0] |= kMotifFunctions;
    hints[1] = kMotifFuncMove | kMotifFuncClose;
    hints[2] = kMotifDecorBorder | kMotifDecorTitle;
  }
  SetLongs(display, window, atoms[kMotifWmHints], atoms[kMotifWmHints], hints,
           5);
}

void SetManagedProperties(Display* display, const Atoms& atoms, Window window,
                          const WindowOptions& options) {
  XWMHints hints{};
  hints.flags = InputHint | StateHint;
  hints.input = True;
  hints.initial_state = NormalState;
  XSetWMHints(display, window, &hints);

  char name[] = "tolven", res_class[] = "Tolvenar";
  XClassHint class_hint{name, res_class};
  XSetClassHint(display, window, &class_hint);

  Atom protocols[] = {atoms[kWmDeleteWindow]};
  XSetWMProtocols(display, window, protocols, 1);

  SetPlacement(display, window, options.bounds);
  SetDecoration(display, atoms, window, options.kind);
  if (options.owner != 0) XSetTransientForHint(display, window, options.owner);
}

// What compositors and window managers read to treat the window as what it
// is: a dialog stays with its owner, a tooltip is a tooltip. The main window
// keeps the normal type, see SetInitialState. A hint draws its own shadow,
// so it asks compositors of the compton line (picom), which shadow
// tooltips too, for none of theirs.
void SetWindowType(Display* display, const Atoms& atoms, Window window, WindowKind kind) {
  if (kind == WindowKind::Borderless) return;
  const long type = static_cast<long>(
      atoms[kind == WindowKind::Dialog ? kNetWmWindowTypeDialog : kNetWmWindowTypeTooltip]);
  SetLongs(display, window, atoms[kNetWmWindowType], XA_ATOM, &type, 1);
  if (kind != WindowKind::Popup) return;
  const long no_shadow = 0;
  SetLongs(display, window, atoms[kComptonShadow], XA_CARDINAL, &no_shadow, 1);
}

// _NET_WM_ICON: for each size, width, height, then 0xAARRGGBB pixels, one
// long each. The icon is offered as drawn and twice as large (each pixel a
// 2 x 2 block: it is pixel art), for panels on dense screens.
void SetIcon(Display* display, const Atoms& atoms, Window window,
             const PixelView& icon) {
  std::vector<long> data;
  for (const int scale : {1, 2}) {
    data.push_back(icon.width * scale);
    data.push_back(icon.height * scale);
    for (int y = 0; y < icon.height * scale; ++y)
      for (int x = 0; x < icon.width * scale; ++x)
        data.push_back(static_cast<long>(
            0xFF000000u | icon.pixels[y / scale * icon.stride + x / scale]));
  }
  SetLongs(display, window, atoms[kNetWmIcon], XA_CARDINAL, data.data(),
           static_cast<int>(data.size()));
}

}  // namespace

Window CreateXWindow(Display* display, const Atoms& atoms, const WindowOptions& options,
                     const AlphaVisual* alpha) {
  XSetWindowAttributes attributes{};
  attributes.event_mask = kEventMask;
  // A hint is never managed: it stands where it is put, undecorated, and the
  // window manager cannot give it the focus.
  attributes.override_redirect = options.kind == WindowKind::Popup;
  // No background: the server never clears what the program paints, so
  // nothing flickers between an expose and the next Present.
  attributes.background_pixmap = None;
  unsigned long mask = CWEventMask | CWOverrideRedirect | CWBackPixmap;
  if (alpha) {  // another visual than the root's needs its own colormap and border
    attributes.colormap = alpha->colormap();
    attributes.border_pixel = 0;
    mask |= CWColormap | CWBorderPixel;
  }
  const Rect& b = options.bounds;
  const Window window = XCreateWindow(
      display, DefaultRootWindow(display), b.left, b.top,
      static_cast<unsigned>(std::max(b.Width(), 1)),
      static_cast<unsigned>(std::max(b.Height(), 1)), 0,
      alpha ? AlphaVisual::kDepth : static_cast<int>(CopyFromParent), InputOutput,
      alpha ? alpha->visual() : nullptr /* CopyFromParent */, mask, &attributes);
  SetTitle(display, atoms, window, options.title);
  SetOwner(display, atoms, window);
  if (options.icon) SetIcon(display, atoms, window, *options.icon);
  if (options.kind != WindowKind::Popup)
    SetManagedProperties(display, atoms, window, options);
  SetWindowType(display, atoms, window, options.kind);
  SetInitialState(display, atoms, window, options.kind, options.stay_on_top);
  return window;
}

void SetTitle(Display* display, const Atoms& atoms, Window window,
              std::string_view title) {
  SetText(display, window, atoms[kNetWmName], atoms[kUtf8String], title);
  // WM_NAME is Latin-1 by the old convention; a title beyond it goes there as
  // UTF-8, which current window managers read too.
  if (const auto latin1 = Latin1(title))
    SetText(display, window, XA_WM_NAME, XA_STRING, *latin1);
  else
    SetText(display, window, XA_WM_NAME, atoms[kUtf8String], title);
}

void SetPlacement(Display* display, Window window, const Rect& client) {
  XSizeHints hints{};
  hints.flags = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize |
                PWinGravity;
  hints.x = client.left;
  hints.y = client.top;
  hints.width = hints.min_width = hints.max_width = client.Width();
  hints.height = hints.min_height = hints.max_height = client.Height();
  // The position is that of the client area, whatever frame goes round it.
  hints.win_gravity = StaticGravity;
  XSetWMNormalHints(display, window, &hints);
}

void SetInitialState(Display* display, const Atoms& atoms, Window window, WindowKind kind,
                     bool stay_on_top) {
  // A borderless window (the quote window) is up for a few seconds and is
  // nothing to switch to: no taskbar button, no pager entry. The states keep
  // it a normal window that takes the focus; a splash or notification type
  // would do the same for the taskbar, but window managers may then refuse
  // it the keyboard, which F1 and Ctrl+NumPad* need.
  std::vector<long> states;
  if (stay_on_top) states.push_back(static_cast<long>(atoms[kNetWmStateAbove]));
  if (kind == WindowKind::Borderless) {
    states.push_back(static_cast<long>(atoms[kNetWmStateSkipTaskbar]));
    states.push_back(static_cast<long>(atoms[kNetWmStateSkipPager]));
  }
  if (!states.empty())
    SetLongs(display, window, atoms[kNetWmState], XA_ATOM, states.data(),
             static_cast<int>(states.size()));
}

void RequestAbove(Display* display, const Atoms& atoms, Window window) {
  SendToWindowManager(display, window, atoms[kNetWmState],
                      {kNetWmStateAdd, static_cast<long>(atoms[kNetWmStateAbove]), 0,
                       kSourceApplication, 0});
}

}  // namespace backend::x11
