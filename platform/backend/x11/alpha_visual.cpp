/*
 * Looks for a 32-bit visual once, at construction, and keeps it with a colormap of its own; the
 * graphics context waits for the first drawable.
 */
#include "platform/backend/x11/alpha_visual.h"

#include <X11/Xutil.h>

namespace backend::x11 {

bool CompositorRuns(Display* display, Atom manager_selection) {
  return XGetSelectionOwner(display, manager_selection) != None;
}

AlphaVisual::AlphaVisual(Display* display) : display_(display) {
  XVisualInfo info{};
  const int screen = DefaultScreen(display);
  // Laid out as our pixels, with the opacity in the top byte.
  if (!XMatchVisualInfo(display, screen, kDepth, TrueColor, &info) || info.red_mask != 0xFF0000 ||
      info.green_mask != 0x00FF00 || info.blue_mask != 0x0000FF)
    return;
  visual_ = info.visual;
  // A window whose visual differs from its parent's needs a colormap of that visual, or the server
  // refuses it.
  colormap_ = XCreateColormap(display, RootWindow(display, screen), visual_, AllocNone);
}

AlphaVisual::~AlphaVisual() {
  if (gc_) XFreeGC(display_, gc_);
  if (colormap_ != None) XFreeColormap(display_, colormap_);
}

GC AlphaVisual::ContextFor(Drawable drawable) {
  // A context fits only drawables of its own depth, so the root window can't stand in here.
  if (!gc_) gc_ = XCreateGC(display_, drawable, 0, nullptr);
  return gc_;
}

}  // namespace backend::x11
