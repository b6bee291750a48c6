#pragma once
// Starts the bridge once assistive technology listens, whenever that is:
// from the first paint on, the session bus is watched for the switch-on (see
// StatusWatch), and then the bridge module connects to the accessibility bus
// off the loop, bounded in time, before the bridge starts on the loop. The
// owner waits on Prepare's descriptors with the rest of its loop; nothing
// here makes it wait longer.
#include <poll.h>

#include <chrono>
#include <memory>
#include <span>
#include <vector>

#include "platform/a11y/accessible.h"

namespace a11y {

class StatusWatch;

class Launcher {
 public:
  // Watching for `root`; nullptr when there is nothing to watch (no session
  // bus, no libdbus, or NO_AT_BRIDGE=1 in the environment, the usual way to
  // say no).
  static std::unique_ptr<Launcher> Start(Node& root, std::chrono::milliseconds now);
  ~Launcher();
  Launcher(const Launcher&) = delete;
  Launcher& operator=(const Launcher&) = delete;

  void Prepare(std::vector<pollfd>& fds, std::chrono::milliseconds& timeout, std::chrono::milliseconds now);
  // `fds`: the descriptors Prepare added, as the wait returned them. The
  // bridge, once it started; the launcher has done its work then.
  Bridge* Dispatch(std::span<const pollfd> fds, std::chrono::milliseconds now);
  // Nothing will start the bridge any more: the session bus is gone.
  bool Done() const;

 private:
  Launcher(Node& root, std::unique_ptr<StatusWatch> watch);
  void Connect(const std::string& bus_address, std::chrono::milliseconds now);
  void Abandon();

  Node& root_;
  std::unique_ptr<StatusWatch> watch_;
  std::size_t watch_fds_ = 0;
  int connecting_ = -1;  // the module's word that its connection is done
  std::chrono::milliseconds connect_deadline_{};
};

}  // namespace a11y
