#pragma once
// The device scale, applied once: a backend in logical pixels over one in
// device pixels. Window bounds and the areas asked for are multiplied by the
// scale on the way down; the screen, its monitors, where a window went and
// every position an event carries are divided by it on the way up (to the
// logical pixel the device pixel lies in), so no control ever sees a device
// position. The scale may be a fraction (scale_factor.h): a logical length
// is rounded to device pixels once. Blocks of pixels pass as they are: the
// class library composes them at the device's resolution.
#include <memory>

#include "platform/backend/backend.h"

namespace backend {

class ScaledBackend final : public Backend {
 public:
  ScaledBackend(Backend& device, ScaleFactor scale);
  ScaledBackend(std::unique_ptr<Backend> device, ScaleFactor scale);

  ScaleFactor Scale() override { return scale_; }
  Size ScreenSize() override;
  Rect PrimaryMonitor() override;
  WindowId CreateWindow(const WindowOptions& options) override;
  void DestroyWindow(WindowId window) override { device_.DestroyWindow(window); }
  void ShowWindow(WindowId window, bool show) override { device_.ShowWindow(window, show); }
  Rect Place(WindowId window, Size size, const Placement& placement) override;
  void SetTitle(WindowId window, std::string_view title) override {
    device_.SetTitle(window, title);
  }
  void Present(WindowId window, const PixelView& whole_client) override;
  std::optional<Event> PollEvent() override;
  void WaitForEvent(std::chrono::milliseconds timeout) override { device_.WaitForEvent(timeout); }
  void WaitForEventOr(std::chrono::milliseconds timeout, std::span<pollfd> also) override {
    device_.WaitForEventOr(timeout, also);
  }
  std::chrono::milliseconds Now() override { return device_.Now(); }
  void Beep() override { device_.Beep(); }

 private:
  Point ToDevice(Point logical) const;
  Size ToDevice(Size logical) const;
  Rect ToDevice(const Rect& logical) const;
  Point ToLogical(Point device) const;
  Rect ToLogical(const Rect& device) const;

  std::unique_ptr<Backend> owned_;
  Backend& device_;
  ScaleFactor scale_;
};

}  // namespace backend
