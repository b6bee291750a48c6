#pragma once
// TTimer: calls OnTimer every Interval milliseconds while enabled. The
// interval is a 16-bit count; 0 never fires. Enabling, or setting the
// interval, starts a fresh full interval. Ticks arrive through the
// application's message loop, timed by the display's clock; a timer set
// going before the loop starts counts from the main form's showing, since
// that can take long (its fonts) and no tick could come earlier.
#include <chrono>
#include <cstdint>

#include "platform/vcl/component.h"
#include "platform/vcl/events.h"

namespace vcl {

struct ClassInfo;

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* owner);
  ~TTimer() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  std::uint16_t Interval() const { return interval_; }
  void SetInterval(std::uint16_t interval);
  TNotifyEvent OnTimer;

  // For the message loop: when it is due next, if it runs at all.
  bool Running() const { return enabled_ && interval_ != 0 && OnTimer != nullptr; }
  std::chrono::milliseconds Due() const { return due_; }
  void Fire();
  // A fresh full interval from now.
  void Restart();

 private:

  bool enabled_ = true;
  std::uint16_t interval_ = 1000;
  std::chrono::milliseconds due_{0};
};

// How form descriptions make a TTimer and set its stored properties.
ClassInfo TimerClass();

}  // namespace vcl
