#pragma once
// libdbus, loaded on first need rather than linked, so that a run nobody
// listens to never maps it: the few functions the program calls, looked up
// once. The bridge module loads the same library later and shares it.
#include <dbus/dbus.h>

#include "platform/rtl/loaded_library.h"

namespace a11y {

struct LibDbus : rtl::LoadedLibrary {
  LibDbus();
  TOLVEN_LIBRARY_FUNCTION(dbus_threads_init_default);
  TOLVEN_LIBRARY_FUNCTION(dbus_error_init);
  TOLVEN_LIBRARY_FUNCTION(dbus_error_free);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_open_private);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_close);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_unref);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_set_max_message_size);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_set_max_received_size);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_set_watch_functions);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_set_timeout_functions);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_add_filter);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_send);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_send_with_reply);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_dispatch);
  TOLVEN_LIBRARY_FUNCTION(dbus_connection_get_dispatch_status);
  TOLVEN_LIBRARY_FUNCTION(dbus_watch_get_unix_fd);
  TOLVEN_LIBRARY_FUNCTION(dbus_watch_get_flags);
  TOLVEN_LIBRARY_FUNCTION(dbus_watch_get_enabled);
  TOLVEN_LIBRARY_FUNCTION(dbus_watch_handle);
  TOLVEN_LIBRARY_FUNCTION(dbus_timeout_get_interval);
  TOLVEN_LIBRARY_FUNCTION(dbus_timeout_get_enabled);
  TOLVEN_LIBRARY_FUNCTION(dbus_timeout_handle);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_new_method_call);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_set_auto_start);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_set_no_reply);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_append_args);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_unref);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_get_type);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_is_signal);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_get_args);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_iter_init);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_iter_get_arg_type);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_iter_get_basic);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_iter_recurse);
  TOLVEN_LIBRARY_FUNCTION(dbus_message_iter_next);
  TOLVEN_LIBRARY_FUNCTION(dbus_pending_call_set_notify);
  TOLVEN_LIBRARY_FUNCTION(dbus_pending_call_steal_reply);
  TOLVEN_LIBRARY_FUNCTION(dbus_pending_call_cancel);
  TOLVEN_LIBRARY_FUNCTION(dbus_pending_call_unref);

  // The library, loaded on the first call; nullptr when it is missing.
  static const LibDbus* Get();

 private:
  bool ready_ = false;
};

}  // namespace a11y
