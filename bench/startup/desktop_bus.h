#pragma once
// A private session bus with the AT-SPI bus launcher (desktop_bus.sh), for
// the rows that start the program as it starts on a desktop where assistive
// technology is switched on or off. Stopped when freed.
#include <memory>
#include <string>
#include <vector>

namespace startup {

class DesktopBus {
 public:
  // Nothing, and `error`, when the buses cannot be started.
  static std::unique_ptr<DesktopBus> Start(bool listening, std::string& error);
  ~DesktopBus();
  DesktopBus(const DesktopBus&) = delete;
  DesktopBus& operator=(const DesktopBus&) = delete;

  // "NAME=value" entries for a program's environment.
  const std::vector<std::string>& Environment() const { return env_; }

 private:
  DesktopBus() = default;
  std::vector<std::string> env_;
  std::vector<int> pids_;
  std::string folder_;
};

}  // namespace startup
