/*
 * Forks and execs a program and learns over a pipe when it started and whether the exec worked.
 * The child sends its clock reading first, and an errno only if execve returns. The parent
 * therefore reads twice: the first read must succeed, and the second must find the pipe closed.
 * The Child object then owns the process until Stop or the destructor ends and reaps it.
 */
#include "bench/startup/child.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "bench/startup/monotonic.h"

namespace startup {
namespace {

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The pointers refer into `strings`, which must outlive them and stay unchanged. The closing null
// is the end mark execve needs.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (const std::string& s : strings) pointers.push_back(const_cast<char*>(s.c_str()));
  pointers.push_back(nullptr);
  return pointers;
}

template <typename T>
bool ReadWhole(int fd, T& value) {
  // End of file and a short read both count as false; Start relies on this to tell a closed pipe
  // from a sent errno.
  return ::read(fd, &value, sizeof value) == static_cast<ssize_t>(sizeof value);
}

}  // namespace

std::optional<Child> Child::Start(const std::vector<std::string>& argv,
                                  const std::vector<std::string>& env, std::string& error) {
  // Everything the child needs is made before the fork: between fork and exec
  // it only reads the clock and writes to the pipe.
  const std::vector<char*> args = Pointers(argv);
  const std::vector<char*> envp = Pointers(env);
  int fds[2];
  // O_CLOEXEC closes the child's write end at a successful exec, which the parent sees as end of
  // file.
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    error = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  Descriptor from_child(fds[0]), to_parent(fds[1]);
  const Descriptor null(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  const pid_t pid = ::fork();
  if (pid < 0) {
    error = std::string("fork: ") + std::strerror(errno);
    return std::nullopt;
  }
  if (pid == 0) {
    // Its chatter is not ours (xmessage warns of missing charsets each time).
    ::dup2(null.get(), STDOUT_FILENO);
    ::dup2(null.get(), STDERR_FILENO);
    const std::int64_t started = MonotonicNow().count();
    (void)!::write(to_parent.get(), &started, sizeof started);
    ::execve(args[0], args.data(), envp.data());
    const int failure = errno;  // the pipe closes at a successful exec only
    (void)!::write(to_parent.get(), &failure, sizeof failure);
    ::_exit(127);
  }
  // While the parent held its own write end, the second read would never see end of file and would
  // block.
  to_parent.Close();
  // Made before the reads, so that each early return below kills and reaps the process.
  Child child(pid);
  std::int64_t started = 0;
  if (!ReadWhole(from_child.get(), started)) {
    error = "no start time from the child of " + argv[0];
    return std::nullopt;
  }
  int failure = 0;
  if (ReadWhole(from_child.get(), failure)) {
    error = "cannot run " + argv[0] + ": " + std::strerror(failure);
    return std::nullopt;
  }
  child.exec_time_ = std::chrono::nanoseconds(started);
  return child;
}

Child::Child(Child&& other) noexcept : pid_(other.pid_), exec_time_(other.exec_time_) {
  // Leaves the moved-from object without a process, so that only one destructor kills it.
  other.pid_ = -1;
}

Child::~Child() {
  // Also protects against kill with -1, which would signal every process the user may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
}

long Child::Stop() {
  ::kill(pid_, SIGTERM);
  rusage usage{};
  int status = 0;
  ::wait4(pid_, &status, 0, &usage);
  // The process is reaped and its number may be reused, so the destructor must not signal it.
  pid_ = -1;
  return usage.ru_maxrss;
}

}  // namespace startup
