#include "platform/a11y/bridge_module.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace a11y {

Bridge* LoadBridge(Node& root, const std::string& bus_address) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return nullptr;
  const std::string module = (program.parent_path() / kModuleFile).string();
  void* library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!library) return nullptr;
  const auto start = reinterpret_cast<StartBridge>(dlsym(library, kStartBridge));
  return start ? start(&root, bus_address.c_str()) : nullptr;
}

}  // namespace a11y
