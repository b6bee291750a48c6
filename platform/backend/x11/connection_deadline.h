#pragma once
// Xlib waits for the X server without a limit. A server, or a forwarded
// connection to one, that accepts the connection and then says nothing would
// hold the program before its window forever; so connecting has a deadline,
// at which the program says so in one line on stderr and ends with status 1,
// before it has read or written anything of its data.
#include <chrono>
#include <string>

namespace backend::x11 {

inline constexpr std::chrono::seconds kConnectionDeadline{5};

// Armed for its lifetime; one at a time.
class ConnectionDeadline {
 public:
  explicit ConnectionDeadline(const std::string& display_name);
  ~ConnectionDeadline();
  ConnectionDeadline(const ConnectionDeadline&) = delete;
  ConnectionDeadline& operator=(const ConnectionDeadline&) = delete;
};

}  // namespace backend::x11
