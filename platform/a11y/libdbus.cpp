#include "platform/a11y/libdbus.h"

#include <dlfcn.h>

#include <memory>

namespace a11y {

namespace {

std::unique_ptr<LibDbus> Load() {
  // Never unloaded: libdbus keeps state of its own for the whole run.
  void* library = dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  auto table = std::make_unique<LibDbus>();
  bool complete = true;
#define TOLVEN_DBUS_LOOKUP(name)                                              \
  table->name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
  complete = complete && table->name;
  TOLVEN_DBUS_FUNCTIONS(TOLVEN_DBUS_LOOKUP)
#undef TOLVEN_DBUS_LOOKUP
  // Connections are opened on threads of their own: libdbus's locks are
  // made here, before any of them starts, rather than by whichever thread
  // comes first.
  if (!complete || !table->dbus_threads_init_default()) return nullptr;
  return table;
}

}  // namespace

const LibDbus* LibDbus::Get() {
  // Never freed either: a thread opening a connection may still use it
  // while the program ends.
  static const LibDbus* const library = Load().release();
  return library;
}

}  // namespace a11y
