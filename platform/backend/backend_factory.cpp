// Where the program's backend comes from. The headless backend is made
// directly by the tests that script it (headless/headless_backend.h).
#include <cstdlib>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/fonts/font.h"
#include "platform/backend/wayland/wayland_backend.h"
#include "platform/backend/x11/x11_backend.h"

namespace backend {
namespace {

std::string_view Setting(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

// Native Wayland where the compositor offers the layer shell, which alone
// lets the quote window stand centred above everything; X11 (XWayland on a
// Wayland desktop) elsewhere; a Wayland toplevel where there is no X server
// at all. TOLVEN_DISPLAY=wayland or x11 forces either.
rtl::Result<std::unique_ptr<Backend>> OpenBackend() {
  fonts::PrepareFonts();  // in the background, while the program connects and reads its data
  const std::string_view forced = Setting("TOLVEN_DISPLAY");
  if (forced == "x11") return x11::OpenX11Backend();
  if (forced == "wayland") return wayland::OpenWaylandBackend(wayland::Shells::kAny);
  const bool wayland_session = !Setting("WAYLAND_DISPLAY").empty();
  if (wayland_session) {
    if (auto native = wayland::OpenWaylandBackend(wayland::Shells::kLayerShell)) return native;
  }
  auto x = x11::OpenX11Backend();
  if (x || !wayland_session) return x;
  if (auto toplevel = wayland::OpenWaylandBackend(wayland::Shells::kAny)) return toplevel;
  return x;
}

}  // namespace backend
