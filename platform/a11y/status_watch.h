#pragma once
// Whether assistive technology listens, for as long as the program runs: a
// lasting session-bus connection asks org.a11y.Status (IsEnabled,
// ScreenReaderEnabled) and hears its changes, and once either is on asks for
// the accessibility bus's address and greets that bus to be sure it answers.
// No service is started by asking; nothing waits.
#include <chrono>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/a11y/bus_connection.h"

namespace a11y {

class StatusWatch {
 public:
  // Watching the session bus at `address`; nullptr when it cannot be reached.
  static std::unique_ptr<StatusWatch> Start(const LibDbus& dbus, const std::string& address,
                                            std::chrono::milliseconds now);

  void Prepare(std::vector<pollfd>& fds, std::chrono::milliseconds& timeout, std::chrono::milliseconds now);
  // `fds`: the descriptors Prepare added, as the wait returned them.
  void Dispatch(std::span<const pollfd> fds, std::chrono::milliseconds now);
  // The session bus is gone or never answered: nothing will change any more.
  bool Closed() const { return session_->Closed(); }
  // Once assistive technology is on and its bus answered: that bus's address
  // (its local entries), given once each time.
  std::optional<std::string> TakeBus();

 private:
  StatusWatch(const LibDbus& dbus, std::unique_ptr<BusConnection> session, std::chrono::milliseconds now);
  void AskStatus();
  void Heard(DBusMessage* signal);
  void StatusSaid(bool on);
  void AddressSaid(DBusMessage* reply);
  bool Variant(DBusMessageIter& value, bool& out) const;

  const LibDbus& dbus_;
  std::unique_ptr<BusConnection> session_;
  std::chrono::milliseconds clock_;
  bool asking_address_ = false;
  std::unique_ptr<BusConnection> check_;  // greeting the accessibility bus
  bool check_prepared_ = false;
  std::string check_address_;
  std::optional<std::string> ready_;
  std::size_t session_fds_ = 0, check_fds_ = 0;
};

}  // namespace a11y
