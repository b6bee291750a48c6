/*
 * Follows the accessibility status over one session-bus connection and turns a switch-on into the
 * address of a bus that answers. Replies to the property queries and change signals both end in
 * StatusSaid, which asks for the address; AddressSaid then opens a second connection, and Dispatch
 * publishes the address once that one is greeted, for TakeBus to collect. Dispatch cuts its
 * descriptors by the counts the last Prepare stored, so each wait needs its own Prepare.
 */
#include "platform/a11y/status_watch.h"

#include <cstring>

#include "platform/a11y/bus_address.h"

namespace a11y {

namespace {

constexpr char kA11yService[] = "org.a11y.Bus", kA11yPath[] = "/org/a11y/bus", kStatus[] = "org.a11y.Status";

}  // namespace

std::unique_ptr<StatusWatch> StatusWatch::Start(const LibDbus& dbus, const std::string& address,
                                                std::chrono::milliseconds now) {
  std::unique_ptr<BusConnection> session = BusConnection::Open(dbus, address, now);
  if (!session) return nullptr;
  return std::unique_ptr<StatusWatch>(new StatusWatch(dbus, std::move(session), now));
}

StatusWatch::StatusWatch(const LibDbus& dbus, std::unique_ptr<BusConnection> session, std::chrono::milliseconds now)
    : dbus_(dbus), session_(std::move(session)), clock_(now) {
  // The callbacks capture this, so the object has to stay at one address, as the heap allocation
  // in Start lets it.
  session_->OnSignal([this](DBusMessage* signal) { Heard(signal); });
  // Heard before the status is asked, so that no change falls between.
  for (const char* rule :
       {"type='signal',sender='org.a11y.Bus',path='/org/a11y/bus',"
        "interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',arg0='org.a11y.Status'",
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
        "member='NameOwnerChanged',arg0='org.a11y.Bus'"}) {
    DBusMessage* add = dbus_.dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS,
                                                          "AddMatch");
    if (add) dbus_.dbus_message_append_args(add, DBUS_TYPE_STRING, &rule, DBUS_TYPE_INVALID);
    session_->Tell(add);
  }
  AskStatus();
}

void StatusWatch::AskStatus() {
  for (const char* property : {"IsEnabled", "ScreenReaderEnabled"}) {
    DBusMessage* get = dbus_.dbus_message_new_method_call(kA11yService, kA11yPath, DBUS_INTERFACE_PROPERTIES, "Get");
    if (get) {
      const char* interface = kStatus;
      dbus_.dbus_message_append_args(get, DBUS_TYPE_STRING, &interface, DBUS_TYPE_STRING, &property,
                                     DBUS_TYPE_INVALID);
      dbus_.dbus_message_set_auto_start(get, false);  // asking starts nothing
    }
    // Each property is answered separately. A null reply, or one that does not begin with a
    // variant holding a boolean, such as an error with its text, changes nothing.
    session_->Call(get, [this](DBusMessage* reply) {
      DBusMessageIter value;
      bool on = false;
      if (reply && dbus_.dbus_message_iter_init(reply, &value) && Variant(value, on)) StatusSaid(on);
    });
  }
}

// Leaves out untouched when it returns false, so callers read it only after true.
bool StatusWatch::Variant(DBusMessageIter& value, bool& out) const {
  if (dbus_.dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_VARIANT) return false;
  DBusMessageIter inner;
  dbus_.dbus_message_iter_recurse(&value, &inner);
  if (dbus_.dbus_message_iter_get_arg_type(&inner) != DBUS_TYPE_BOOLEAN) return false;
  // libdbus writes a dbus_bool_t, which is wider than a bool, so the value is read into one and
  // then converted.
  dbus_bool_t b = false;
  dbus_.dbus_message_iter_get_basic(&inner, &b);
  out = b;
  return true;
}

