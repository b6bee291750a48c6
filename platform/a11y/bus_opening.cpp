/*
 * Runs libdbus's blocking connect on a detached thread and tells the loop it has ended through one
 * byte on a socket pair. The lock settles who owns the connection: Take moves it to the caller,
 * and one that is not taken is closed by the destructor or, if that came first, by the thread.
 */
#include "platform/a11y/bus_opening.h"

#include <sys/socket.h>
#include <unistd.h>

#include <mutex>
#include <system_error>
#include <thread>

namespace a11y {

// What the loop and the thread share, freed by whichever lets go last.
struct BusOpening::Shared {
  explicit Shared(const LibDbus& library) : dbus(library) {}
  ~Shared() {
    for (const int end : ends)
      if (end >= 0) close(end);
  }
  void Close(DBusConnection* unused) const {
    dbus.dbus_connection_close(unused);
    dbus.dbus_connection_unref(unused);
  }

  const LibDbus& dbus;
  int ends[2] = {-1, -1};  // the loop reads [0], the thread writes [1]
  std::mutex lock;
  bool abandoned = false;
  DBusConnection* connection = nullptr;
};

std::unique_ptr<BusOpening> BusOpening::Start(const LibDbus& dbus, std::string address) {
  auto shared = std::make_shared<Shared>(dbus);
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, shared->ends) != 0) return nullptr;
  try {
    // The thread's own share keeps the lock and both sockets alive after the BusOpening is gone.
    // The LibDbus is only referenced, so it must outlive the thread.
    std::thread([shared, address = std::move(address)] {
      DBusError error;
      shared->dbus.dbus_error_init(&error);
      DBusConnection* connection = shared->dbus.dbus_connection_open_private(address.c_str(), &error);
      shared->dbus.dbus_error_free(&error);
      {
        const std::lock_guard held(shared->lock);
        if (!shared->abandoned) {
          shared->connection = connection;
          connection = nullptr;
        }
      }
      if (connection) shared->Close(connection);
      const char done = 1;
      // Sent after the connection is stored, so a readable Fd() means Take has its final answer:
      // null if connecting failed.
      send(shared->ends[1], &done, 1, MSG_NOSIGNAL);
    }).detach();
  } catch (const std::system_error&) {
    return nullptr;
  }
  return std::unique_ptr<BusOpening>(new BusOpening(std::move(shared)));
}

BusOpening::~BusOpening() {
  DBusConnection* unused = nullptr;
  {
    const std::lock_guard held(shared_->lock);
    shared_->abandoned = true;
    std::swap(unused, shared_->connection);
  }
  if (unused) shared_->Close(unused);
}

int BusOpening::Fd() const { return shared_->ends[0]; }

DBusConnection* BusOpening::Take() {
  const std::lock_guard held(shared_->lock);
  DBusConnection* connection = nullptr;
  std::swap(connection, shared_->connection);
  return connection;
}

}  // namespace a11y
