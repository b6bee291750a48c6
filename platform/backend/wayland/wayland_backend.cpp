/*
 * Shows the program's windows over a Wayland connection and turns the compositor's callbacks into
 * queued events. Showing a window gives it a surface with a layer, toplevel or popup role and
 * commits it empty; the configure that answers leads to Configured, which attaches the kept
 * picture or asks for a paint. Pump reads the socket and runs the callbacks, and PollEvent hands
 * out the queue. Rectangles are kept in device pixels and divided by the scale for requests.
 * OpenWaylandBackend connects, binds the globals and settles the scale for the backend's whole
 * life.
 */
#include "platform/backend/wayland/wayland_backend.h"

#include <linux/input-event-codes.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-cursor.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <vector>

#include "platform/backend/placement.h"
#include "platform/backend/scaled_backend.h"
#include "platform/backend/wayland/globals.h"
#include "platform/backend/wayland/keyboard.h"
#include "platform/backend/wayland/shm_picture.h"

namespace backend::wayland {
namespace {

using std::chrono::milliseconds;

// Disconnects when the pointer goes, so whatever was made from the display must be destroyed
// before.
struct DisplayCloser {
  void operator()(wl_display* display) const { wl_display_disconnect(display); }
};
using DisplayPtr = std::unique_ptr<wl_display, DisplayCloser>;

// A window as the program made it, and while it is shown, the surface and
// roles that make it visible. A hidden window has no surface: a Wayland
// surface cannot be unmapped and mapped again with the same role objects.
class WaylandBackend;

// Listeners keep the address of this struct, so it must not move while mapped; windows_ is a
// std::map, whose elements stay where they are. Between Map and Unmap a window has a surface and
// either `layer`, or `xdg` with one of `toplevel` and `popup`.
struct WlWindow {
  WaylandBackend* owner_backend = nullptr;  // for the compositor's events
  WindowId id = 0;
  WindowKind kind = WindowKind::Borderless;
  WindowId owner = 0;
  std::string title;
  Rect client;  // as placed, in device pixels
  Placement placement;
  // May be true without a surface: a popup waits like this while its owner is hidden.
  bool shown = false;  // as the program asked

  wl_surface* surface = nullptr;
  xdg_surface* xdg = nullptr;
  xdg_toplevel* toplevel = nullptr;
  xdg_popup* popup = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  // Set by the first configure after Map and cleared by Unmap. No buffer may be attached before it
  // is set.
  bool configured = false;

  // The picture last presented, shown again at each showing.
  std::vector<std::uint32_t> picture;
  // Rows are packed, so the width is also the stride.
  int picture_width = 0, picture_height = 0;
  bool picture_alpha = false;
};

// The compositor's callbacks run inside Pump's dispatch calls, on the thread that polls or waits,
// so the queue and the windows are shared without a lock.
class WaylandBackend final : public Backend {
 public:
  WaylandBackend(DisplayPtr display, std::unique_ptr<Globals> globals, int scale)
      : display_(std::move(display)), globals_(std::move(globals)), scale_(scale) {
    // Its capabilities come with the first events read: no round trip
    // before the first frame.
    BindSeat(*globals_, kSeatListener, this);
  }

  ~WaylandBackend() override {
    for (auto& [id, w] : windows_) Unmap(w);
    if (keyboard_) wl_keyboard_destroy(keyboard_);
    if (pointer_) wl_pointer_destroy(pointer_);
    if (cursor_surface_) wl_surface_destroy(cursor_surface_);
    if (cursor_theme_) wl_cursor_theme_destroy(cursor_theme_);
    if (token_) xdg_activation_token_v1_destroy(token_);
    wl_display_flush(display_.get());
  }

  Size ScreenSize() override {
    const Rect monitor = PrimaryMonitor();
    return {monitor.Width(), monitor.Height()};
  }

  // The compositor shows a centred layer surface on the output it chooses
  // (the focused one); the first output stands for it.
  Rect PrimaryMonitor() override {
    // An output that has told no current mode has width 0 and is passed over.
    for (const auto& o : globals_->outputs)
      if (o->mode.width > 0) return RectAt({}, o->mode);
    return RectAt({}, {1024, 768});
  }

  WindowId CreateWindow(const WindowOptions& options) override {
    // Ids start at 1, which leaves 0 to mean no window in focused_, hovered_ and the owner fields.
    const WindowId id = next_id_++;
    WlWindow& w = windows_[id];
    w.owner_backend = this;
    w.id = id;
    w.kind = options.kind;
    w.owner = options.owner;
    w.title = options.title;
    w.client = options.bounds;
    return id;
  }

