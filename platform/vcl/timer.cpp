/*
 * Registers each timer with the application and keeps its next due time on the display's clock, so
 * Application must exist from before a timer is made until after it is destroyed.
 */
#include "platform/vcl/timer.h"

#include "platform/vcl/application.h"
#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

TTimer::TTimer(TComponent* owner) : TComponent(owner) {
  Application->AddTimer(this);
  Restart();
}

TTimer::~TTimer() { Application->RemoveTimer(this); }

void TTimer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void TTimer::SetInterval(std::uint16_t interval) {
  interval_ = interval;
  Restart();
}

void TTimer::Restart() { due_ = Application->Display().Now() + std::chrono::milliseconds(interval_); }

void TTimer::Fire() {
  // Set before the handler runs, so a SetInterval or SetEnabled made in the handler stands.
  // Counting from now drops lost time: with 1000 ms, a tick due at 1000 but fired at 1300 is next
  // due at 2300.
  due_ = Application->Display().Now() + std::chrono::milliseconds(interval_);
  if (OnTimer) OnTimer(this);
}

ClassInfo TimerClass() {
  using namespace setters;
  return ClassOf<TTimer>("TTimer")
      .Creatable()
      .Property("Enabled", Bool<TTimer>([](TTimer& c, bool b) { c.SetEnabled(b); }))
      .Property("Interval",
                Number<TTimer>([](TTimer& c, long long n) { c.SetInterval(std::uint16_t(n)); }))
      .Property("OnTimer", Handler(&TTimer::OnTimer));
}

}  // namespace vcl
