#include "platform/a11y/bridge_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace a11y {

Bridge* LoadBridge(Node& root, const std::string& bus_address) {
  // Beside the program itself, wherever it was started from.
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  if (length <= 0 || std::size_t(length) >= sizeof program) return nullptr;
  std::string module(program, std::size_t(length));
  module.erase(module.rfind('/') + 1);
  module += kModuleFile;
  void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  const auto start = reinterpret_cast<StartBridge>(dlsym(library, kStartBridge));
  return start ? start(&root, bus_address.c_str()) : nullptr;
}

}  // namespace a11y