  void DestroyWindow(WindowId id) override {
    WlWindow* w = Find(id);
    if (!w) return;
    // Only a dialog still shown holds its owner down; a hidden one gave the owner back in
    // ShowWindow.
    if (w->kind == WindowKind::Dialog && w->shown) MakeWayFor(*w, false);
    // Must come before the erase, because the role objects' listeners point into the map's
    // element.
    UnmapWithPopups(*w);
    windows_.erase(id);
    Flush();
  }

  void ShowWindow(WindowId id, bool show) override {
    WlWindow* w = Find(id);
    // A repeated request stops here, so MakeWayFor and Map run once for each real change.
    if (!w || w->shown == show) return;
    w->shown = show;
    if (w->kind == WindowKind::Dialog) MakeWayFor(*w, show);
    if (show) {
      Map(*w);
      // Popups kept while their owner was hidden come back with it.
      for (auto& [other_id, other] : windows_)
        if (other.kind == WindowKind::Popup && other.shown && other.placement.owner == id)
          Map(other);
    } else {
      // Its popups lose their surfaces but keep `shown`, which is how the loop above finds them at
      // the next showing.
      UnmapWithPopups(*w);
    }
    Flush();
  }

  Rect Place(WindowId id, Size size, const Placement& placement) override {
    WlWindow* w = Find(id);
    if (!w) return {};
    w->placement = placement;
    // Settled before the placing below, which needs the owner's rectangle, and kept for Map, which
    // makes the popup a child of that same window.
    if (w->kind == WindowKind::Popup) w->placement.owner = PopupOwner(*w, placement);
    const WlWindow* owner = Find(w->placement.owner);
    w->client = PlaceOnScreen(placement, size, PrimaryMonitor(),
                              owner && owner->surface ? std::optional(owner->client)
                                                      : std::nullopt);
    // The compositor centres a layer surface and takes no position for it, so the result above is
    // replaced by the centred rectangle. Popups take their offset from it, so it has to match what
    // is on the screen.
    if (w->kind == WindowKind::Borderless && globals_->layer_shell)
      w->client = PlaceOnScreen({.anchor = Placement::Anchor::PrimaryMonitor}, size,
                                PrimaryMonitor(), std::nullopt);
    // A window that is not mapped only has its rectangle stored, for Map to use later.
    if (w->surface) {  // a new size or place: its roles made afresh
      Unmap(*w);
      Map(*w);
      Flush();
    }
    return w->client;
  }

  void SetTitle(WindowId id, std::string_view title) override {
    WlWindow* w = Find(id);
    if (!w) return;
    w->title = title;
    // The title is stored in any case, since MakeToplevel sets it again at each showing.
    if (w->toplevel) xdg_toplevel_set_title(w->toplevel, w->title.c_str());
    Flush();
  }

  void Present(WindowId id, const PixelView& whole_client) override {
    WlWindow* w = Find(id);
    if (!w || whole_client.width <= 0 || whole_client.height <= 0) return;
    // The pixels are copied, so the caller's view need last only for this call. Padding is
    // dropped: with width 3 and stride 4, row 1 is read from pixel 4 and written at 3.
    w->picture.resize(static_cast<std::size_t>(whole_client.width) *
                      static_cast<std::size_t>(whole_client.height));
    for (int y = 0; y < whole_client.height; ++y)
      std::copy_n(whole_client.pixels + static_cast<std::ptrdiff_t>(y) * whole_client.stride,
                  whole_client.width,
                  w->picture.begin() + static_cast<std::ptrdiff_t>(y) * whole_client.width);
    w->picture_width = whole_client.width;
    w->picture_height = whole_client.height;
    w->picture_alpha = whole_client.alpha;
    // Before the configure the picture is only stored, and Configured attaches it later.
    if (w->configured) Attach(*w);
    Flush();
  }

  std::optional<Event> PollEvent() override {
    // The socket is read only when the queue is empty, and a repeat is made only when that brought
    // nothing. A key release already waiting there thus stops the repeat before another press is
    // made up.
    if (events_.empty()) Pump(milliseconds{0}, {});
    if (events_.empty()) RepeatKey();
    if (events_.empty()) return std::nullopt;
    Event event = std::move(events_.front());
    events_.pop_front();
    return event;
  }

  void WaitForEvent(milliseconds timeout) override { WaitForEventOr(timeout, {}); }

  void WaitForEventOr(milliseconds timeout, std::span<pollfd> also) override {
    // Cleared first, because the early return below skips the poll and would leave the caller with
    // old results.
    for (pollfd& fd : also) fd.revents = 0;
    if (!events_.empty()) return;
    // The wait ends when the next repeat is due: a timeout of 100 ms with a repeat due in 30 waits
    // 30, and an overdue one waits 0.
    if (repeat_key_) timeout = std::min(timeout, std::max(next_repeat_ - Now(), milliseconds{0}));
    Pump(timeout, also);
  }

