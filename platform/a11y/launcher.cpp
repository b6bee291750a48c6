/*
 * Takes the bridge from a watched session bus to its start without holding up the owner's loop.
 * Start sets up a StatusWatch; in each round Prepare lists the descriptors and Dispatch reads what
 * the wait returned for them, so the two go in pairs. An address from the watch begins a
 * connection attempt through the module, and one byte on its descriptor decides whether the bridge
 * starts.
 */
#include "platform/a11y/launcher.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/a11y/bridge_module.h"
#include "platform/a11y/bus_address.h"
#include "platform/a11y/bus_connection.h"
#include "platform/a11y/status_watch.h"

namespace a11y {

std::unique_ptr<Launcher> Launcher::Start(Node& root, std::chrono::milliseconds now) {
  if (const char* no = std::getenv("NO_AT_BRIDGE"); no && std::strcmp(no, "1") == 0) return nullptr;
  const std::optional<std::string> session = SessionBusAddress();
  if (!session) return nullptr;
  const LibDbus* dbus = LibDbus::Get();
  if (!dbus) return nullptr;
  std::unique_ptr<StatusWatch> watch = StatusWatch::Start(*dbus, *session, now);
  if (!watch) return nullptr;
  return std::unique_ptr<Launcher>(new Launcher(root, std::move(watch)));
}

Launcher::Launcher(Node& root, std::unique_ptr<StatusWatch> watch) : root_(root), watch_(std::move(watch)) {}

Launcher::~Launcher() { Abandon(); }

bool Launcher::Done() const { return watch_->Closed() && connecting_ < 0; }

void Launcher::Prepare(std::vector<pollfd>& fds, std::chrono::milliseconds& timeout,
                       std::chrono::milliseconds now) {
  const std::size_t first = fds.size();
  if (!watch_->Closed()) watch_->Prepare(fds, timeout, now);
  watch_fds_ = fds.size() - first;
  if (connecting_ < 0) return;
  fds.push_back({connecting_, POLLIN, 0});
  // Held at 0 or above: with a deadline of 5000 and now at 5200 the difference is -200, and poll
  // takes a negative timeout as no limit.
  timeout = std::min(timeout, std::max(connect_deadline_ - now, std::chrono::milliseconds{0}));
}

Bridge* Launcher::Dispatch(std::span<const pollfd> fds, std::chrono::milliseconds now) {
  if (!watch_->Closed()) watch_->Dispatch(fds.first(watch_fds_), now);
  // Prepare pushed the module's descriptor after the watch's, so its index is watch_fds_.
  if (connecting_ >= 0 && fds.size() > watch_fds_ && fds[watch_fds_].revents) {
    char connected = 0;
    const bool told = read(connecting_, &connected, 1) == 1;
    Abandon();
    if (told && connected == 1) return LoadBridgeModule()->start(&root_);
  } else if (connecting_ >= 0 && now >= connect_deadline_) {
    // The module's thread may go on waiting; the program does not.
    Abandon();
  }
  // An address that turns up during an attempt stays in the watch until that attempt has ended, by
  // its byte or its deadline.
  if (connecting_ < 0 && !watch_->Closed())
    if (const std::optional<std::string> bus = watch_->TakeBus()) Connect(*bus, now);
  return nullptr;
}

void Launcher::Connect(const std::string& bus_address, std::chrono::milliseconds now) {
  const BridgeModule* module = LoadBridgeModule();
  if (!module) return;
  connecting_ = module->connect(bus_address.c_str());
  connect_deadline_ = now + kBusTimeout;
}

void Launcher::Abandon() {
  if (connecting_ >= 0) close(connecting_);
  connecting_ = -1;
}

}  // namespace a11y
