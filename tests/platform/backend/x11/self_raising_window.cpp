// A window that raises itself whenever another covers it, as old
// stay-on-top tools do: the rival the program must not fight.
//   self_raising_window X Y WIDTH HEIGHT
// Runs until it is killed; prints how often it raised itself at SIGTERM.
#include <X11/Xlib.h>
#include <poll.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
volatile std::sig_atomic_t stop = 0;
}

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: self_raising_window X Y WIDTH HEIGHT\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  std::signal(SIGTERM, [](int) { stop = 1; });
  const Window window = XCreateSimpleWindow(
      display, DefaultRootWindow(display), std::atoi(argv[1]), std::atoi(argv[2]),
      unsigned(std::atoi(argv[3])), unsigned(std::atoi(argv[4])), 0, 0, 0x00FF00);
  XStoreName(display, window, "self-raising");
  XSelectInput(display, window, VisibilityChangeMask);
  XMapRaised(display, window);
  XFlush(display);
  long raises = 0;
  while (!stop) {
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    if (XPending(display) == 0 && poll(&fd, 1, 100) <= 0) continue;
    XEvent e;
    XNextEvent(display, &e);
    if (e.type == VisibilityNotify && e.xvisibility.state != VisibilityUnobscured) {
      XRaiseWindow(display, window);
      XFlush(display);
      ++raises;
    }
  }
  std::printf("%ld\n", raises);
  XCloseDisplay(display);
  return 0;
}