  milliseconds Now() override {
    // A steady clock, so setting the system's time neither stalls nor rushes key repeats.
    return std::chrono::duration_cast<milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
  }

  // Wayland has no bell a client may ring.
  void Beep() override {}

 private:
  // Gives nullptr for 0 and for destroyed windows, so ids may be kept after their window has gone.
  WlWindow* Find(WindowId id) {
    const auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : &it->second;
  }

  WlWindow* FindBySurface(const wl_surface* surface) {
    // The first test matters: an event may name a null surface, which would otherwise match any
    // hidden window.
    for (auto& [id, w] : windows_)
      if (w.surface && w.surface == surface) return &w;
    return nullptr;
  }

  // No toplevel stands above the overlay layer, and a layer surface with
  // the keyboard keeps it from every toplevel: while its (modal) dialog is
  // shown, the owner steps down to the bottom layer, without the keyboard.
  void MakeWayFor(const WlWindow& dialog, bool shown) {
    const WlWindow* owner = Find(dialog.owner);
    if (!owner || !owner->layer) return;
    // An older layer shell cannot move a surface between layers; there the owner only gives up or
    // regains the keyboard.
    if (zwlr_layer_surface_v1_get_version(owner->layer) >=
        ZWLR_LAYER_SURFACE_V1_SET_LAYER_SINCE_VERSION)
      zwlr_layer_surface_v1_set_layer(owner->layer, shown ? ZWLR_LAYER_SHELL_V1_LAYER_BOTTOM
                                                          : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY);
    const std::uint32_t none = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE;
    const std::uint32_t exclusive = ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE;
    zwlr_layer_surface_v1_set_keyboard_interactivity(owner->layer, shown ? none : exclusive);
    // Layer and keyboard changes are pending state that takes effect with a commit. No new buffer
    // is attached, so the picture stays.
    wl_surface_commit(owner->surface);
  }

  // A popup stands against a window of the program: the one it was placed
  // against (a place on the screen keeps the owner it had), else the shown
  // window it was made for, else any shown one.
  WindowId PopupOwner(const WlWindow& popup, const Placement& placement) {
    // Tried in order of preference; zero and destroyed ids find nothing and are passed over.
    for (const WindowId id : {placement.owner, popup.placement.owner, popup.owner})
      if (const WlWindow* w = Find(id); w && w->kind != WindowKind::Popup) return id;
    for (const auto& [id, w] : windows_)
      if (w.kind != WindowKind::Popup && w.shown) return id;
    // With no owner the popup stays unmapped, since Map finds no window under 0.
    return 0;
  }

  // Logical (surface) pixels, which the compositor's requests take.
  int Logical(int device) const { return std::max(device / scale_, 1); }

  // Makes a fresh surface and its role objects, and does nothing for a window already mapped.
  // Nothing is visible yet: a picture may follow only after the first configure.
  void Map(WlWindow& w) {
    if (w.surface) return;
    WlWindow* owner = Find(w.kind == WindowKind::Popup ? w.placement.owner : w.owner);
    if (w.kind == WindowKind::Popup && (!owner || !owner->surface || !globals_->wm_base))
      return;  // shown with its owner
    w.surface = wl_compositor_create_surface(globals_->compositor);
    wl_surface_set_buffer_scale(w.surface, scale_);
    // Rounded down but never below 1, as these roles refuse a zero size here: at scale 2, 801
    // becomes 400 and 0 becomes 1. The buffer scale set above makes a 200-pixel picture cover 100
    // logical pixels.
    const int width = Logical(w.client.Width()), height = Logical(w.client.Height());
    if (w.kind == WindowKind::Borderless && globals_->layer_shell) {
      w.layer = zwlr_layer_shell_v1_get_layer_surface(globals_->layer_shell, w.surface, nullptr,
                                                      ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
                                                      "tolvenar");
      zwlr_layer_surface_v1_add_listener(w.layer, &kLayerListener, &w);
      zwlr_layer_surface_v1_set_size(w.layer, static_cast<std::uint32_t>(width),
                                     static_cast<std::uint32_t>(height));
      zwlr_layer_surface_v1_set_anchor(w.layer, 0);  // centred
      zwlr_layer_surface_v1_set_keyboard_interactivity(
          w.layer, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_EXCLUSIVE);
    } else {
      w.xdg = xdg_wm_base_get_xdg_surface(globals_->wm_base, w.surface);
      xdg_surface_add_listener(w.xdg, &kXdgSurfaceListener, &w);
      if (w.kind == WindowKind::Popup)
        MakePopup(w, *owner, width, height);
      else
        MakeToplevel(w, owner, width, height);
    }
    wl_surface_commit(w.surface);  // without a buffer: asks for the first configure
  }

