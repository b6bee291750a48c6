#pragma once
// An Xvfb of our own, 1024 x 768 at 24 bits, on the first free display; it
// ends with this object.
#include <sys/types.h>

#include <memory>
#include <string>

namespace startup {

class XServer {
 public:
  // Nothing, and `error`, when Xvfb does not start or gives no display.
  static std::unique_ptr<XServer> Start(std::string& error);
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();

  const std::string& display() const { return display_; }

 private:
  XServer(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  pid_t pid_;
  std::string display_;
};

}  // namespace startup
