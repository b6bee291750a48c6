/*
 * Runs the bus script and keeps what it prints: process numbers to end, a folder to remove, and
 * environment entries for the programs measured. The destructor uses the first two to clean up.
 */
#include "bench/startup/desktop_bus.h"

#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace startup {

std::unique_ptr<DesktopBus> DesktopBus::Start(bool listening, std::string& error) {
  const std::string command =
      std::string(DESKTOP_BUS_SCRIPT) + (listening ? " true" : " false") + " 2>/dev/null";
  FILE* out = popen(command.c_str(), "r");
  if (!out) {
    error = "cannot run " DESKTOP_BUS_SCRIPT;
    return nullptr;
  }
  std::unique_ptr<DesktopBus> bus(new DesktopBus);
  char line[4096];
  while (std::fgets(line, sizeof line, out)) {
    std::string text(line);
    if (!text.empty() && text.back() == '\n') text.pop_back();
    // "end 12 34" adds two process numbers, "folder /tmp/x" sets the folder, and any other line
    // counts as an environment entry.
    if (text.starts_with("end ")) {
      std::istringstream pids(text.substr(4));
      for (int pid; pids >> pid;) bus->pids_.push_back(pid);
    } else if (text.starts_with("folder ")) {
      bus->folder_ = text.substr(7);
    } else {
      bus->env_.push_back(text);
    }
  }
  // Exactly two environment entries are required; on failure `bus` still ends the processes
  // already reported.
  if (pclose(out) != 0 || bus->env_.size() != 2) {
    error = "the desktop bus did not start (dbus-daemon, at-spi2-core)";
    return nullptr;
  }
  return bus;
}

DesktopBus::~DesktopBus() {
  for (int pid : pids_) kill(pid, SIGTERM);
  std::error_code ignored;
  if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
}

}  // namespace startup
