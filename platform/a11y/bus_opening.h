#pragma once
// libdbus connects its socket with a blocking connect(), which waits for as
// long as a listener whose backlog is full accepts nothing: the connection
// is opened on a thread of its own, and the loop takes it once Fd() turns
// readable.
#include <memory>
#include <string>

#include "platform/a11y/libdbus.h"

namespace a11y {

class BusOpening {
 public:
  // Opening a connection to the first of `address`'s entries that takes
  // one; nullptr when no thread could start.
  static std::unique_ptr<BusOpening> Start(const LibDbus& dbus, std::string address);
  // Given up: a connection opened later is closed by the thread.
  ~BusOpening();
  BusOpening(const BusOpening&) = delete;
  BusOpening& operator=(const BusOpening&) = delete;

  int Fd() const;
  // Once Fd() is readable: the connection, the caller's from then on, or
  // nullptr when none could be opened.
  DBusConnection* Take();

 private:
  struct Shared;
  explicit BusOpening(std::shared_ptr<Shared> shared) : shared_(std::move(shared)) {}
  std::shared_ptr<Shared> shared_;
};

}  // namespace a11y
