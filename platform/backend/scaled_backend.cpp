#include "platform/backend/scaled_backend.h"

namespace backend {

ScaledBackend::ScaledBackend(Backend& device, ScaleFactor scale) : device_(device), scale_(scale) {}

ScaledBackend::ScaledBackend(std::unique_ptr<Backend> device, ScaleFactor scale)
    : owned_(std::move(device)), device_(*owned_), scale_(scale) {}

Point ScaledBackend::ToDevice(Point logical) const {
  return {scale_.ToDevice(logical.x), scale_.ToDevice(logical.y)};
}

Size ScaledBackend::ToDevice(Size logical) const {
  return {scale_.ToDevice(logical.width), scale_.ToDevice(logical.height)};
}

// The size is rounded once, so the window is as large as the buffer the
// class library composes for it, wherever it stands.
Rect ScaledBackend::ToDevice(const Rect& logical) const {
  return RectAt(ToDevice(Point{logical.left, logical.top}),
                ToDevice(Size{logical.Width(), logical.Height()}));
}

Point ScaledBackend::ToLogical(Point device) const {
  return {scale_.ToLogical(device.x), scale_.ToLogical(device.y)};
}

Rect ScaledBackend::ToLogical(const Rect& device) const {
  return RectAt(ToLogical(Point{device.left, device.top}),
                {scale_.ToLogical(device.Width()), scale_.ToLogical(device.Height())});
}

Size ScaledBackend::ScreenSize() {
  const Size device = device_.ScreenSize();
  return {scale_.ToLogical(device.width), scale_.ToLogical(device.height)};
}

// The whole logical pixels inside the monitor, so a window centred on it
// stays on it.
Rect ScaledBackend::PrimaryMonitor() {
  const Rect device = device_.PrimaryMonitor();
  const auto first_inside = [this](int device_edge) {
    const int logical = scale_.ToLogical(device_edge);
    return scale_.ToDevice(logical) < device_edge ? logical + 1 : logical;
  };
  return {first_inside(device.left), first_inside(device.top), scale_.ToLogical(device.right),
          scale_.ToLogical(device.bottom)};
}

WindowId ScaledBackend::CreateWindow(const WindowOptions& options) {
  WindowOptions device = options;
  device.bounds = ToDevice(options.bounds);
  return device_.CreateWindow(device);
}

// A window always starts where a whole logical pixel does, so its place in
// logical pixels is exact and what the class library composes for it stands
// where it was composed for.
Rect ScaledBackend::Place(WindowId window, Size size, const Placement& placement) {
  const Size device_size = ToDevice(size);
  Rect at = device_.Place(window, device_size,
                          {placement.anchor, placement.owner, ToDevice(placement.point),
                           ToDevice(placement.offset)});
  const Point whole = ToLogical(Point{at.left, at.top});
  if (ToDevice(whole) != Point{at.left, at.top})
    at = device_.Place(window, device_size, {.point = ToDevice(whole)});
  return ToLogical(at);
}

void ScaledBackend::Present(WindowId window, const PixelView& whole_client) {
  device_.Present(window, whole_client);
}

std::optional<Event> ScaledBackend::PollEvent() {
  std::optional<Event> event = device_.PollEvent();
  if (!event) return event;
  event->pos = ToLogical(event->pos);
  event->area = ToLogical(event->area);
  return event;
}

}  // namespace backend
