/*
 * Drives a libdbus connection from a poll loop in two phases. At first Prepare offers the
 * opening's descriptor alone and calls are queued; once Dispatch takes the connection, Opened
 * hooks up libdbus, sends the greeting and then the queue. From then on libdbus's watches and
 * timers go into each Prepare, and Dispatch feeds back what came, which is where replies and
 * signals reach their callbacks. Failures only set closed_; nothing is torn down before the
 * destructor.
 */
#include "platform/a11y/bus_connection.h"

#include <algorithm>
#include <utility>

#include "platform/a11y/bus_address.h"

namespace a11y {

namespace {

// A peer may make the connection hold this much at most, in one message and
// in what it has sent and the program not yet handled: far beyond the few
// short replies asked for.
constexpr long kMostHeld = 256 * 1024;

short PollEvents(unsigned flags) {
  return short(((flags & DBUS_WATCH_READABLE) ? POLLIN : 0) | ((flags & DBUS_WATCH_WRITABLE) ? POLLOUT : 0));
}

unsigned WatchFlags(short revents) {
  unsigned flags = 0;
  if (revents & POLLIN) flags |= DBUS_WATCH_READABLE;
  if (revents & POLLOUT) flags |= DBUS_WATCH_WRITABLE;
  // POLLERR, POLLNVAL and POLLHUP come without being asked for, so PollEvents has no counterpart
  // to them.
  if (revents & (POLLERR | POLLNVAL)) flags |= DBUS_WATCH_ERROR;
  if (revents & POLLHUP) flags |= DBUS_WATCH_HANGUP;
  return flags;
}

}  // namespace

std::unique_ptr<BusConnection> BusConnection::Open(const LibDbus& dbus, const std::string& address,
                                                   std::chrono::milliseconds now) {
  std::string local = UnixEntries(address);
  if (local.empty()) return nullptr;
  std::unique_ptr<BusOpening> opening = BusOpening::Start(dbus, std::move(local));
  if (!opening) return nullptr;
  return std::unique_ptr<BusConnection>(new BusConnection(dbus, std::move(opening), now));
}

// The deadline is set once and covers both opening and greeting: created at 10000 ms it falls at
// 13000, so an opening that takes 2000 ms leaves the greeting 1000.
BusConnection::BusConnection(const LibDbus& dbus, std::unique_ptr<BusOpening> opening, std::chrono::milliseconds now)
    : dbus_(dbus), opening_(std::move(opening)), deadline_(now + kBusTimeout), clock_(now) {}

void BusConnection::Opened(DBusConnection* connection) {
  connection_ = connection;
  // Set before anything is read: nothing has been read yet.
  dbus_.dbus_connection_set_max_message_size(connection_, kMostHeld);
  dbus_.dbus_connection_set_max_received_size(connection_, kMostHeld);
  // libdbus calls AddWatch and AddTimer from within these setters for what it already has, so the
  // lists are filled on return.
  dbus_.dbus_connection_set_watch_functions(connection_, AddWatch, RemoveWatch, ToggleWatch, this, nullptr);
  dbus_.dbus_connection_set_timeout_functions(connection_, AddTimer, RemoveTimer, ToggleTimer, this, nullptr);
  dbus_.dbus_connection_add_filter(connection_, Filter, this, nullptr);
  // dbus_bus_register() would wait for the answer; the greeting is sent as
  // any call, first.
  Send(dbus_.dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"),
       [this](DBusMessage* reply) {
         if (reply) {
           greeted_ = true;
         } else {
           closed_ = true;
         }
       });
  // The bus wants Hello before any other call, so the queue follows it. Taking the queue out first
  // leaves queued_ empty, and the destructor then does not unref these messages again.
  for (Queued& queued : std::exchange(queued_, {})) Send(queued.call, std::move(queued.on_reply));
}

// Reply callbacks still waiting are dropped without being called. Cancelling the pending calls
// keeps Replied from running on an object half gone, and a private connection must be closed
// before its last reference goes. Closing may call RemoveWatch and RemoveTimer, which is fine as
// the members still exist here.
BusConnection::~BusConnection() {
  for (const Queued& queued : queued_)
    if (queued.call) dbus_.dbus_message_unref(queued.call);
  opening_.reset();
  if (!connection_) return;
  for (auto& [pending, on_reply] : pending_) {
    dbus_.dbus_pending_call_cancel(pending);
    dbus_.dbus_pending_call_unref(pending);
  }
  pending_.clear();
  dbus_.dbus_connection_close(connection_);
  dbus_.dbus_connection_unref(connection_);
}

void BusConnection::Call(DBusMessage* call, OnReply on_reply) {
  if (connection_) return Send(call, std::move(on_reply));
  queued_.push_back({call, std::move(on_reply)});
}

void BusConnection::Tell(DBusMessage* call) {
  if (call) dbus_.dbus_message_set_no_reply(call, true);
  Call(call, {});
}

// Uses up the caller's reference to the call on every path. A null call, as libdbus gives when out
// of memory, closes the connection. When sending fails, on_reply is never called: the owner learns
// of it from Closed().
void BusConnection::Send(DBusMessage* call, OnReply on_reply) {
  if (!call) {
    closed_ = true;
    return;
  }
  if (!on_reply) {
    if (!dbus_.dbus_connection_send(connection_, call, nullptr)) closed_ = true;
    dbus_.dbus_message_unref(call);
    return;
  }
  DBusPendingCall* pending = nullptr;
  const bool sent = dbus_.dbus_connection_send_with_reply(connection_, call, &pending, int(kBusTimeout.count()));
  dbus_.dbus_message_unref(call);
  if (!sent || !pending) {  // no memory, or disconnected already
    closed_ = true;
    return;
  }
  // Replied finds the callback by this key; the reference to the pending call is held until then,
  // or until the destructor.
  pending_.emplace(pending, std::move(on_reply));
  dbus_.dbus_pending_call_set_notify(pending, Replied, this, nullptr);
}

void BusConnection::Prepare(std::vector<pollfd>& fds, std::chrono::milliseconds& timeout,
                            std::chrono::milliseconds now) {
  clock_ = now;
  prepared_.clear();
  // Reset each time, so that Dispatch never takes another descriptor's events for the opening's.
  opening_prepared_ = false;
  if (closed_) return;
  const auto until = [&](std::chrono::milliseconds due) {
    // Only ever shortens the wait, and stops at zero: due at 500 with now at 700 would give -200,
    // which poll takes as no limit.
    timeout = std::min(timeout, std::max(due - now, std::chrono::milliseconds{0}));
  };
  if (opening_) {
    fds.push_back({opening_->Fd(), POLLIN, 0});
    opening_prepared_ = true;
    return until(deadline_);
  }
  for (DBusWatch* watch : watches_) {
    if (!dbus_.dbus_watch_get_enabled(watch)) continue;
    fds.push_back({dbus_.dbus_watch_get_unix_fd(watch), PollEvents(dbus_.dbus_watch_get_flags(watch)), 0});
    // Kept in step with the descriptors added: Dispatch pairs the two by index.
    prepared_.push_back(watch);
  }
  for (const Timer& timer : timers_)
    if (dbus_.dbus_timeout_get_enabled(timer.timeout)) until(timer.due);
  if (!greeted_) until(deadline_);
}

void BusConnection::Dispatch(std::span<const pollfd> fds, std::chrono::milliseconds now) {
  clock_ = now;
  if (closed_) return;
  if (opening_) {
    if (opening_prepared_ && !fds.empty() && fds[0].revents) {
      DBusConnection* connection = opening_->Take();
      opening_.reset();
      if (connection) {
        Opened(connection);
      } else {
        closed_ = true;
      }
    } else if (now >= deadline_) {
      closed_ = true;
    }
    // The new connection's watches were not in this wait; the next Prepare adds them.
    return;
  }
  // Handling one watch may remove others: each is looked up again first.
  const std::vector<DBusWatch*> prepared = std::move(prepared_);
  for (std::size_t i = 0; i < prepared.size() && i < fds.size(); ++i) {
    if (!fds[i].revents || std::ranges::find(watches_, prepared[i]) == watches_.end()) continue;
    dbus_.dbus_watch_handle(prepared[i], WatchFlags(fds[i].revents));
  }
  // Collected first, since handling a timer may add or remove others and so invalidate a walk over
  // timers_. Each is then looked up again before use.
  std::vector<DBusTimeout*> due;
  for (const Timer& timer : timers_)
    if (timer.due <= now && dbus_.dbus_timeout_get_enabled(timer.timeout)) due.push_back(timer.timeout);
  for (DBusTimeout* timeout : due) {
    const auto timer = std::ranges::find(timers_, timeout, &Timer::timeout);
    if (timer == timers_.end()) continue;
    // Set before handling, which may remove the timer and leave the iterator dangling. The
    // interval counts from now, not from the old due time: 100 ms due at 1000 but handled at 1030
    // is next due at 1130.
    timer->due = Due(timeout);
    dbus_.dbus_timeout_handle(timeout);
  }
  // Reading the watches only queues messages; Replied and Filter run from here. The loop ends as
  // soon as one of them closes the connection.
  while (!closed_ && dbus_.dbus_connection_get_dispatch_status(connection_) == DBUS_DISPATCH_DATA_REMAINS)
    dbus_.dbus_connection_dispatch(connection_);
  // Tested last, so that a greeting answered in this very pass still counts.
  if (!greeted_ && now >= deadline_) closed_ = true;
}

std::chrono::milliseconds BusConnection::Due(DBusTimeout* timeout) const {
  return clock_ + std::chrono::milliseconds{dbus_.dbus_timeout_get_interval(timeout)};
}

dbus_bool_t BusConnection::AddWatch(DBusWatch* watch, void* self) {
  static_cast<BusConnection*>(self)->watches_.push_back(watch);
  // False would tell libdbus that memory ran out.
  return true;
}

void BusConnection::RemoveWatch(DBusWatch* watch, void* self) {
  std::erase(static_cast<BusConnection*>(self)->watches_, watch);
}

dbus_bool_t BusConnection::AddTimer(DBusTimeout* timeout, void* self) {
  auto* connection = static_cast<BusConnection*>(self);
  connection->timers_.push_back({timeout, connection->Due(timeout)});
  return true;
}

void BusConnection::RemoveTimer(DBusTimeout* timeout, void* self) {
  std::erase_if(static_cast<BusConnection*>(self)->timers_, [&](const Timer& t) { return t.timeout == timeout; });
}

void BusConnection::ToggleTimer(DBusTimeout* timeout, void* self) {
  // A timer switched on starts its interval anew.
  auto* connection = static_cast<BusConnection*>(self);
  const auto timer = std::ranges::find(connection->timers_, timeout, &Timer::timeout);
  if (timer != connection->timers_.end()) timer->due = connection->Due(timeout);
}

// The callback is moved out and its entry erased before it runs, so it may make new calls that
// change pending_. An error reply, which is also how libdbus reports a timeout, reaches it as
// nullptr. The reply is released afterwards: a callback that keeps it needs a reference of its
// own.
void BusConnection::Replied(DBusPendingCall* pending, void* self) {
  auto* connection = static_cast<BusConnection*>(self);
  const LibDbus& dbus = connection->dbus_;
  const auto found = connection->pending_.find(pending);
  if (found == connection->pending_.end()) return;
  const OnReply on_reply = std::move(found->second);
  connection->pending_.erase(found);
  DBusMessage* reply = dbus.dbus_pending_call_steal_reply(pending);
  dbus.dbus_pending_call_unref(pending);
  const bool answered = reply && dbus.dbus_message_get_type(reply) == DBUS_MESSAGE_TYPE_METHOD_RETURN;
  on_reply(answered ? reply : nullptr);
  if (reply) dbus.dbus_message_unref(reply);
}

DBusHandlerResult BusConnection::Filter(DBusConnection*, DBusMessage* message, void* self) {
  auto* connection = static_cast<BusConnection*>(self);
  const LibDbus& dbus = connection->dbus_;
  // libdbus makes this signal itself when the connection is lost; it is caught before on_signal_
  // could see it.
  if (dbus.dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) {
    connection->closed_ = true;
    return DBUS_HANDLER_RESULT_HANDLED;
  }
  // Other messages are left to libdbus's default handling.
  if (dbus.dbus_message_get_type(message) != DBUS_MESSAGE_TYPE_SIGNAL) return DBUS_HANDLER_RESULT_NOT_YET_HANDLED;
  if (connection->on_signal_) connection->on_signal_(message);
  return DBUS_HANDLER_RESULT_HANDLED;
}

}  // namespace a11y
