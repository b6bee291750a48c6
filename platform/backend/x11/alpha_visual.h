#pragma once
// Popups over a compositing manager. Where one runs (it owns the selection
// _NET_WM_CM_S<screen>, as under every Wayland compositor's XWayland and
// under picom), a popup is a window of a 32-bit visual with alpha: the
// manager shows what lies beneath through its transparent pixels, and
// nothing needs to read the screen. Without one, such a window would show
// its holes black, so a popup is shaped to its opaque pixels instead.
#include <X11/Xlib.h>

namespace backend::x11 {

bool CompositorRuns(Display* display, Atom manager_selection);

// The screen's 32-bit TrueColor visual with its colormap, and a graphics
// context for drawing on its windows (made with the first). Freed with it.
class AlphaVisual {
 public:
  explicit AlphaVisual(Display* display);
  ~AlphaVisual();
  AlphaVisual(const AlphaVisual&) = delete;
  AlphaVisual& operator=(const AlphaVisual&) = delete;

  bool Exists() const { return visual_ != nullptr; }
  Visual* visual() const { return visual_; }
  Colormap colormap() const { return colormap_; }
  static constexpr int kDepth = 32;
  // A graphics context for `drawable`, which is of this visual's depth.
  GC ContextFor(Drawable drawable);

 private:
  Display* display_;
  Visual* visual_ = nullptr;
  Colormap colormap_ = None;
  GC gc_ = nullptr;
};

}  // namespace backend::x11
