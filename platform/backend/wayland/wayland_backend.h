#pragma once
// The backend on a Wayland compositor, through libwayland-client. The quote
// window is a layer surface on the overlay layer, centred, with the
// keyboard while it is shown; dialogs are toplevels; hints are popups of
// their owner, with alpha. Wayland itself stays inside this folder's sources.
#include <memory>

#include "platform/backend/backend.h"
#include "platform/rtl/result.h"

namespace backend::wayland {

enum class Shells {
  kLayerShell,  // only a compositor that offers the layer shell will do
  kAny,         // else the main window is a toplevel, placed as the compositor likes
};

// The compositor $WAYLAND_DISPLAY names (wayland-0 without it); fails,
// saying why, when there is none or it lacks what `shells` asks. It works at
// the largest scale of the compositor's outputs.
rtl::Result<std::unique_ptr<Backend>> OpenWaylandBackend(Shells shells);

}  // namespace backend::wayland