  void MakeToplevel(WlWindow& w, const WlWindow* owner, int width, int height) {
    w.toplevel = xdg_surface_get_toplevel(w.xdg);
    xdg_toplevel_add_listener(w.toplevel, &kToplevelListener, &w);
    xdg_toplevel_set_title(w.toplevel, w.title.c_str());
    xdg_toplevel_set_app_id(w.toplevel, "tolvenar");
    // A layer surface cannot parent a toplevel: only a toplevel owner is named.
    if (owner && owner->toplevel) xdg_toplevel_set_parent(w.toplevel, owner->toplevel);
    // Equal least and greatest sizes ask for a window the user cannot resize, so
    // OnToplevelConfigure can ignore the sizes it is told.
    xdg_toplevel_set_min_size(w.toplevel, width, height);
    xdg_toplevel_set_max_size(w.toplevel, width, height);
    if (w.kind == WindowKind::Dialog) Activate(w);
  }

  // The program has placed the popup already, flipped as its rules say; the
  // compositor is asked to put it exactly there, against its owner.
  void MakePopup(WlWindow& w, const WlWindow& owner, int width, int height) {
    xdg_positioner* positioner = xdg_wm_base_create_positioner(globals_->wm_base);
    xdg_positioner_set_size(positioner, width, height);
    // Relative to the owner's corner, in device pixels: a popup at 500 over an owner at 300 is 200
    // across, sent as 100 at scale 2.
    const Point at{w.client.left - owner.client.left, w.client.top - owner.client.top};
    xdg_positioner_set_anchor_rect(positioner, 0, 0, Logical(owner.client.Width()),
                                   Logical(owner.client.Height()));
    // This anchor and the gravity below put the popup's top left corner on the owner's, and the
    // offset then moves it into place.
    xdg_positioner_set_anchor(positioner, XDG_POSITIONER_ANCHOR_TOP_LEFT);
    xdg_positioner_set_gravity(positioner, XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
    xdg_positioner_set_offset(positioner, at.x / scale_, at.y / scale_);
    // Without this the compositor's own sliding or flipping could move the popup away from the
    // recorded rectangle.
    xdg_positioner_set_constraint_adjustment(positioner,
                                             XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_NONE);
    // For an owner on the layer shell `owner.xdg` is null and the popup has no parent yet. The
    // get_popup request below supplies it, and must come before Map commits the surface.
    w.popup = xdg_surface_get_popup(w.xdg, owner.xdg, positioner);
    xdg_positioner_destroy(positioner);
    xdg_popup_add_listener(w.popup, &kPopupListener, &w);
    if (owner.layer) zwlr_layer_surface_v1_get_popup(owner.layer, w.popup);
    // Never focused, and the pointer passes through to the owner beneath.
    wl_region* nothing = wl_compositor_create_region(globals_->compositor);
    // The request copies the region, so it can be destroyed straight away.
    wl_surface_set_input_region(w.surface, nothing);
    wl_region_destroy(nothing);
  }

  // Role objects go before their xdg_surface, and that before the wl_surface, as the protocol
  // demands. `shown` is left alone, so callers can tell a surface taken away for now from a window
  // the program has hidden.
  void Unmap(WlWindow& w) {
    if (!w.surface) return;
    // A later leave event can no longer be matched to this window, so the focus is dropped and a
    // held key stops repeating here.
    if (focused_ == w.id) {
      focused_ = 0;
      repeat_key_ = 0;
    }
    if (hovered_ == w.id) hovered_ = 0;
    if (w.popup) xdg_popup_destroy(w.popup);
    if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
    if (w.xdg) xdg_surface_destroy(w.xdg);
    if (w.layer) zwlr_layer_surface_v1_destroy(w.layer);
    wl_surface_destroy(w.surface);
    w.popup = nullptr;
    w.toplevel = nullptr;
    w.xdg = nullptr;
    w.layer = nullptr;
    w.surface = nullptr;
    // Keeps Present from attaching to a surface that is gone or not yet configured again.
    w.configured = false;
  }

  // A popup goes before its owner does.
  void UnmapWithPopups(WlWindow& w) {
    // Matched by the owner Place settled on, the one the popup's surface was made against, not by
    // the owner given at creation.
    for (auto& [id, other] : windows_)
      if (other.kind == WindowKind::Popup && other.placement.owner == w.id) Unmap(other);
    Unmap(w);
  }

  // Needs a configured surface and a non-empty picture. Each call makes a new buffer, so one the
  // compositor may still be reading is never written to.
  void Attach(WlWindow& w) {
    const PixelView view{w.picture.data(), w.picture_width, w.picture_height, w.picture_width,
                         w.picture_alpha};
    wl_buffer* buffer = buffers_.Make(globals_->shm, view);
    // Without shared memory nothing is committed and the surface keeps what it showed.
    if (!buffer) return;
    wl_surface_attach(w.surface, buffer, 0, 0);
    // Damage is given in buffer pixels, the picture's own units, so the scale does not enter.
    wl_surface_damage_buffer(w.surface, 0, 0, w.picture_width, w.picture_height);
    wl_surface_commit(w.surface);
  }

  void Configured(WlWindow& w) {
    // Later configures need only the acknowledgement already sent, since the program decides the
    // size.
    if (w.configured) return;
    w.configured = true;
    if (!w.picture.empty()) {
      Attach(w);
      return;
    }
    // With no picture yet, the commit only puts the acknowledgement into effect. The window
    // appears once the program answers the Paint event with Present.
    wl_surface_commit(w.surface);
    events_.push_back({.type = EventType::Paint, .window = w.id});
  }

  // The focus for a dialog: asked of the compositor with the last input the
  // user gave the program.
  void Activate(WlWindow& w) {
    if (!globals_->activation) return;
    // Only one request is pending at a time: a newer dialog replaces the one before it.
    if (token_) xdg_activation_token_v1_destroy(token_);
    token_ = xdg_activation_v1_get_activation_token(globals_->activation);
    activating_ = w.id;
    xdg_activation_token_v1_add_listener(token_, &kTokenListener, this);
    // The serial shows the compositor that the request follows from real input; without a recent
    // one it may refuse the focus.
    if (globals_->seat && last_serial_) xdg_activation_token_v1_set_serial(token_, last_serial_,
                                                                           globals_->seat);
    if (const WlWindow* focused = Find(focused_); focused && focused->surface)
      xdg_activation_token_v1_set_surface(token_, focused->surface);
    xdg_activation_token_v1_set_app_id(token_, "tolvenar");
    // The answer comes later, in OnTokenDone, which looks up `activating_`.
    xdg_activation_token_v1_commit(token_);
  }

  void Flush() {
    // EAGAIN means the socket is full: the remaining requests stay in libwayland's buffer for the
    // next flush.
    if (wl_display_flush(display_.get()) < 0 && errno != EAGAIN) Lost();
  }

  // As a lost X connection does: the program ends, saying why.
  [[noreturn]] static void Lost() {
    std::fprintf(stderr, "tolven: the connection to the Wayland compositor was lost\n");
    std::exit(1);
  }

  // Reads what the compositor sent within `timeout` and dispatches it.
  void Pump(milliseconds timeout, std::span<pollfd> also) {
    wl_display* d = display_.get();
    // A read cannot be prepared while events are still queued, so those are dispatched until none
    // is left.
    while (wl_display_prepare_read(d) != 0)
      if (wl_display_dispatch_pending(d) < 0) Lost();
    // The dispatching above may have queued events for the program, which must not wait out the
    // timeout.
    if (!events_.empty()) timeout = milliseconds{0};
    // Requests have to leave before the wait, or the compositor could not answer them during it.
    Flush();
    // The caller's descriptors come first and the display's last, so the results can be copied
    // back by position.
    std::vector<pollfd> fds(also.begin(), also.end());
    fds.push_back({wl_display_get_fd(d), POLLIN, 0});
    // A negative timeout becomes 0 instead of poll's endless wait, and a very long one is cut to
    // what an int holds.
    poll(fds.data(), fds.size(),
         static_cast<int>(std::clamp<milliseconds::rep>(timeout.count(), 0, INT_MAX)));
    std::copy_n(fds.begin(), also.size(), also.begin());
    if (fds.back().revents & (POLLIN | POLLERR | POLLHUP)) {
      // A prepared read must end in a read or a cancel, whichever way the poll went. Reading only
      // queues the events; the callbacks run in the dispatch at the end.
      if (wl_display_read_events(d) < 0) Lost();
    } else {
      wl_display_cancel_read(d);
    }
    if (wl_display_dispatch_pending(d) < 0) Lost();
  }

  // A held key repeats as the compositor says: presses without releases.
  void RepeatKey() {
    // Makes at most one press for each call, and only while the focused window still exists.
    if (!repeat_key_ || Now() < next_repeat_ || !Find(focused_)) return;
    // Counted from when the repeat was due, not from now, so a late call does not slow the rate.
    // At 25 a second the step is 40 ms; at 30 it is 33.
    next_repeat_ += milliseconds{1000 / std::max(repeat_rate_, 1)};
    Event event{.type = EventType::KeyDown, .window = focused_, .repeat = true};
    // The key is described anew, so a modifier pressed meanwhile changes the text; the time stays
    // that of the first press.
    keys_.Describe(repeat_key_, true, repeat_time_, event);
    events_.push_back(std::move(event));
  }

  Point Device(wl_fixed_t x, wl_fixed_t y) const {
    // Surface coordinates come in fixed point with fractions, which are kept until after the
    // scaling: 10.5 at scale 2 gives 21, not 20.
    return {static_cast<int>(wl_fixed_to_double(x) * scale_),
            static_cast<int>(wl_fixed_to_double(y) * scale_)};
  }

  void SetCursor(std::uint32_t serial) {
    if (!cursor_theme_) {
      const char* size = std::getenv("XCURSOR_SIZE");
      // An unset, unreadable or non-positive size falls back to 24. The theme is loaded at that
      // size times the scale, 48 at scale 2, to stay sharp.
      const int logical = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
      cursor_theme_ = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), logical * scale_,
                                           globals_->shm);
      cursor_surface_ = wl_compositor_create_surface(globals_->compositor);
    }
    wl_cursor* cursor = cursor_theme_ ? wl_cursor_theme_get_cursor(cursor_theme_, "left_ptr")
                                      : nullptr;
    if (!cursor || cursor->image_count == 0) return;
    // Only the first image is shown, so an animated cursor stands still. Its buffer belongs to the
    // theme and must not be destroyed here.
    wl_cursor_image* image = cursor->images[0];
    wl_surface_set_buffer_scale(cursor_surface_, scale_);
    wl_surface_attach(cursor_surface_, wl_cursor_image_get_buffer(image), 0, 0);
    // Covers the whole buffer whatever the image's size.
    wl_surface_damage_buffer(cursor_surface_, 0, 0, INT32_MAX, INT32_MAX);
    wl_surface_commit(cursor_surface_);
    // The serial must be that of the pointer's entry. The hotspot is given in surface units, hence
    // the division.
    wl_pointer_set_cursor(pointer_, serial, cursor_surface_,
                          static_cast<std::int32_t>(image->hotspot_x) / scale_,
                          static_cast<std::int32_t>(image->hotspot_y) / scale_);
  }

