#pragma once
// A private X server (Xvfb in 24-bit colour, 1024 x 768 unless asked) for
// one test program or benchmark, managed by openbox and composited by the
// compositing manager named when asked. $DISPLAY
// names it once it is up. The one C++ starter of Xvfb: the X11 fixtures and
// the start-up benchmark use it, the display scripts tests/support/x_session.sh.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/platform/backend/x11/child_process.h"

namespace x11_test {

class XServer {
 public:
  static bool Installed() { return OnPath("Xvfb"); }
  struct Options {
    bool window_manager = false;
    std::string screen = "1024x768";  // WIDTHxHEIGHT
    std::vector<std::string> compositor = {};  // its command line; none when empty
  };
  // nullptr and the reason when the server, the window manager or the
  // compositing manager does not come up.
  static std::unique_ptr<XServer> Start(const Options& options, std::string& error);

  const std::string& display() const { return display_; }

  // Waits until the window manager has let go of every window whose client
  // has gone. A new client is given the ids of the last one that went, and a
  // manager still busy with an old window would take the new one for it.
  bool AwaitWindowsReleased() const;

 private:
  XServer(ChildProcess xvfb, std::string display)
      : xvfb_(std::move(xvfb)), display_(std::move(display)) {}

  ChildProcess xvfb_;
  std::optional<ChildProcess> window_manager_;  // these end before the server
  std::optional<ChildProcess> compositor_;
  std::string display_;
};

}  // namespace x11_test
