#pragma once
// The compositor's globals the backend uses, bound from its registry, and
// released with it.
#include <wayland-client.h>
#include <wlr-layer-shell-unstable-v1.h>
#include <xdg-activation-v1.h>
#include <xdg-shell.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/geometry.h"
#include "platform/rtl/result.h"

namespace backend::wayland {

struct Output {
  wl_output* output = nullptr;
  std::uint32_t name = 0;  // the registry's
  int scale = 1;
  Size mode = {};  // the current mode, in device pixels
};

struct Globals {
  Globals() = default;
  Globals(const Globals&) = delete;
  Globals& operator=(const Globals&) = delete;
  ~Globals();

  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  wl_shm* shm = nullptr;
  // The seat is bound by its user (BindSeat), whose listener must be there
  // before the compositor's first word about it.
  std::uint32_t seat_name = 0, seat_version = 0;
  wl_seat* seat = nullptr;
  xdg_wm_base* wm_base = nullptr;
  zwlr_layer_shell_v1* layer_shell = nullptr;  // absent on GNOME and weston
  xdg_activation_v1* activation = nullptr;
  std::vector<std::unique_ptr<Output>> outputs;
};

// Binds what the compositor offers, and waits until the outputs have told
// their modes and scales. Fails when a global every window needs is missing.
rtl::Result<> BindGlobals(wl_display* display, Globals& globals);

// Binds the seat, if there is one, to `listener`.
void BindSeat(Globals& globals, const wl_seat_listener& listener, void* data);

// The largest scale of an output; 1 without one.
int LargestScale(const Globals& globals);

}  // namespace backend::wayland
