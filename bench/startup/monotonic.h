#pragma once
// The one clock of the measurement: CLOCK_MONOTONIC, read by a child between
// fork and exec and by the watcher when the window's events arrive.
#include <time.h>

#include <chrono>

namespace startup {

inline std::chrono::nanoseconds MonotonicNow() {
  timespec now{};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

}  // namespace startup
