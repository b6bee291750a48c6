/*
 * Simulates a window system in memory: windows are pixel buffers, input comes from method calls,
 * and the clock moves on in WaitForEvent instead of following real time. Input and window changes
 * append to one event queue, which PollEvent empties from the front. Present fills a window's
 * buffer, and the screen functions compose the visible buffers in stacking order, bottom first.
 * The window table and the stacking list must hold the same ids, because stacked ids are looked up
 * without a check. Id 0 stands for no window, both for the focus and under the pointer.
 */
#include "platform/backend/headless/headless_backend.h"

#include <algorithm>
#include <utility>

#include "platform/backend/placement.h"
#include "platform/backend/png/png_writer.h"

namespace backend {
namespace {

// Hints stand above everything, stay-on-top windows above the others.
int Layer(const WindowOptions& options) {
  // Tested first, so a popup is in layer 2 whatever its stay_on_top says.
  if (options.kind == WindowKind::Popup) return 2;
  return options.stay_on_top ? 1 : 0;
}

// A negative side counts as 0, so an inverted rectangle has no pixels. The sides are widened
// before multiplying, so the product does not overflow an int.
std::size_t PixelCount(const Rect& r) {
  return static_cast<std::size_t>(std::max(r.Width(), 0)) *
         static_cast<std::size_t>(std::max(r.Height(), 0));
}

// Copies the `area` part of one buffer to the same place in another; each
// buffer has its own origin (in the coordinates of `area`) and stride.
void CopyArea(const std::uint32_t* from, Point from_origin, int from_stride,
              std::uint32_t* to, Point to_origin, int to_stride,
              const Rect& area) {
  // Nothing is clipped here: `area` must lie inside both buffers.
  for (int y = area.top; y < area.bottom; ++y) {
    // For a window whose left edge is at -5, an area starting at x = 0 reads from the window's
    // column 5.
    const std::uint32_t* row =
        from + (y - from_origin.y) * from_stride + (area.left - from_origin.x);
    std::copy(row, row + area.Width(),
              to + (y - to_origin.y) * to_stride + (area.left - to_origin.x));
  }
}

std::size_t Index(int stride, int x, int y) {
  return std::size_t(y) * std::size_t(stride) + std::size_t(x);
}

// `over`, of premultiplied opacity in its top byte, over an opaque pixel.
std::uint32_t Over(std::uint32_t over, std::uint32_t beneath) {
  // Only the lower pixel is scaled, since the upper one is already multiplied by its opacity.
  // 0x80800000 over white gives red 128 + 127 = 255 and green 0 + 127 = 127. The cap at 255 keeps
  // a sum from carrying into the next channel, and the top byte of the result is 0.
  const std::uint32_t opacity = over >> 24;
  std::uint32_t result = 0;
  for (const int shift : {0, 8, 16}) {
    const std::uint32_t lower = (beneath >> shift & 0xFF) * (255 - opacity) / 255;
    result |= std::min<std::uint32_t>((over >> shift & 0xFF) + lower, 255) << shift;
  }
  return result;
}

std::chrono::milliseconds SaturatingAdd(std::chrono::milliseconds t,
                                        std::chrono::milliseconds d) {
  constexpr auto kMax = std::chrono::milliseconds::max();
  // Compares by subtraction because t + d itself could overflow; this needs t not to be negative.
  return d > kMax - t ? kMax : t + d;
}

}  // namespace

HeadlessBackend::HeadlessBackend(Size screen) : HeadlessBackend(screen, RectAt({}, screen)) {}

HeadlessBackend::HeadlessBackend(Size screen, Rect primary) : screen_(screen), primary_(primary) {}

void HeadlessBackend::At(std::chrono::milliseconds time,
                         std::function<void()> action) {
  timeline_.At(time, std::move(action));
}

void HeadlessBackend::PressKey(int vk, unsigned modifiers, std::string text, int repeats) {
  // Without a focused window the key is dropped.
  if (focused_ == 0) return;
  Event down;
  down.vk = vk;
  down.modifiers = modifiers;
  down.text = std::move(text);
  // `repeats` counts the extra presses: 2 gives three KeyDown events, the last two marked as
  // repeats, and then a single KeyUp.
  for (int i = 0; i <= repeats; ++i) {
    down.repeat = i > 0;
    Post(EventType::KeyDown, focused_, down);
  }
  Event up;
  up.vk = vk;
  up.modifiers = modifiers;
  Post(EventType::KeyUp, focused_, up);
}

void HeadlessBackend::MoveMouse(Point screen) {
  cursor_ = screen;
  const WindowId target = PointerTargetAt(cursor_);
  // The window left behind may have been destroyed since the last move, hence the lookup before it
  // is told.
  if (pointer_window_ != target && Find(pointer_window_)) Post(EventType::MouseLeave, pointer_window_);
  pointer_window_ = target;
  PostPointer(EventType::MouseMove, 0);
}

void HeadlessBackend::Click(Point screen, int button) {
  // Moving first queues the leave and move events ahead of the press.
  MoveMouse(screen);
  PostPointer(EventType::ButtonDown, button);
  PostPointer(EventType::ButtonUp, button);
}

void HeadlessBackend::RequestClose(WindowId window) {
  if (Find(window)) Post(EventType::CloseRequest, window);
}

void HeadlessBackend::MoveByManager(WindowId window, Point to) {
  Window* w = Find(window);
  if (!w) return;
  // The size is kept, so the pixel buffer still fits the bounds.
  w->options.bounds = RectAt(to, {w->options.bounds.Width(), w->options.bounds.Height()});
  Event moved;
  moved.area = w->options.bounds;
  Post(EventType::Moved, window, moved);
}

std::vector<WindowId> HeadlessBackend::Windows() const { return stacking_; }

bool HeadlessBackend::IsVisible(WindowId window) const {
  // Throws std::out_of_range for an unknown id, as do the other accessors using at(), whereas the
  // functions that change a window ignore one.
  return windows_.at(window).visible;
}

Rect HeadlessBackend::Bounds(WindowId window) const {
  return windows_.at(window).options.bounds;
}

const std::string& HeadlessBackend::Title(WindowId window) const {
  return windows_.at(window).options.title;
}

WindowKind HeadlessBackend::Kind(WindowId window) const {
  return windows_.at(window).options.kind;
}

const std::vector<std::uint32_t>& HeadlessBackend::Pixels(
    WindowId window) const {
  return windows_.at(window).pixels;
}

std::vector<std::uint32_t> HeadlessBackend::ScreenPixels() const {
  const Rect whole = RectAt({}, screen_);
  std::vector<std::uint32_t> screen(PixelCount(whole), kDesktopColour);
  for (WindowId id : stacking_) {
    const Window& w = windows_.at(id);
    const Rect& bounds = w.options.bounds;
    // A window may reach past the screen edges; only the part on the screen is composed.
    const Rect seen = Intersect(bounds, whole);
    if (!w.visible || seen.IsEmpty()) continue;
    if (!w.alpha) {
      CopyArea(w.pixels.data(), {bounds.left, bounds.top}, bounds.Width(), screen.data(), {},
               screen_.width, seen);
      continue;
    }
    for (int y = seen.top; y < seen.bottom; ++y)
      for (int x = seen.left; x < seen.right; ++x) {
        std::uint32_t& pixel = screen[Index(screen_.width, x, y)];
        pixel = Over(w.pixels[Index(bounds.Width(), x - bounds.left, y - bounds.top)], pixel);
      }
  }
  return screen;
}

// Follows the same stacking and blending as ScreenPixels for one point, without building the whole
// screen.
std::uint32_t HeadlessBackend::ScreenPixel(Point at) const {
  std::uint32_t pixel = kDesktopColour;
  for (WindowId id : stacking_) {
    const Window& w = windows_.at(id);
    const Rect& bounds = w.options.bounds;
    if (!w.visible || !bounds.Contains(at)) continue;
    const std::uint32_t own = w.pixels[Index(bounds.Width(), at.x - bounds.left, at.y - bounds.top)];
    pixel = w.alpha ? Over(own, pixel) : own;
  }
  return pixel;
}

rtl::Result<> HeadlessBackend::SaveWindowPng(WindowId window,
                                             const std::filesystem::path& path) const {
  const Rect& bounds = windows_.at(window).options.bounds;
  return png::SavePng(path, Pixels(window), bounds.Width(), bounds.Height());
}

rtl::Result<> HeadlessBackend::SaveScreenPng(const std::filesystem::path& path) const {
  return png::SavePng(path, ScreenPixels(), screen_.width, screen_.height);
}

WindowId HeadlessBackend::CreateWindow(const WindowOptions& options) {
  const WindowId id = next_id_++;
  Window& w = windows_[id];
  w.options = options;
  w.pixels.assign(PixelCount(options.bounds), 0);
  // The entry must exist by now, since Raise reads the window's options to find its layer.
  Raise(id);
  return id;
}

void HeadlessBackend::DestroyWindow(WindowId window) {
  if (!Find(window)) return;
  // Must precede the erase, because it reads the owner from the window's entry. The FocusLost it
  // queues for this window is removed with the window's other events below, while the owner's
  // FocusGained stays.
  FocusAwayFrom(window);
  windows_.erase(window);
  std::erase(stacking_, window);
  std::erase_if(events_, [window](const Event& e) { return e.window == window; });
}

void HeadlessBackend::ShowWindow(WindowId window, bool show) {
  Window* w = Find(window);
  if (!w) return;
  if (!show) {
    if (!w->visible) return;
    w->visible = false;
    FocusAwayFrom(window);
    return;
  }
  // Showing a visible window again raises it, and focuses it unless it is a popup, but queues no
  // Paint.
  const bool appears = !w->visible;
  w->visible = true;
  Raise(window);
  if (appears) Post(EventType::Paint, window);
  if (w->options.kind != WindowKind::Popup) Focus(window);
}

Rect HeadlessBackend::Place(WindowId window, Size size, const Placement& placement) {
  Window* w = Find(window);
  if (!w) return {};
  const Window* owner = Find(placement.owner);
  // A hidden or unknown owner is passed on as no owner rectangle.
  const Rect client = PlaceOnScreen(placement, size, primary_,
                                    owner && owner->visible ? std::optional(owner->options.bounds)
                                                            : std::nullopt);
  const Rect old = std::exchange(w->options.bounds, client);
  // A mere move keeps the pixels. A new size needs a new buffer, since rows are found by the width
  // of the bounds; it starts zeroed, and a visible window is asked to paint.
  if (old.Width() == client.Width() && old.Height() == client.Height()) return client;
  w->pixels.assign(PixelCount(client), 0);
  if (w->visible) Post(EventType::Paint, window);
  return client;
}

void HeadlessBackend::SetTitle(WindowId window, std::string_view title) {
  if (Window* w = Find(window)) w->options.title = title;
}

void HeadlessBackend::Present(WindowId window, const PixelView& whole_client) {
  Window* w = Find(window);
  if (!w) return;
  const Rect& bounds = w->options.bounds;
  // Copies only what both sizes share from the top left: a 300 x 200 view in a 200 x 250 window
  // fills 200 x 200, and the lowest 50 rows keep their old pixels.
  const Rect area = Intersect(RectAt({}, {bounds.Width(), bounds.Height()}),
                              RectAt({}, {whole_client.width, whole_client.height}));
  if (area.IsEmpty()) return;
  // Other kinds of window are composed as opaque even if the view has alpha.
  w->alpha = whole_client.alpha && w->options.kind == WindowKind::Popup;
  CopyArea(whole_client.pixels, {}, whole_client.stride, w->pixels.data(), {},
           bounds.Width(), area);
}

std::optional<Event> HeadlessBackend::PollEvent() {
  if (events_.empty()) return std::nullopt;
  Event e = std::move(events_.front());
  events_.pop_front();
  return e;
}

void HeadlessBackend::WaitForEvent(std::chrono::milliseconds timeout) {
  // With events waiting, the clock stands still and no timeline action runs.
  if (!events_.empty()) return;
  auto wake = SaturatingAdd(now_, std::max(timeout, std::chrono::milliseconds{0}));
  // Stops early at the next action: at 100 with a timeout of 50 and an action at 120, the clock
  // goes to 120. An overdue action at 90 leaves it at 100, so time does not run backwards.
  if (const auto next = timeline_.NextTime(); next && *next < wake)
    wake = std::max(*next, now_);
  now_ = wake;
  timeline_.RunDue(now_);
}

const HeadlessBackend::Window* HeadlessBackend::Find(WindowId id) const {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

HeadlessBackend::Window* HeadlessBackend::Find(WindowId id) {
  const auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

void HeadlessBackend::Raise(WindowId id) {
  // Taken out first so that the id is never listed twice. The loop then steps down past higher
  // layers: raising the first of layers 0, 0, 1, 2 puts it just below the 1.
  std::erase(stacking_, id);
  const int layer = Layer(windows_.at(id).options);
  auto at = stacking_.end();
  while (at != stacking_.begin() && Layer(windows_.at(*(at - 1)).options) > layer)
    --at;
  stacking_.insert(at, id);
}

void HeadlessBackend::Focus(WindowId id) {
  if (focused_ == id) return;
  // The loser is told before the gainer. Passing 0 queues only the loss.
  if (focused_ != 0) Post(EventType::FocusLost, focused_);
  focused_ = id;
  if (focused_ != 0) Post(EventType::FocusGained, focused_);
}

// A window that hides or goes hands the focus back to its owner, if shown.
void HeadlessBackend::FocusAwayFrom(WindowId id) {
  if (focused_ != id) return;
  const WindowId owner = windows_.at(id).options.owner;
  const Window* w = Find(owner);
  // An owner that is hidden, destroyed or not set leaves no window focused.
  Focus(w && w->visible ? owner : 0);
}

WindowId HeadlessBackend::PointerTargetAt(Point screen) const {
  // Walks from the top down. Popups are skipped, so the pointer reaches the window beneath them.
  for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
    const Window& w = windows_.at(*it);
    if (w.visible && w.options.kind != WindowKind::Popup && w.options.bounds.Contains(screen))
      return *it;
  }
  return 0;
}

void HeadlessBackend::Post(EventType type, WindowId window, Event event) {
  // Overwrites both fields in its own copy, so a caller can post one event repeatedly.
  event.type = type;
  event.window = window;
  events_.push_back(std::move(event));
}

void HeadlessBackend::PostPointer(EventType type, int button) {
  // Looked up afresh, so the event goes to the window under the cursor now, in that window's
  // coordinates: a cursor at (120, 80) over a window at (100, 50) gives (20, 30).
  const WindowId target = PointerTargetAt(cursor_);
  if (target == 0) return;
  const Rect& bounds = windows_.at(target).options.bounds;
  Event e;
  e.button = button;
  e.pos = {cursor_.x - bounds.left, cursor_.y - bounds.top};
  Post(type, target, e);
}

}  // namespace backend
