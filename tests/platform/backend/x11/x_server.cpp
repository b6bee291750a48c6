/*
 * Brings up Xvfb, and openbox and a compositing manager where asked, one after the other, each
 * only once the one before has shown that it is ready. Xvfb reports its display number through a
 * pipe; the number goes into $DISPLAY, where the later children and the probing connections find
 * the server. The waits poll until a deadline. A step that fails ends the start with nullptr and a
 * reason in `error`.
 */
#include "tests/platform/backend/x11/x_server.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

namespace x11_test {
namespace {

// The limit of one wait, not of the whole start: with openbox and a compositor there are four in a
// row (display number, WM_STATE, empty client list, selection owner), so a start can take about 40
// seconds before it fails.
constexpr auto kPatience = std::chrono::seconds(10);

// Owns both ends, so that each early return in Start closes what is still open. -1 stands for an
// end that is not open or was closed by hand.
struct Pipe {
  int read = -1, write = -1;
  ~Pipe() {
    for (int fd : {read, write})
      if (fd >= 0) ::close(fd);
  }
};

// What Xvfb writes to its -displayfd when it is ready: the display number
// and a line feed.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    // A timeout and an interrupted poll both lead back to the deadline check, at most 100 ms
    // later.
    if (::poll(&ready, 1, 100) <= 0) continue;
    char c = 0;
    // End of file comes only when no process holds the write end any more, which is why Start
    // closes its own copy before it reads. A number cut off before its line feed is dropped, not
    // returned in part.
    if (::read(fd, &c, 1) != 1) return {};  // it ended
    if (c == '\n') return number;
    number += c;
  }
  return {};
}

bool HasProperty(Display* display, Window window, Atom property) {
  int count = 0;
  // A window without properties gives a null list and a count of 0: the range is then empty and
  // the answer false.
  std::unique_ptr<Atom, decltype(&XFree)> names(XListProperties(display, window, &count), &XFree);
  return std::find(names.get(), names.get() + count, property) != names.get() + count;
}

// Whether the window manager lists no window as managed.
bool ManagesNone(Display* display) {
  const Atom list = XInternAtom(display, "_NET_CLIENT_LIST", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  // `count` stays 0 when the root window has no such property, so a missing list reads as nothing
  // managed.
  XGetWindowProperty(display, DefaultRootWindow(display), list, 0, 1024, False, AnyPropertyType,
                     &type, &format, &count, &after, &data);
  if (data) XFree(data);
  return count == 0;
}

bool AwaitNoneManaged(Display* display) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (!ManagesNone(display)) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// openbox announces itself on the root window before it takes windows on,
// and drops what is mapped in between; a throwaway window that it does take
// on (gives a WM_STATE) shows it is ready.
bool AwaitWindowManager(ChildProcess& wm) {
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr),
                                                             &XCloseDisplay);
  if (!display) return false;
  Display* d = display.get();
  const Window window = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
  const Atom wm_state = XInternAtom(d, "WM_STATE", False);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  // Each round maps the window and looks for WM_STATE 20 times, 10 ms apart, so a map that openbox
  // missed is repeated after about 200 ms. The loop ends early when openbox itself has ended.
  while (std::chrono::steady_clock::now() < deadline && wm.Running()) {
    XMapWindow(d, window);
    XSync(d, False);
    for (int i = 0; i < 20; ++i) {
      if (HasProperty(d, window, wm_state)) {
        XDestroyWindow(d, window);
        XSync(d, False);
        // The throwaway window must also be off the manager's list, or a test's first window,
        // which may get the same id, could be taken for it.
        return AwaitNoneManaged(d);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XUnmapWindow(d, window);  // so that the next map asks again
    XSync(d, False);
  }
  return false;
}

// A compositing manager owns _NET_WM_CM_S0 once it composes.
bool AwaitCompositor(ChildProcess& compositor) {
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(nullptr),
                                                             &XCloseDisplay);
  if (!display) return false;
  const Atom selection = XInternAtom(display.get(), "_NET_WM_CM_S0", False);
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline && compositor.Running()) {
    if (XGetSelectionOwner(display.get(), selection) != None) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

bool XServer::AwaitWindowsReleased() const {
  std::unique_ptr<Display, decltype(&XCloseDisplay)> display(XOpenDisplay(display_.c_str()),
                                                             &XCloseDisplay);
  return display && AwaitNoneManaged(display.get());
}

std::unique_ptr<XServer> XServer::Start(const Options& options, std::string& error) {
  Pipe pipe;
  int fds[2];
  if (::pipe(fds) != 0) {
    error = "no pipe for Xvfb's display number";
    return nullptr;
  }
  pipe.read = fds[0];
  pipe.write = fds[1];
  ::fcntl(pipe.read, F_SETFD, FD_CLOEXEC);  // only the write end goes to Xvfb

  // Xvfb inherits the write end under the same descriptor number, so the number can be passed as
  // text.
  auto xvfb = ChildProcess::Start({"Xvfb", "-displayfd", std::to_string(pipe.write), "-screen",
                                   "0", options.screen + "x24", "-nolisten", "tcp", "-noreset"},
                                  error);
  if (!xvfb) return nullptr;
  ::close(std::exchange(pipe.write, -1));
  const std::string number = ReadDisplayNumber(pipe.read);
  if (number.empty()) {
    error = "Xvfb did not report a display";
    return nullptr;
  }
  std::unique_ptr<XServer> server(new XServer(std::move(*xvfb), ":" + number));
  ::setenv("DISPLAY", server->display_.c_str(), 1);
  if (options.window_manager) {
    auto openbox = ChildProcess::Start({"openbox", "--sm-disable"}, error);
    if (!openbox) return nullptr;
    // Handed to the server object before the wait, so that a failed wait lets go of openbox and
    // Xvfb together.
    server->window_manager_.emplace(std::move(*openbox));
    if (!AwaitWindowManager(*server->window_manager_)) {
      error = "openbox did not take over " + server->display_;
      return nullptr;
    }
  }
  if (!options.compositor.empty()) {
    auto compositor = ChildProcess::Start(options.compositor, error);
    if (!compositor) return nullptr;
    server->compositor_.emplace(std::move(*compositor));
    if (!AwaitCompositor(*server->compositor_)) {
      error = options.compositor[0] + " did not compose " + server->display_;
      return nullptr;
    }
  }
  return server;
}

}  // namespace x11_test