  // Wayland's pointer events carry no modifiers, so the keyboard's present state is added.
  void PushPointer(EventType type, WindowId window, Point pos = {}, int button = 0) {
    events_.push_back({.type = type, .window = window, .modifiers = keys_.Modifiers(), .pos = pos,
                       .button = button});
  }

  // --- the compositor's events ---

  static WlWindow& Of(void* data) { return *static_cast<WlWindow*>(data); }
  // Listeners on surfaces and their roles pass the WlWindow, while those of the seat, its devices
  // and the token pass the backend. The casts are unchecked, so each listener must be added with
  // the matching pointer.
  static WaylandBackend& Self(void* data) { return *static_cast<WaylandBackend*>(data); }

  static void OnLayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                               std::uint32_t, std::uint32_t) {
    // The acknowledgement must come before the commit that Configured makes; a buffer committed
    // without it is a protocol error.
    zwlr_layer_surface_v1_ack_configure(layer, serial);
    Of(data).owner_backend->Configured(Of(data));
  }
  static void OnLayerClosed(void* data, zwlr_layer_surface_v1*) {
    // Only asks: the surface stays until the program hides or destroys the window.
    Of(data).owner_backend->events_.push_back(
        {.type = EventType::CloseRequest, .window = Of(data).id});
  }
  static constexpr zwlr_layer_surface_v1_listener kLayerListener = {OnLayerConfigure,
                                                                    OnLayerClosed};

