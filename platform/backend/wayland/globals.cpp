/*
 * Binds the compositor's registry globals into a Globals and keeps its list of outputs current.
 * BindGlobals hooks up the listeners and makes two round trips: the first runs OnGlobal for the
 * advertised interfaces, the second lets the newly bound outputs report mode and scale. The seat
 * is only noted by name and version on the way, and BindSeat binds it later with its user's
 * listener. OnGlobalRemove drops outputs that go away, and the Globals destructor gives back what
 * was bound, the registry last.
 */
#include "platform/backend/wayland/globals.h"

#include <algorithm>
#include <cstring>

namespace backend::wayland {
namespace {

void OnGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                std::int32_t, const char*, const char*, std::int32_t) {}
void OnMode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
            std::int32_t) {
  // An output may list several modes. Only the one flagged current is kept, so the others cannot
  // overwrite it.
  if (flags & WL_OUTPUT_MODE_CURRENT) static_cast<Output*>(data)->mode = {width, height};
}
void OnDone(void*, wl_output*) {}
void OnScale(void* data, wl_output*, std::int32_t factor) {
  // Held at 1 or more, because the scale chosen from the outputs is later used as a divisor.
  static_cast<Output*>(data)->scale = std::max(factor, 1);
}
// Bound at version 2: the later events (name, description) never come.
const wl_output_listener kOutputListener = {OnGeometry, OnMode, OnDone, OnScale, nullptr, nullptr};

// A client that leaves pings unanswered is taken for hung; the pong must carry the ping's own
// serial.
void OnPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener = {OnPing};

// Asking for more than the offered version is a protocol error, and more than the wanted one could
// bring events the listeners have no function for. Offered 6 and wanted 4 binds 4; offered 3 binds
// 3. The cast is unchecked, so Proxy must match `interface`.
template <class Proxy>
Proxy* Bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
            std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<Proxy*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t version) {
  auto& g = *static_cast<Globals*>(data);
  const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
  if (is(wl_compositor_interface)) {
    g.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (is(wl_shm_interface)) {
    g.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (is(wl_seat_interface) && !g.seat_name) {
    // The first seat wins: zero means none seen yet, and later seats match no branch.
    g.seat_name = name;
    g.seat_version = version;
  } else if (is(xdg_wm_base_interface)) {
    g.wm_base = Bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2);
    xdg_wm_base_add_listener(g.wm_base, &kWmBaseListener, nullptr);
  } else if (is(zwlr_layer_shell_v1_interface)) {
    g.layer_shell =
        Bind<zwlr_layer_shell_v1>(registry, name, zwlr_layer_shell_v1_interface, version, 4);
  } else if (is(xdg_activation_v1_interface)) {
    g.activation = Bind<xdg_activation_v1>(registry, name, xdg_activation_v1_interface, version, 1);
  } else if (is(wl_output_interface)) {
    auto output = std::make_unique<Output>();
    output->name = name;
    output->output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    // The listener keeps the Output's address, which is why outputs are held by unique_ptr: the
    // vector may move its elements, but not the Output itself.
    wl_output_add_listener(output->output, &kOutputListener, output.get());
    g.outputs.push_back(std::move(output));
  }
}

void OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
  auto& outputs = static_cast<Globals*>(data)->outputs;
  // The event carries only the registry's number, for a global of any kind; one that is no output
  // matches nothing here and is ignored.
  std::erase_if(outputs, [name](const std::unique_ptr<Output>& o) {
    if (o->name != name) return false;
    wl_output_destroy(o->output);
    return true;
  });
}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

}  // namespace

// Destroying proxies needs the connection, so a Globals must be gone before its wl_display is
// disconnected.
Globals::~Globals() {
  for (const auto& o : outputs) wl_output_destroy(o->output);
  if (activation) xdg_activation_v1_destroy(activation);
  if (layer_shell) {  // which has a destructor request from version 3 only
    if (zwlr_layer_shell_v1_get_version(layer_shell) >= ZWLR_LAYER_SHELL_V1_DESTROY_SINCE_VERSION)
      zwlr_layer_shell_v1_destroy(layer_shell);
    else
      wl_proxy_destroy(reinterpret_cast<wl_proxy*>(layer_shell));
  }
  if (wm_base) xdg_wm_base_destroy(wm_base);
  if (seat) wl_seat_destroy(seat);
  if (shm) wl_shm_destroy(shm);
  if (compositor) wl_compositor_destroy(compositor);
  if (registry) wl_registry_destroy(registry);
}

rtl::Result<> BindGlobals(wl_display* display, Globals& globals) {
  globals.registry = wl_display_get_registry(display);
  // Added before the first round trip, since events dispatched without a listener are lost.
  wl_registry_add_listener(globals.registry, &kRegistryListener, &globals);
  // The first round trip brings the globals, the second what they tell at binding.
  if (wl_display_roundtrip(display) < 0 || wl_display_roundtrip(display) < 0)
    return rtl::Error{"the Wayland compositor closed the connection"};
  // The seat, layer shell and activation may be missing; their pointers then stay null and users
  // must test them.
  if (!globals.compositor || !globals.shm || !globals.wm_base)
    return rtl::Error{"the Wayland compositor lacks wl_compositor, wl_shm or xdg_wm_base"};
  return {};
}

void BindSeat(Globals& globals, const wl_seat_listener& listener, void* data) {
  if (!globals.seat_name) return;
  globals.seat =
      Bind<wl_seat>(globals.registry, globals.seat_name, wl_seat_interface, globals.seat_version, 5);
  wl_seat_add_listener(globals.seat, &listener, data);
}

int LargestScale(const Globals& globals) {
  int scale = 1;
  // Outputs of scale 1 and 2 give 2, so pictures are drawn for the sharpest output.
  for (const auto& o : globals.outputs) scale = std::max(scale, o->scale);
  return scale;
}

}  // namespace backend::wayland
