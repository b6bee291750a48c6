#pragma once
// An open file descriptor, closed by its owner.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <utility>

namespace win::profile {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now and reports whether the close itself succeeded.
  bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  int fd_;
};

// Whether an unnamed file (O_TMPFILE) can be given a name later: through
// /proc/self/fd, which a container or chroot may lack.
inline bool CanNameLater(int fd) {
  struct stat st {};
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return ::fstatat(AT_FDCWD, self.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

}  // namespace win::profile
