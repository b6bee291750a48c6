#pragma once
// A connection to a bus through libdbus that never makes the program's loop
// wait: it is opened off the loop (BusOpening), and libdbus's sockets and
// timers are then waited on with the rest of the loop (Prepare, then
// Dispatch with what the wait returned). It greets the bus as soon as it is
// open and gives up when the greeting is not answered within the bound of
// the opening; calls made before are sent then. What one peer can make it
// hold is capped.
#include <poll.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/a11y/bus_opening.h"
#include "platform/a11y/libdbus.h"

namespace a11y {

// How long a bus has to answer.
inline constexpr std::chrono::milliseconds kBusTimeout{3000};

class BusConnection {
 public:
  // To the first of `address`'s entries that takes a connection; only
  // "unix:" entries are tried. nullptr when there is none to try.
  static std::unique_ptr<BusConnection> Open(const LibDbus& dbus, const std::string& address,
                                             std::chrono::milliseconds now);
  ~BusConnection();
  BusConnection(const BusConnection&) = delete;
  BusConnection& operator=(const BusConnection&) = delete;

  // The reply, or nullptr for an error or no answer within the bound.
  using OnReply = std::function<void(DBusMessage* reply)>;
  // Sends `call` (taking it) and hands its reply on from Dispatch.
  void Call(DBusMessage* call, OnReply on_reply);
  // Sends `call` (taking it), wanting no reply.
  void Tell(DBusMessage* call);
  // Every signal that comes is handed on from Dispatch.
  void OnSignal(std::function<void(DBusMessage* signal)> on_signal) { on_signal_ = std::move(on_signal); }

  bool Greeted() const { return greeted_; }
  // Gone, or not greeted within the bound: the owner drops it.
  bool Closed() const { return closed_; }

  // Adds what to wait for to `fds` and shortens `timeout` to the next timer.
  void Prepare(std::vector<pollfd>& fds, std::chrono::milliseconds& timeout, std::chrono::milliseconds now);
  // What the wait returned for the descriptors Prepare added, in their order.
  void Dispatch(std::span<const pollfd> fds, std::chrono::milliseconds now);

 private:
  struct Timer {
    DBusTimeout* timeout;
    std::chrono::milliseconds due;
  };
  struct Queued {
    DBusMessage* call;
    OnReply on_reply;  // empty: no reply wanted
  };
  BusConnection(const LibDbus& dbus, std::unique_ptr<BusOpening> opening, std::chrono::milliseconds now);
  void Opened(DBusConnection* connection);
  void Send(DBusMessage* call, OnReply on_reply);
  // When a timer started now is due.
  std::chrono::milliseconds Due(DBusTimeout* timeout) const;

  static dbus_bool_t AddWatch(DBusWatch* watch, void* self);
  static void RemoveWatch(DBusWatch* watch, void* self);
  static void ToggleWatch(DBusWatch*, void*) {}  // Prepare reads the state each time
  static dbus_bool_t AddTimer(DBusTimeout* timeout, void* self);
  static void RemoveTimer(DBusTimeout* timeout, void* self);
  static void ToggleTimer(DBusTimeout* timeout, void* self);
  static void Replied(DBusPendingCall* pending, void* self);
  static DBusHandlerResult Filter(DBusConnection*, DBusMessage* message, void* self);

  const LibDbus& dbus_;
  std::unique_ptr<BusOpening> opening_;
  bool opening_prepared_ = false;
  DBusConnection* connection_ = nullptr;
  std::vector<Queued> queued_;  // made before the connection opened
  std::chrono::milliseconds deadline_;  // for the greeting
  std::chrono::milliseconds clock_;     // the time of the last Prepare or Dispatch
  bool greeted_ = false;
  bool closed_ = false;
  std::vector<DBusWatch*> watches_;
  std::vector<DBusWatch*> prepared_;  // the watches behind Prepare's descriptors
  std::vector<Timer> timers_;
  std::map<DBusPendingCall*, OnReply> pending_;
  std::function<void(DBusMessage*)> on_signal_;
};

}  // namespace a11y
