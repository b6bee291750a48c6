#include "platform/a11y/libdbus.h"

namespace a11y {

LibDbus::LibDbus() : LoadedLibrary("libdbus-1.so.3") {
  // Connections are opened on threads of their own: libdbus's locks are
  // made here, before any of them starts, rather than by whichever thread
  // comes first.
  ready_ = Complete() && dbus_threads_init_default();
}

const LibDbus* LibDbus::Get() {
  // Never unloaded, nor destroyed (its members are plain pointers): libdbus
  // keeps state of its own for the whole run, and a thread opening a
  // connection may still use it while the program ends.
  const LibDbus& library = rtl::Loaded<LibDbus>();
  return library.ready_ ? &library : nullptr;
}

}  // namespace a11y
