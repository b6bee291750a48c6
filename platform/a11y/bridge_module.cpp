/*
 * Finds the bridge's shared library from the program's own folder, loads it and resolves its two
 * entry points. The outcome is kept, failure included, so a later call never searches again.
 */
#include "platform/a11y/bridge_module.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace a11y {

namespace {

std::optional<BridgeModule> Load() {
  // Found from where the program itself lies, wherever it was started from.
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
  // readlink adds no final zero and cuts long paths silently, so a result that fills the buffer
  // counts as cut.
  if (length <= 0 || std::size_t(length) >= sizeof program) return std::nullopt;
  std::string folder(program, std::size_t(length));
  // The slash stays: /opt/x/bin/prog gives /opt/x/bin/.
  folder.erase(folder.rfind('/') + 1);
  void* library = nullptr;
  for (const char* place : {"", TOLVEN_MODULE_FOLDER}) {
    const std::string module = folder + place + kModuleFile;
    if (access(module.c_str(), R_OK) == 0 && (library = dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL)))
      break;
  }
  if (!library) return std::nullopt;
  const BridgeModule module{reinterpret_cast<ConnectBus>(dlsym(library, kConnectBus)),
                            reinterpret_cast<StartBridge>(dlsym(library, kStartBridge))};
  if (!module.connect || !module.start) return std::nullopt;
  return module;
}

}  // namespace

const BridgeModule* LoadBridgeModule() {
  static const std::optional<BridgeModule> module = Load();
  return module ? &*module : nullptr;
}

}  // namespace a11y