  static void OnXdgConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
    // Comes for toplevels and popups alike, after their own configure events, and is the one that
    // must be acknowledged.
    xdg_surface_ack_configure(xdg, serial);
    Of(data).owner_backend->Configured(Of(data));
  }
  static constexpr xdg_surface_listener kXdgSurfaceListener = {OnXdgConfigure};

  static void OnToplevelConfigure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}
  static void OnToplevelClose(void* data, xdg_toplevel*) {
    Of(data).owner_backend->events_.push_back(
        {.type = EventType::CloseRequest, .window = Of(data).id});
  }
  // xdg_wm_base is bound at version 2: bounds and capabilities never come.
  static constexpr xdg_toplevel_listener kToplevelListener = {OnToplevelConfigure,
                                                              OnToplevelClose, nullptr, nullptr};

  static void OnPopupConfigure(void*, xdg_popup*, std::int32_t, std::int32_t, std::int32_t,
                               std::int32_t) {}
  // Dismissed by the compositor: gone until it is shown again.
  static void OnPopupDone(void* data, xdg_popup*) {
    WlWindow& w = Of(data);
    w.owner_backend->Unmap(w);
    // Without this the program's next ShowWindow(true) would look like a repeat and be ignored.
    w.shown = false;
  }
  static constexpr xdg_popup_listener kPopupListener = {OnPopupConfigure, OnPopupDone, nullptr};

  static void OnTokenDone(void* data, xdg_activation_token_v1*, const char* token) {
    WaylandBackend& self = Self(data);
    // The window may have been hidden or destroyed while the token was on its way; the token is
    // then dropped unused.
    if (const WlWindow* w = self.Find(self.activating_); w && w->surface)
      xdg_activation_v1_activate(self.globals_->activation, token, w->surface);
    xdg_activation_token_v1_destroy(self.token_);
    self.token_ = nullptr;
  }
  static constexpr xdg_activation_token_v1_listener kTokenListener = {OnTokenDone};

  static void OnCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    WaylandBackend& self = Self(data);
    // Capabilities are sent again when devices change, so a device already held is not fetched
    // twice.
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !self.keyboard_) {
      self.keyboard_ = wl_seat_get_keyboard(seat);
      wl_keyboard_add_listener(self.keyboard_, &kKeyboardListener, data);
    }
    if ((capabilities & WL_SEAT_CAPABILITY_POINTER) && !self.pointer_) {
      self.pointer_ = wl_seat_get_pointer(seat);
      wl_pointer_add_listener(self.pointer_, &kPointerListener, data);
    }
  }
  static void OnSeatName(void*, wl_seat*, const char*) {}
  static constexpr wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

  static void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd,
                       std::uint32_t size) {
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) Self(data).keys_.LoadKeymap(fd, size);
    // The descriptor arrives as ours, whatever the format, and would leak if left open.
    close(fd);
  }
  static void OnKeyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface,
                              wl_array*) {
    WaylandBackend& self = Self(data);
    // Kept for Activate, which shows it to the compositor as the user's last input.
    self.last_serial_ = serial;
    if (const WlWindow* w = self.FindBySurface(surface)) {
      self.focused_ = w->id;
      self.events_.push_back({.type = EventType::FocusGained, .window = w->id});
    }
  }
  static void OnKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    WaylandBackend& self = Self(data);
    // The release of a held key may go to another client, so the repeat stops here.
    self.repeat_key_ = 0;
    if (const WlWindow* w = self.FindBySurface(surface)) {
      // Cleared only if this window still has the focus, so a leave cannot undo a newer entry.
      if (self.focused_ == w->id) self.focused_ = 0;
      self.events_.push_back({.type = EventType::FocusLost, .window = w->id});
    }
  }
  static void OnKey(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time,
                    std::uint32_t key, std::uint32_t state) {
    WaylandBackend& self = Self(data);
    self.last_serial_ = serial;
    if (!self.Find(self.focused_)) return;
    const bool pressed = state == WL_KEYBOARD_KEY_STATE_PRESSED;
    Event event{.type = pressed ? EventType::KeyDown : EventType::KeyUp, .window = self.focused_};
    self.keys_.Describe(key, pressed, time, event);
    self.events_.push_back(std::move(event));
    // The latest repeating key takes over: with A held, pressing B repeats B, and letting go of A
    // then changes nothing. A rate of 0 means no repeats.
    if (pressed && self.repeat_rate_ > 0 && self.keys_.Repeats(key)) {
      self.repeat_key_ = key;
      self.repeat_time_ = time;
      // The first repeat waits for the delay; RepeatKey then moves on by the rate.
      self.next_repeat_ = self.Now() + milliseconds{self.repeat_delay_};
    } else if (!pressed && key == self.repeat_key_) {
      self.repeat_key_ = 0;
    }
  }
  static void OnModifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
                          std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
    Self(data).keys_.SetModifiers(depressed, latched, locked, group);
  }
  static void OnRepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    // Until this arrives the rate is 0 and OnKey starts no repeats.
    Self(data).repeat_rate_ = rate;
    Self(data).repeat_delay_ = delay;
  }
  static constexpr wl_keyboard_listener kKeyboardListener = {
      OnKeymap, OnKeyboardEnter, OnKeyboardLeave, OnKey, OnModifiers, OnRepeatInfo};

  static void OnPointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface,
                             wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend& self = Self(data);
    // Needed at each entry: the cursor's image is undefined until the client sets one.
    self.SetCursor(serial);
    const WlWindow* w = self.FindBySurface(surface);
    self.hovered_ = w ? w->id : 0;
    // An entry is told as a move, since no motion need follow while the pointer rests.
    if (w) self.PushPointer(EventType::MouseMove, w->id, self.Device(x, y));
  }
  static void OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    WaylandBackend& self = Self(data);
    // Nothing is sent when the window was unmapped under the pointer, as Unmap has already cleared
    // `hovered_`.
    if (self.hovered_) self.PushPointer(EventType::MouseLeave, self.hovered_);
    self.hovered_ = 0;
  }
  static void OnMotion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
    WaylandBackend& self = Self(data);
    if (self.hovered_) self.PushPointer(EventType::MouseMove, self.hovered_, self.Device(x, y));
    // Button events carry no position, so OnButton takes the one kept here.
    self.pointer_at_ = self.Device(x, y);
  }
  static void OnButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t,
                       std::uint32_t button, std::uint32_t state) {
    WaylandBackend& self = Self(data);
    // Noted before the button is judged, so even one the program does not know counts as input for
    // Activate.
    self.last_serial_ = serial;
    const int number = button == BTN_LEFT ? 1 : button == BTN_MIDDLE ? 2 : button == BTN_RIGHT ? 3
                                                                                              : 0;
    if (!self.hovered_ || !number) return;  // the program has no other buttons
    self.PushPointer(state == WL_POINTER_BUTTON_STATE_PRESSED ? EventType::ButtonDown
                                                              : EventType::ButtonUp,
                     self.hovered_, self.pointer_at_, number);
  }
  // Scrolling is ignored, but these functions must exist: libwayland aborts when an event arrives
  // for an empty listener entry.
  static void OnAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
  static void OnFrame(void*, wl_pointer*) {}
  static void OnAxisSource(void*, wl_pointer*, std::uint32_t) {}
  static void OnAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
  static void OnAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
  static constexpr wl_pointer_listener kPointerListener = {
      OnPointerEnter, OnPointerLeave, OnMotion,     OnButton,
      OnAxis,         OnFrame,        OnAxisSource, OnAxisStop,
      OnAxisDiscrete, nullptr};  // the seat is bound at version 5: no axis_value120

  // Members are destroyed in reverse order, so being first keeps the connection open until the
  // buffers and globals below are gone.
  DisplayPtr display_;
  std::unique_ptr<Globals> globals_;
  PictureBuffers buffers_;  // freed before the display closes
  const int scale_;
  std::map<WindowId, WlWindow> windows_;
  WindowId next_id_ = 1;
  std::deque<Event> events_;

  wl_keyboard* keyboard_ = nullptr;
  wl_pointer* pointer_ = nullptr;
  Keyboard keys_;
  WindowId focused_ = 0;  // has the keyboard
  WindowId hovered_ = 0;  // has the pointer
  Point pointer_at_;
  std::uint32_t last_serial_ = 0;  // of the user's last input
  std::int32_t repeat_rate_ = 0, repeat_delay_ = 0;  // per second; milliseconds
  std::uint32_t repeat_key_ = 0, repeat_time_ = 0;
  milliseconds next_repeat_{0};

  wl_cursor_theme* cursor_theme_ = nullptr;
  wl_surface* cursor_surface_ = nullptr;
  xdg_activation_token_v1* token_ = nullptr;
  // An id rather than a pointer, since the window may be destroyed before the token comes.
  WindowId activating_ = 0;
};

