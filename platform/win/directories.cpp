#include "platform/win/directories.h"

#include <climits>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace win {

std::string GetModuleFileName() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
}

std::string GetWindowsDirectory() {
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/') return xdg;
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : "/";
  }
  std::string folder = home;
  if (folder.back() != '/') folder += '/';
  return folder + ".config";
}

}  // namespace win
