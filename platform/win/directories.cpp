#include "platform/win/directories.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <pwd.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/win/file_copy.h"

namespace win {
namespace {

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    home = pw ? pw->pw_dir : "/";
  }
  return WithSlash(home);
}

// $NAME when it is an absolute path, as the XDG base directories want it.
std::string XdgFolder(const char* name, const char* fallback) {
  if (const char* xdg = std::getenv(name); xdg && xdg[0] == '/') return xdg;
  return HomeFolder() + fallback;
}

std::string ExecutableFolder() {
  const std::string exe = GetModuleFileName();
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string UserDataFolder() {
  return WithSlash(XdgFolder("XDG_DATA_HOME", ".local/share")) + TOLVEN_PACKAGE_NAME "/";
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// An installed program is known by its layout: its share/tolvenar/ beside
// bin/, which holds the help pages whether or not it holds the sample.
bool IsInstalled() {
  struct stat st;
  return ::stat(InstalledDataFolder().c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Every missing folder of the path, private to the user as the base
// directories ask for.
bool MakeFolders(const std::string& folder) {
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace

std::string GetModuleFileName() {
  char buffer[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer);
  if (n > 0) return std::string(buffer, static_cast<std::size_t>(n));
  // Without /proc (a chroot, a container): the path the program was started
  // by, as the kernel handed it over, made absolute from the folder it was
  // started in, which the program never leaves.
  const auto* started_as = reinterpret_cast<const char*>(::getauxval(AT_EXECFN));
  if (!started_as || !::realpath(started_as, buffer)) return std::string();
  return buffer;
}

std::string GetWindowsDirectory() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string InstalledDataFolder() {
  return std::filesystem::path(ExecutableFolder() + TOLVEN_DATA_FROM_BIN "/").lexically_normal();
}

std::string CatalogueFolder() {
  struct stat st;
  if (const std::string beside = ExecutableFolder() + "locale";
      ::stat(beside.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
    return beside;
  return std::filesystem::path(ExecutableFolder() + TOLVEN_LOCALE_FROM_BIN).lexically_normal();
}

std::string ApplicationFileFolder(std::string_view file_name) {
  const std::string beside = ExecutableFolder();
  const std::string name(file_name);
  if (Exists(beside + name)) return beside;
  // Root may write anywhere: an installed program's folder is never the
  // place, or root's first start would leave a data file among the programs.
  if (::access(beside.c_str(), W_OK) == 0 && !IsInstalled()) return beside;
  return UserDataFolder();
}

bool AwaitsCopyOfSample(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  return !name.empty() && path == UserDataFolder() + name &&
         Exists(InstalledDataFolder() + name);
}

std::string ProvideApplicationFile(std::string_view file_name) {
  const std::string folder = ApplicationFileFolder(file_name);
  const std::string name(file_name);
  const std::string sample = InstalledDataFolder() + name;
  if (folder != UserDataFolder() || name.empty() || Exists(folder + name) || !Exists(sample))
    return folder;
  // Without the copy the program starts on its defaults and writes nothing
  // (AwaitsCopyOfSample); the next start tries again.
  rtl::Result<> copied = MakeFolders(folder) ? CopyToNewFile(sample, folder + name)
                                             : rtl::ErrnoError("cannot make the folder ", folder);
  if (!copied)
    std::fprintf(stderr, "tolven: the sample %s is not copied: %s\n", sample.c_str(),
                 copied.error().text.c_str());
  return folder;
}

}  // namespace win
