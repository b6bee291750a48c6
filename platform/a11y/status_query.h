#pragma once
// Whether assistive technology listens, asked without ever waiting: the
// session bus is asked for org.a11y.Status (IsEnabled, ScreenReaderEnabled)
// and for the accessibility bus's address, and that bus is greeted to be
// sure it answers. The owner waits on Fd() with the rest of its event loop
// and calls Advance; no service is started by asking. Any failure, or no
// answer by the deadline, means nobody listens.
#include <chrono>
#include <memory>
#include <string>

namespace a11y {

class StatusQuery {
 public:
  // Starts asking at `now`; nullptr when there is nothing to ask (no session
  // bus, or NO_AT_BRIDGE=1 in the environment, the usual way to say no).
  static std::unique_ptr<StatusQuery> Start(std::chrono::milliseconds now);
  virtual ~StatusQuery() = default;

  virtual int Fd() const = 0;
  virtual short Events() const = 0;
  virtual std::chrono::milliseconds Deadline() const = 0;
  // Goes on after a wait that returned `revents` for Fd(); true once it is
  // settled.
  virtual bool Advance(short revents, std::chrono::milliseconds now) = 0;
  // Once settled: the accessibility bus's address when assistive technology
  // listens and that bus answers, else empty.
  virtual const std::string& BusAddress() const = 0;
};

// How long the buses have to answer.
inline constexpr std::chrono::milliseconds kStatusTimeout{3000};

}  // namespace a11y
