#pragma once
// Device pixels per logical pixel each way, in steps of 1/120 (the steps of
// Wayland's fractional scale), at least 1. A logical coordinate x begins at
// device pixel ToDevice(x), x times the scale rounded to the nearest (halves
// up), so a length is rounded once: 410 at 1.5 is 615. Logical pixel x
// covers the device pixels [ToDevice(x), ToDevice(x + 1)), one or more of
// them, and ToLogical finds the logical pixel a device pixel lies in. At a
// whole scale S both are plain multiplication and division by S.
#include <cstdint>

namespace backend {

class ScaleFactor {
 public:
  static constexpr int kSteps = 120;  // per whole scale

  constexpr ScaleFactor() = default;
  constexpr ScaleFactor(int whole) : steps_(whole < 1 ? kSteps : whole * kSteps) {}  // NOLINT
  static constexpr ScaleFactor InSteps(int steps) {
    ScaleFactor scale;
    scale.steps_ = steps < kSteps ? kSteps : steps;
    return scale;
  }

  constexpr int Steps() const { return steps_; }
  constexpr bool IsWhole() const { return steps_ % kSteps == 0; }
  constexpr double Value() const { return double(steps_) / kSteps; }

  constexpr int ToDevice(int logical) const {
    return FloorDiv(std::int64_t(logical) * steps_ + kSteps / 2, kSteps);
  }
  constexpr int ToLogical(int device) const {
    return FloorDiv(std::int64_t(device) * kSteps + kSteps / 2 - 1, steps_);
  }
  // The device pixels logical pixel x covers.
  constexpr int BlockAt(int logical) const { return ToDevice(logical + 1) - ToDevice(logical); }
  // Whether a shift by `logical` pixels is a shift by whole device pixels
  // everywhere, so a block of pixels moved by it keeps its shape.
  constexpr bool ShiftsWhole(int logical) const {
    return std::int64_t(logical) * steps_ % kSteps == 0;
  }

  friend constexpr bool operator==(ScaleFactor, ScaleFactor) = default;

 private:
  static constexpr int FloorDiv(std::int64_t value, std::int64_t divisor) {
    return int(value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor));
  }

  int steps_ = kSteps;
};

}  // namespace backend
