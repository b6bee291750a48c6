/*
 * Runs a private Xvfb as a child process for the lifetime of an XServer, learning over a pipe
 * which display number the server chose.
 */
#include "bench/startup/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace startup {
namespace {

constexpr int kReadyTimeoutMs = 10000;

// Waits after the signal so that no zombie is left; a child that has already exited is collected
// at once.
void Reap(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// The display number that -displayfd writes once the server takes clients.
std::string ReadDisplayNumber(int fd) {
  std::string number;
  char c = 0;
  pollfd ready{fd, POLLIN, 0};
  // The timeout applies to each byte, not to the whole number.
  while (::poll(&ready, 1, kReadyTimeoutMs) == 1 && ::read(fd, &c, 1) == 1 && c != '\n')
    number += c;
  // Without the newline the number may be cut short, so it is dropped: "12\n" gives "12", a bare
  // "12" gives nothing.
  return c == '\n' ? number : std::string();
}

}  // namespace

std::unique_ptr<XServer> XServer::Start(std::string& error) {
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return nullptr;
  }
  const std::string fd_text = std::to_string(fds[1]);
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    ::close(fds[0]);
    ::close(fds[1]);
    return nullptr;
  }
  if (pid == 0) {
    ::fcntl(fds[1], F_SETFD, 0);  // the one descriptor Xvfb is to keep
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", "2048x1536x24",
             "-nolisten", "tcp", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // With our write end closed, a failed exec shows as end of file here, not as a full timeout.
  const std::string number = ReadDisplayNumber(fds[0]);
  ::close(fds[0]);
  if (number.empty()) {
    Reap(pid);
    error = "Xvfb did not start (is it installed?)";
    return nullptr;
  }
  return std::unique_ptr<XServer>(new XServer(pid, ":" + number));
}

XServer::~XServer() { Reap(pid_); }

}  // namespace startup
