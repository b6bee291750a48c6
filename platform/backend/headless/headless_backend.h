#pragma once
// A display that exists only in memory, for tests of the whole program: a
// virtual screen, a virtual clock that starts at 0 and a script of timed
// actions. When the program waits with nothing to do, the clock jumps to the
// end of the wait or to the next scripted action, whichever is first, and the
// actions due then run; a run that waits seconds takes no real time.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/headless/timeline.h"
#include "platform/rtl/result.h"

namespace backend {

class HeadlessBackend : public Backend {
 public:
  static constexpr std::uint32_t kDesktopColour = 0x008080;

  explicit HeadlessBackend(Size screen = {1024, 768});
  // Monitors side by side: `primary` is the primary one's part of the screen.
  HeadlessBackend(Size screen, Rect primary);

  // The script.
  void At(std::chrono::milliseconds time, std::function<void()> action);
  // KeyDown (with `text`) and KeyUp to the focused window; lost if none is.
  // `repeats` more KeyDowns between them, marked as repeats, hold the key.
  void PressKey(int vk, unsigned modifiers = 0, std::string text = {}, int repeats = 0);
  // MouseMove to the topmost visible window under `screen`, if any, after a
  // MouseLeave to the window the pointer was in before. The pointer passes
  // through popups, as through a hint, to what lies beneath.
  void MoveMouse(Point screen);
  // Moves there, then ButtonDown and ButtonUp to the window under it.
  void Click(Point screen, int button = 1);
  // What the window manager sends when the user closes a window.
  void RequestClose(WindowId window);
  // The window manager moves a window, as when the user drags it, and says
  // where it went (Moved).
  void MoveByManager(WindowId window, Point to);

  // Inspection. Ids must be of live windows.
  std::vector<WindowId> Windows() const;  // bottom of the stack first
  bool IsVisible(WindowId window) const;
  Rect Bounds(WindowId window) const;
  const std::string& Title(WindowId window) const;
  WindowKind Kind(WindowId window) const;
  WindowId FocusedWindow() const { return focused_; }
  Point Pointer() const { return cursor_; }  // on the screen
  // The last presented client pixels, Bounds().Width() per row; a popup's
  // with their opacity in the top byte.
  const std::vector<std::uint32_t>& Pixels(WindowId window) const;
  // The desktop colour, then the visible windows from the bottom up, what
  // lies beneath showing through their holes. This is how tests read the
  // screen: the program cannot.
  std::vector<std::uint32_t> ScreenPixels() const;
  // The same at one point of the screen.
  std::uint32_t ScreenPixel(Point at) const;
  int BeepCount() const { return beeps_; }
  // PNG pictures of the same, to look at; they fail, saying why, when
  // writing fails.
  rtl::Result<> SaveWindowPng(WindowId window, const std::filesystem::path& path) const;
  rtl::Result<> SaveScreenPng(const std::filesystem::path& path) const;

  Size ScreenSize() override { return screen_; }
  Rect PrimaryMonitor() override { return primary_; }
  WindowId CreateWindow(const WindowOptions& options) override;
  void DestroyWindow(WindowId window) override;
  void ShowWindow(WindowId window, bool show) override;
  Rect Place(WindowId window, Size size, const Placement& placement) override;
  void SetTitle(WindowId window, std::string_view title) override;
  void Present(WindowId window, const PixelView& whole_client) override;
  std::optional<Event> PollEvent() override;
  void WaitForEvent(std::chrono::milliseconds timeout) override;
  // The virtual clock has no descriptors to watch: it only waits.
  void WaitForEventOr(std::chrono::milliseconds timeout, std::span<pollfd> also) override {
    for (pollfd& fd : also) fd.revents = 0;
    WaitForEvent(timeout);
  }
  std::chrono::milliseconds Now() override { return now_; }
  void Beep() override { ++beeps_; }

 private:
  struct Window {
    WindowOptions options;
    bool visible = false;
    std::vector<std::uint32_t> pixels;
    bool alpha = false;  // the last picture presented had opacity
  };

  const Window* Find(WindowId id) const;
  Window* Find(WindowId id);
  void Raise(WindowId id);
  void Focus(WindowId id);
  void FocusAwayFrom(WindowId id);
  WindowId PointerTargetAt(Point screen) const;
  void Post(EventType type, WindowId window, Event event = {});
  void PostPointer(EventType type, int button);

  Size screen_;
  Rect primary_;
  std::chrono::milliseconds now_{0};
  Timeline timeline_;
  std::map<WindowId, Window> windows_;
  std::vector<WindowId> stacking_;  // bottom first
  WindowId next_id_ = 1;
  WindowId focused_ = 0;
  Point cursor_;
  WindowId pointer_window_ = 0;  // where the pointer was at its last move
  std::deque<Event> events_;
  int beeps_ = 0;
};

}  // namespace backend
