// The least a program does to show a window with one line of smooth text:
// Xlib, fontconfig and Xft and nothing else. It draws its argument in navy
// Arial (16 pixels, as the program's quotation) on a 410 x 164 window centred
// on the screen, and stays until killed, a key or a click.
#include <X11/Xft/Xft.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr unsigned kWidth = 410, kHeight = 164;
constexpr unsigned long kButtonFace = 0xC0C0C0;
constexpr XRenderColor kNavy{0, 0, 0x8080, 0xFFFF};

struct Colour {
  Display* display;
  Visual* visual;
  Colormap colormap;
  XftColor value{};
  bool allocated = false;
  Colour(Display* d, Visual* v, Colormap c) : display(d), visual(v), colormap(c) {
    allocated = XftColorAllocValue(d, v, c, &kNavy, &value);
  }
  Colour(const Colour&) = delete;
  Colour& operator=(const Colour&) = delete;
  ~Colour() {
    if (allocated) XftColorFree(display, visual, colormap, &value);
  }
};

}  // namespace

int main(int argc, char** argv) {
  const char* text = argc > 1 ? argv[1] : "";
  const std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr),
                                                                   &XCloseDisplay);
  if (!display) {
    std::fprintf(stderr, "xft_baseline: cannot open the display\n");
    return 1;
  }
  Display* d = display.get();
  const int screen = DefaultScreen(d);
  Visual* visual = DefaultVisual(d, screen);
  const Colormap colormap = DefaultColormap(d, screen);

  const auto close_font = [d](XftFont* font) { XftFontClose(d, font); };
  const std::unique_ptr<XftFont, decltype(close_font)> font(
      XftFontOpen(d, screen, XFT_FAMILY, XftTypeString, "Arial", XFT_PIXEL_SIZE, XftTypeDouble,
                  16.0, nullptr),
      close_font);
  const Colour navy(d, visual, colormap);
  if (!font || !navy.allocated) {
    std::fprintf(stderr, "xft_baseline: no Arial or no navy\n");
    return 1;
  }

  const int x = (DisplayWidth(d, screen) - static_cast<int>(kWidth)) / 2;
  const int y = (DisplayHeight(d, screen) - static_cast<int>(kHeight)) / 2;
  const Window window =
      XCreateSimpleWindow(d, RootWindow(d, screen), x, y, kWidth, kHeight, 0, 0, kButtonFace);
  XSelectInput(d, window, ExposureMask | KeyPressMask | ButtonPressMask);
  const std::unique_ptr<XftDraw, decltype(&XftDrawDestroy)> draw(
      XftDrawCreate(d, window, visual, colormap), &XftDrawDestroy);
  XMapWindow(d, window);

  for (;;) {
    XEvent event;
    XNextEvent(d, &event);
    if (event.type == KeyPress || event.type == ButtonPress) break;
    if (event.type != Expose || event.xexpose.count != 0) continue;
    XftDrawStringUtf8(draw.get(), &navy.value, font.get(), 20, 20 + font->ascent,
                      reinterpret_cast<const FcChar8*>(text), static_cast<int>(std::strlen(text)));
    XFlush(d);
  }
  XDestroyWindow(d, window);
  return 0;
}
