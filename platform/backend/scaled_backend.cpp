#include "platform/backend/scaled_backend.h"

#include <algorithm>

namespace backend {
namespace {

// Towards minus infinity, so a pointer just left of or above a window stays
// outside it.
int FloorDiv(int value, int divisor) {
  return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

int CeilDiv(int value, int divisor) { return -FloorDiv(-value, divisor); }

}  // namespace

ScaledBackend::ScaledBackend(Backend& device, int scale)
    : device_(device), scale_(std::max(1, scale)) {}

ScaledBackend::ScaledBackend(std::unique_ptr<Backend> device, int scale)
    : owned_(std::move(device)), device_(*owned_), scale_(std::max(1, scale)) {}

Rect ScaledBackend::ToDevice(const Rect& logical) const {
  return {logical.left * scale_, logical.top * scale_, logical.right * scale_,
          logical.bottom * scale_};
}

Point ScaledBackend::ToLogical(Point device) const {
  return {FloorDiv(device.x, scale_), FloorDiv(device.y, scale_)};
}

Rect ScaledBackend::ToLogical(const Rect& device) const {
  const Point origin = ToLogical(Point{device.left, device.top});
  return RectAt(origin, {device.Width() / scale_, device.Height() / scale_});
}

Size ScaledBackend::ScreenSize() {
  const Size device = device_.ScreenSize();
  return {device.width / scale_, device.height / scale_};
}

// The whole logical pixels inside the monitor, so a window centred on it
// stays on it.
Rect ScaledBackend::PrimaryMonitor() {
  const Rect device = device_.PrimaryMonitor();
  return {CeilDiv(device.left, scale_), CeilDiv(device.top, scale_),
          FloorDiv(device.right, scale_), FloorDiv(device.bottom, scale_)};
}

WindowId ScaledBackend::CreateWindow(const WindowOptions& options) {
  WindowOptions device = options;
  device.bounds = ToDevice(options.bounds);
  return device_.CreateWindow(device);
}

// A window always starts on a whole logical pixel, so what the class library
// composes lands on the device pixels it was composed for.
Rect ScaledBackend::Place(WindowId window, Size size, const Placement& placement) {
  const Size device_size{size.width * scale_, size.height * scale_};
  const Point point{placement.point.x * scale_, placement.point.y * scale_};
  const Point offset{placement.offset.x * scale_, placement.offset.y * scale_};
  Rect at = device_.Place(window, device_size, {placement.anchor, placement.owner, point, offset});
  if (at.left % scale_ != 0 || at.top % scale_ != 0) {
    const Point whole = ToLogical(Point{at.left, at.top});
    at = device_.Place(window, device_size,
                       {.point = {whole.x * scale_, whole.y * scale_}});
  }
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
