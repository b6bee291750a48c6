#pragma once
// The backend on an X server, through Xlib. Xlib itself stays inside this
// folder's sources.
#include <cstdint>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/rtl/result.h"

namespace backend::x11 {

// The display named by $DISPLAY; fails, saying why, when it is unset,
// cannot be opened or its pixel layout is not one the backend draws on.
// A WindowId it hands out is the X window's id, so other X clients (tools,
// tests) can find the window. It works at the desktop's device scale
// (device_scale.h).
rtl::Result<std::unique_ptr<Backend>> OpenX11Backend();

// For tests, which look at what the screen shows; the seam itself never
// reads it. In device pixels.
class ScreenReader {
 public:
  virtual ~ScreenReader() = default;
  // What the screen shows in `area` now, into `out` of Width() * Height()
  // pixels: the part of `area` on the screen goes to its place, the rest of
  // `out` stays as it was. Fails when no part of `area` is on the screen or
  // the server refuses.
  virtual rtl::Result<> ReadScreen(Rect area, std::uint32_t* out) = 0;
  // A round trip: the server has carried out everything asked before.
  virtual void Sync() = 0;
};

// The same backend as OpenX11Backend's, with its screen reader, which lives
// as long as the backend.
struct ReadableBackend {
  std::unique_ptr<Backend> backend;
  ScreenReader* screen = nullptr;
};
rtl::Result<ReadableBackend> OpenReadableX11Backend();

}  // namespace backend::x11
