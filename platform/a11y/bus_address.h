#pragma once
// Bus addresses as the program accepts them: only local sockets, so that no
// entry makes it wait on a network peer ("tcp:") or run a command
// ("unixexec:", "autolaunch:").
#include <optional>
#include <string>
#include <string_view>

namespace a11y {

// The "unix:" entries of `address` that name a socket to connect to (a path
// or an abstract name), in their order, joined by ";" as libdbus tries them;
// empty when there is none.
std::string UnixEntries(std::string_view address);

// The session bus's address as libdbus would find it, short of starting a
// bus: DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus when that is a
// socket.
std::optional<std::string> SessionBusAddress();

}  // namespace a11y