// libwayland writes its complaints to stderr; while the program only looks
// for a compositor (and falls back to X11 without one), they would be noise.
bool quiet_connection = false;
void WaylandLog(const char* format, va_list arguments) {
  if (quiet_connection) return;
  std::fputs("tolven: ", stderr);
  std::vfprintf(stderr, format, arguments);
}

DisplayPtr ConnectQuietly() {
  // The handler stays for the rest of the process, so later messages do reach stderr; only the
  // connection attempt below is silent.
  wl_log_set_handler_client(WaylandLog);
  quiet_connection = true;
  DisplayPtr display(wl_display_connect(nullptr));
  quiet_connection = false;
  return display;
}

}  // namespace

// Failures come back as errors, not exits, so the caller can try something else. On an early
// return `globals` is destroyed before `display`, being declared after it.
rtl::Result<std::unique_ptr<Backend>> OpenWaylandBackend(Shells shells) {
  DisplayPtr display = ConnectQuietly();
  if (!display) return rtl::Error{"no Wayland compositor to connect to"};
  auto globals = std::make_unique<Globals>();
  if (rtl::Result<> bound = BindGlobals(display.get(), *globals); !bound)
    return rtl::Error{bound.error()};
  // Any other choice goes on without a layer shell, and borderless windows then become toplevels.
  if (shells == Shells::kLayerShell && !globals->layer_shell)
    return rtl::Error{"the Wayland compositor offers no layer shell"};
  // Read before `globals` is moved away. Both backends must be given the same value, as one draws
  // for it and the other divides by it.
  const int scale = LargestScale(*globals);
  auto device = std::make_unique<WaylandBackend>(std::move(display), std::move(globals), scale);
  return std::unique_ptr<Backend>(std::make_unique<ScaledBackend>(std::move(device), scale));
}

}  // namespace backend::wayland
