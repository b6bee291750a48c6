#pragma once
// A second connection to the test's X server, to look at the backend's
// windows as a window manager or another program does, and to send them
// what the server or a window manager would.
#include <X11/Xlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace x11_test {

class XProbe {
 public:
  XProbe();  // on $DISPLAY; display() is null when that fails

  Display* display() const { return display_.get(); }
  Atom Intern(const char* name) const;

  // A property of 32-bit items; empty when the window does not have it.
  std::vector<std::uint32_t> Words(Window window, const char* property) const;
  // A property of bytes, and the name of its type.
  struct Text {
    std::string type, bytes;
  };
  Text Bytes(Window window, const char* property) const;

  Window Focus() const;
  // The window's area in screen coordinates.
  backend::Rect ScreenRect(Window window) const;
  // The window manager's frame round `window`; `window` itself when none.
  Window Frame(Window window) const;

  // What a server or a window manager would send, delivered at once.
  void SendKey(Window window, KeySym key, unsigned state, bool press) const;
  void SendButton(Window window, unsigned button, bool press) const;
  void SendDeleteRequest(Window window) const;
  void WarpPointer(backend::Point screen) const;

 private:
  void Send(Window window, long mask, XEvent& event) const;

  std::unique_ptr<Display, decltype(&XCloseDisplay)> display_;
};

}  // namespace x11_test
