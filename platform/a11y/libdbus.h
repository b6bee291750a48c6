#pragma once
// libdbus, loaded on first need rather than linked, so that a run nobody
// listens to never maps it: the few functions the program calls, looked up
// once. The bridge module loads the same library later and shares it.
#include <dbus/dbus.h>

namespace a11y {

struct LibDbus {
#define TOLVEN_DBUS_FUNCTIONS(X)                                                     \
  X(dbus_threads_init_default) X(dbus_error_init) X(dbus_error_free) X(dbus_connection_open_private)              \
  X(dbus_connection_close) X(dbus_connection_unref)                                  \
  X(dbus_connection_set_max_message_size) X(dbus_connection_set_max_received_size)   \
  X(dbus_connection_set_watch_functions) X(dbus_connection_set_timeout_functions)    \
  X(dbus_connection_add_filter) X(dbus_connection_send)                              \
  X(dbus_connection_send_with_reply) X(dbus_connection_dispatch)                     \
  X(dbus_connection_get_dispatch_status) X(dbus_watch_get_unix_fd)                   \
  X(dbus_watch_get_flags) X(dbus_watch_get_enabled) X(dbus_watch_handle)             \
  X(dbus_timeout_get_interval) X(dbus_timeout_get_enabled) X(dbus_timeout_handle)    \
  X(dbus_message_new_method_call) X(dbus_message_set_auto_start)                     \
  X(dbus_message_set_no_reply) X(dbus_message_append_args) X(dbus_message_unref)     \
  X(dbus_message_get_type) X(dbus_message_is_signal) X(dbus_message_get_args)        \
  X(dbus_message_iter_init) X(dbus_message_iter_get_arg_type)                        \
  X(dbus_message_iter_get_basic) X(dbus_message_iter_recurse)                        \
  X(dbus_message_iter_next) X(dbus_pending_call_set_notify)                          \
  X(dbus_pending_call_steal_reply) X(dbus_pending_call_cancel)                       \
  X(dbus_pending_call_unref)
#define TOLVEN_DBUS_MEMBER(name) decltype(&::name) name = nullptr;
  TOLVEN_DBUS_FUNCTIONS(TOLVEN_DBUS_MEMBER)
#undef TOLVEN_DBUS_MEMBER

  // The library, loaded on the first call; nullptr when it is missing.
  static const LibDbus* Get();
};

}  // namespace a11y
