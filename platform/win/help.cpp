/*
 * Finds the installed HTML page for a help topic and opens it in the desktop's viewer. WinHelp
 * drives the steps in order: InstalledHelpPage turns file name and topic into an existing path,
 * HelpAddress turns that path into a file address, and StartDetached hands it to the viewer. A
 * step that yields nothing ends the call with false.
 */
#include "platform/win/help.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <thread>

#include "platform/win/directories.h"

extern char** environ;

namespace win {
namespace {

// Keeps the final slash, so a page name can be appended directly. Without a slash, npos + 1 wraps
// to 0 and the result is empty.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// Starts the viewer straight from this process (fork is not safe in a
// program with threads), without a shell, and reaps it on a thread of its
// own when it ends, so the program never waits for it and no zombie stays.
bool StartDetached(const std::string& program, const std::string& argument) {
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()),
                  nullptr};
  pid_t viewer = 0;
  if (::posix_spawnp(&viewer, program.c_str(), nullptr, nullptr, argv, environ) != 0)
    return false;
  // The pid is captured by value because this function returns while the thread still waits.
  std::thread([viewer] {
    while (::waitpid(viewer, nullptr, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

std::optional<std::string> InstalledHelpPage(std::string_view help_file, std::uint32_t topic) {
  const std::size_t slash = help_file.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? help_file : help_file.substr(slash + 1);
  // Cuts the last extension; a name without a dot stays whole, since rfind then gives npos. ".HLP"
  // leaves nothing and is refused below.
  name = name.substr(0, name.rfind('.'));
  if (name.empty()) return std::nullopt;
  std::string page;
  for (const char c : name) page += char(std::tolower(static_cast<unsigned char>(c)));
  page += "-" + std::to_string(topic) + ".html";
  for (const std::string& folder : {Folder(GetModuleFileName()), InstalledDataFolder()}) {
    struct stat st;
    if (::stat((folder + page).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return folder + page;
  }
  return std::nullopt;
}

std::string HelpAddress(std::string_view page) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (const char byte : page) {
    const auto c = static_cast<unsigned char>(byte);
    if (IsUnreserved(c)) {
      address += char(c);
    } else {
      // Two hex digits for each byte: a space, 0x20, becomes "%20". The unsigned cast above keeps
      // bytes from 0x80 up within the table.
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

bool WinHelp(std::uint32_t, const char* help_file, unsigned command, std::uint32_t data) {
  if (command != HELP_CONTEXT || !help_file) return false;
  const std::optional<std::string> page = InstalledHelpPage(help_file, data);
  if (!page) return false;
  return StartDetached("xdg-open", HelpAddress(*page));
}

}  // namespace win