void StatusWatch::Heard(DBusMessage* signal) {
  DBusMessageIter args;
  if (!dbus_.dbus_message_iter_init(signal, &args) || dbus_.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
    return;
  const char* first = nullptr;
  dbus_.dbus_message_iter_get_basic(&args, &first);
  if (dbus_.dbus_message_is_signal(signal, DBUS_INTERFACE_DBUS, "NameOwnerChanged")) {
    // The status service came (back): what it says now is asked.
    const char* owner = nullptr;
    // The arguments are the name, its old owner and its new owner: two steps on from the name lead
    // to the new one.
    if (std::strcmp(first, kA11yService) != 0 || !dbus_.dbus_message_iter_next(&args) ||
        !dbus_.dbus_message_iter_next(&args) || dbus_.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
      return;
    dbus_.dbus_message_iter_get_basic(&args, &owner);
    // An empty new owner means the service left the bus, and there is nobody to ask.
    if (*owner) AskStatus();
    return;
  }
  if (!dbus_.dbus_message_is_signal(signal, DBUS_INTERFACE_PROPERTIES, "PropertiesChanged") ||
      std::strcmp(first, kStatus) != 0 || !dbus_.dbus_message_iter_next(&args) ||
      dbus_.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_ARRAY)
    return;
  DBusMessageIter changed;
  dbus_.dbus_message_iter_recurse(&args, &changed);
  // Past the last entry the argument type is DBUS_TYPE_INVALID, which ends the loop, as does an
  // empty array.
  for (; dbus_.dbus_message_iter_get_arg_type(&changed) == DBUS_TYPE_DICT_ENTRY;
       dbus_.dbus_message_iter_next(&changed)) {
    DBusMessageIter entry;
    dbus_.dbus_message_iter_recurse(&changed, &entry);
    if (dbus_.dbus_message_iter_get_arg_type(&entry) != DBUS_TYPE_STRING) continue;
    const char* name = nullptr;
    dbus_.dbus_message_iter_get_basic(&entry, &name);
    bool on = false;
    if ((std::strcmp(name, "IsEnabled") == 0 || std::strcmp(name, "ScreenReaderEnabled") == 0) &&
        dbus_.dbus_message_iter_next(&entry) && Variant(entry, on))
      StatusSaid(on);
  }
}

// The three members in the test cover the stages in turn: address asked, bus being greeted,
// address waiting for TakeBus. An "off" is ignored and does not call back a check already begun.
void StatusWatch::StatusSaid(bool on) {
  // Either property on is enough; a second "on" while the first is followed
  // up asks nothing more.
  if (!on || asking_address_ || check_ || ready_) return;
  asking_address_ = true;
  DBusMessage* get = dbus_.dbus_message_new_method_call(kA11yService, kA11yPath, kA11yService, "GetAddress");
  if (get) dbus_.dbus_message_set_auto_start(get, false);
  session_->Call(get, [this](DBusMessage* reply) { AddressSaid(reply); });
}

void StatusWatch::AddressSaid(DBusMessage* reply) {
  // Cleared before the early returns, so that after a failed answer a later "on" can ask again.
  asking_address_ = false;
  DBusMessageIter args;
  if (!reply || !dbus_.dbus_message_iter_init(reply, &args) ||
      dbus_.dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_STRING)
    return;
  const char* address = nullptr;
  dbus_.dbus_message_iter_get_basic(&args, &address);
  check_address_ = UnixEntries(address);
  if (check_address_.empty()) return;
  // The bridge's own calls would wait for answers: only a bus that answers is
  // handed on.
  check_ = BusConnection::Open(dbus_, check_address_, clock_);
  // The new connection's descriptors are not in the set the current round waited on; Dispatch
  // leaves it alone until Prepare has added them.
  check_prepared_ = false;
}

void StatusWatch::Prepare(std::vector<pollfd>& fds, std::chrono::milliseconds& timeout,
                          std::chrono::milliseconds now) {
  const std::size_t first = fds.size();
  session_->Prepare(fds, timeout, now);
  // If fds held 2 entries, the session adds 1 and the check adds 1, then session_fds_ is 1 and
  // check_fds_ is 4 - 2 - 1 = 1.
  session_fds_ = fds.size() - first;
  check_prepared_ = check_ != nullptr;
  if (check_) check_->Prepare(fds, timeout, now);
  check_fds_ = fds.size() - first - session_fds_;
}

void StatusWatch::Dispatch(std::span<const pollfd> fds, std::chrono::milliseconds now) {
  // Set before the session is dispatched, because AddressSaid is given no time of its own and
  // opens the check with clock_.
  clock_ = now;
  session_->Dispatch(fds.first(session_fds_), now);
  if (!check_ || !check_prepared_) return;  // a check opened meanwhile waits for the next round
  check_->Dispatch(fds.subspan(session_fds_, check_fds_), now);
  if (check_->Greeted()) ready_ = check_address_;
  // A check that closed without a greeting leaves ready_ empty, so the next "on" starts over; one
  // that has done neither is kept for another round.
  if (check_->Greeted() || check_->Closed()) check_.reset();
}

std::optional<std::string> StatusWatch::TakeBus() {
  std::optional<std::string> bus = std::move(ready_);
  // A moved-from optional still holds a value; without the reset StatusSaid would go on returning
  // early and the next call would hand out a moved-from string.
  ready_.reset();
  return bus;
}

}  // namespace a11y
