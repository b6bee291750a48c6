#pragma once
// A second X client that sees another program's top-level window come up:
// created (CreateNotify on the root), mapped (MapNotify) and drawn into (a
// DAMAGE object made on it at creation, so no drawing after the map is missed).
// It stays connected throughout, which also keeps the server from resetting,
// and loading its keymap afresh, whenever the measured program, its only other
// client, ends.
#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace startup {

class WindowWatch {
 public:
  // Nothing, and `error`, without the display or its DAMAGE extension.
  static std::unique_ptr<WindowWatch> Open(const std::string& display, std::string& error);
  WindowWatch(const WindowWatch&) = delete;
  WindowWatch& operator=(const WindowWatch&) = delete;
  ~WindowWatch();

  // The moment the first top-level window mapped since the screen was last
  // empty first showed its finished content: what it shows once no drawing
  // has come for `settle`. The server's own clearing and borders at the map
  // are thus not taken for the program's painting, nor is a repeated paint.
  // Nothing if no drawing has settled by `deadline`.
  std::optional<std::chrono::nanoseconds> WaitPainted(std::chrono::nanoseconds settle,
                                                      std::chrono::nanoseconds deadline);

  // Sets the root window's RESOURCE_MANAGER, which clients read as they
  // connect, to `text`; removes it when `text` is empty.
  void SetResources(const std::string& text);

  // Whether every top-level window has gone by `deadline`, so that the next
  // program starts on an empty screen.
  bool WaitEmpty(std::chrono::nanoseconds deadline);

 private:
  struct Connection;
  explicit WindowWatch(std::unique_ptr<Connection> connection);

  // What the mapped window showed after a drawing reported at `seen`: the
  // image's bytes as the server sends them.
  struct Frame {
    std::chrono::nanoseconds seen;
    std::vector<char> pixels;
  };

  // Takes in what the server has sent: top-level windows coming and going,
  // and when the mapped one was last drawn on.
  void HandleEvents();
  // Looks at the mapped window once no drawing has come for a moment. Not
  // at once: reading a large window back while the program still draws
  // would hold the server up, and so the program being timed. The look
  // carries the time of the last drawing before it.
  void LookWhenQuiet();
  // Blocks until the server sends something or `until` passes.
  void AwaitInput(std::chrono::nanoseconds until);
  std::vector<char> Pixels(unsigned long window);

  std::unique_ptr<Connection> x_;
  std::set<unsigned long> top_levels_;
  unsigned long mapped_ = 0;
  std::optional<std::chrono::nanoseconds> unlooked_;  // a drawing not looked at yet
  std::vector<Frame> frames_;
};

}  // namespace startup
