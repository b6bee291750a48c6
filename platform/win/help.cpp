#include "platform/win/help.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/win/directories.h"
#include "platform/rtl/translation.h"

extern char** environ;

namespace win {
namespace {

constexpr char kViewer[] = "xdg-open";

// Keeps the final slash, so a page name can be appended directly. Without a slash, npos + 1 wraps
// to 0 and the result is empty.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
}

// What the user is told of a viewer that ran and ended with `status`, if
// that was a failure.
std::optional<rtl::Error> FailureOf(int status) {
  if (WIFEXITED(status)) {
    const int code = WEXITSTATUS(status);
    if (code == 0) return std::nullopt;
    // xdg-open's own code for "no program for this kind of file".
    if (code == 3)
      return rtl::Error{rtl::Printf(rtl::Translated("no web browser was found (%s ended with status %d)"),
                               kViewer, code)};
    return rtl::Error{rtl::Printf(rtl::Translated("%s ended with status %d"), kViewer, code)};
  }
  return rtl::Error{rtl::Printf(rtl::Translated("%s was stopped by signal %d"), kViewer, WTERMSIG(status))};
}

// Viewers that failed, passed from their reaping threads to the program's.
class FailedViewers {
 public:
  // Never destroyed: a reaping thread may still end as the program does.
  static FailedViewers& Instance() {
    static FailedViewers* const failed = new FailedViewers;
    return *failed;
  }
  int Descriptor() {
    const std::lock_guard hold(mutex_);
    return pipe_[0];
  }
  // The descriptor comes with the first viewer, never for a program
  // that asks for no help.
  bool Open() {
    const std::lock_guard hold(mutex_);
    return pipe_[0] >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) == 0;
  }
  void Add(rtl::Error failure) {
    const std::lock_guard hold(mutex_);
    failures_.push_back(std::move(failure));
    const char byte = 1;
    (void)!::write(pipe_[1], &byte, 1);  // a full pipe is readable already
  }
  std::vector<rtl::Error> Take() {
    const std::lock_guard hold(mutex_);
    char bytes[64];
    while (pipe_[0] >= 0 && ::read(pipe_[0], bytes, sizeof bytes) > 0) {
    }
    return std::exchange(failures_, {});
  }

 private:
  std::mutex mutex_;
  int pipe_[2] = {-1, -1};  // kept open for the run of the program
  std::vector<rtl::Error> failures_;
};

// Starts the viewer straight from this process (fork is not safe in a
// program with threads), without a shell, and reaps it on a thread of its
// own when it ends, so the program never waits for it and no zombie stays;
// a failure it ends with is queued for the program to tell. It gets no
// terminal: a text browser does not take over the one the program was
// started from, and the program's stderr keeps to its own lines.
rtl::Result<> StartDetached(const std::string& argument) {
  FailedViewers& failed = FailedViewers::Instance();
  if (!failed.Open()) return rtl::ErrnoError(kViewer);
  char* argv[] = {const_cast<char*>(kViewer), const_cast<char*>(argument.c_str()), nullptr};
  posix_spawn_file_actions_t quiet;
  ::posix_spawn_file_actions_init(&quiet);
  ::posix_spawn_file_actions_addopen(&quiet, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);
  pid_t viewer = 0;
  const int error = ::posix_spawnp(&viewer, kViewer, &quiet, nullptr, argv, environ);
  ::posix_spawn_file_actions_destroy(&quiet);
  if (error) {
    if (error == ENOENT)
      return rtl::Error{rtl::Printf(rtl::Translated("%s is not installed (package %s)"), kViewer, "xdg-utils")};
    return rtl::Error{rtl::Printf(rtl::Translated("%s cannot be started: %s"), kViewer, std::strerror(error))};
  }
  std::thread([viewer, &failed] {
    int status = 0;
    while (::waitpid(viewer, &status, 0) < 0)
      if (errno != EINTR) return;
    if (std::optional<rtl::Error> failure = FailureOf(status)) failed.Add(std::move(*failure));
  }).detach();
  return {};
}

std::string PageName(std::string_view help_file, std::uint32_t topic) {
  const std::size_t slash = help_file.find_last_of("\\/");
  std::string_view name = slash == std::string_view::npos ? help_file : help_file.substr(slash + 1);
  name = name.substr(0, name.rfind('.'));
  if (name.empty()) return {};
  std::string page;
  for (const char c : name) page += char(std::tolower(static_cast<unsigned char>(c)));
  return page + "-" + std::to_string(topic) + ".html";
}

}  // namespace

std::optional<std::string> InstalledHelpPage(std::string_view help_file, std::uint32_t topic) {
  const std::string page = PageName(help_file, topic);
  if (page.empty()) return std::nullopt;
  std::vector<std::string> places;
  for (const std::string& language : rtl::UserLanguages()) places.push_back(language + "/" + page);
  places.push_back(page);  // English, the one every install has
  for (const std::string& folder : {Folder(GetModuleFileName()), InstalledDataFolder()})
    for (const std::string& place : places) {
      struct stat st;
      if (::stat((folder + place).c_str(), &st) == 0 && S_ISREG(st.st_mode)) return folder + place;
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

rtl::Result<> OpenHelp(std::string_view help_file, std::uint32_t topic) {
  const std::optional<std::string> page = InstalledHelpPage(help_file, topic);
  if (!page)
    return rtl::Error{rtl::Printf(rtl::Translated("its page %s is not installed"),
                             PageName(help_file, topic).c_str())};
  return StartDetached(HelpAddress(*page));
}

std::vector<rtl::Error> TakeFailedHelpViewers() { return FailedViewers::Instance().Take(); }

int FailedHelpViewerDescriptor() { return FailedViewers::Instance().Descriptor(); }

bool WinHelp(std::uint32_t, const char* help_file, unsigned command, std::uint32_t data) {
  if (command != HELP_CONTEXT || !help_file) return false;
  return bool(OpenHelp(help_file, data));
}

}  // namespace win
