#include "platform/win/profile_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <thread>

namespace win::profile {
namespace {

using Clock = std::chrono::steady_clock;

// Read and write for each class of user that may write the data file.
mode_t LockMode(mode_t data_mode) {
  mode_t mode = 0;
  if (data_mode & S_IWUSR) mode |= S_IRUSR | S_IWUSR;
  if (data_mode & S_IWGRP) mode |= S_IRGRP | S_IWGRP;
  if (data_mode & S_IWOTH) mode |= S_IROTH | S_IWOTH;
  return mode;
}

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// A lock file that another writer made: a regular file that grants no one
// more than the data file does, owned by a writer (the data file's owner, a
// member of its writing group) or by us or the superuser.
bool IsTrusted(const struct stat& lock, const std::optional<struct stat>& data) {
  const mode_t allowed = LockMode(data ? data->st_mode : NewFileMode());
  if (!S_ISREG(lock.st_mode) || (lock.st_mode & 07777 & ~allowed) != 0) return false;
  if (data && (lock.st_mode & 0070) != 0 && lock.st_gid != data->st_gid) return false;
  if (lock.st_uid == ::geteuid() || lock.st_uid == 0) return true;
  return data && (lock.st_uid == data->st_uid ||
                  ((data->st_mode & S_IWGRP) && lock.st_gid == data->st_gid));
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Attempt { kLocked, kBusy, kFailed };

Attempt TryLock(int fd) {
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  if (::fcntl(fd, F_OFD_SETLK, &whole) == 0) return Attempt::kLocked;
  return errno == EAGAIN || errno == EACCES || errno == EINTR ? Attempt::kBusy : Attempt::kFailed;
}

// The one WriteLock of this process that covers its file, if any.
const WriteLock* active = nullptr;

// Something in the lock's place that is not a file: a directory goes where
// the folder lets us remove it and it is empty; its content is not ours to
// remove.
bool RemoveSquatter(int folder, const std::string& lock_name) {
  if (::unlinkat(folder, lock_name.c_str(), 0) == 0 || errno == ENOENT) return true;
  return (errno == EISDIR || errno == EPERM) &&
         (::unlinkat(folder, lock_name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

}  // namespace

rtl::Result<LockFile> LockFile::Take(int folder, const std::string& name,
                                     std::chrono::milliseconds wait) {
  rtl::Result<LockFile> taken = TakeSilently(folder, name, wait);
  // A start that cannot write its settings goes on as usual; the user is
  // told once why they were not kept.
  static bool told = false;
  if (!taken && !told) {
    told = true;
    std::fprintf(stderr, "tolven: %s is not written: %s\n", name.c_str(),
                 taken.error().text.c_str());
  }
  return taken;
}

rtl::Result<LockFile> LockFile::TakeSilently(int folder, const std::string& name,
                                             std::chrono::milliseconds wait) {
  TerminationDeferred deferred;
  const std::string lock_name = SideName(name, ".lock");
  const Clock::time_point deadline = Clock::now() + wait;
  std::chrono::milliseconds pause{1};
  constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  while (Clock::now() < deadline) {
    struct stat data_st {};
    std::optional<struct stat> data;
    if (::fstatat(folder, name.c_str(), &data_st, AT_SYMLINK_NOFOLLOW) == 0) data = data_st;
    const mode_t mode = LockMode(data ? data->st_mode : NewFileMode());
    Fd fd(::openat(folder, lock_name.c_str(), kFlags | O_CREAT | O_EXCL, mode));
    struct stat st {};
    if (fd.ok()) {
      // Exactly the writers' classes, whatever the umask; the group first,
      // since a change of group may clear bits.
      if (data) (void)!::fchown(fd.get(), static_cast<uid_t>(-1), data->st_gid);
      if (::fchmod(fd.get(), mode) != 0) {
        rtl::Error failed = rtl::ErrnoError("cannot set the mode of ", lock_name);
        ::unlinkat(folder, lock_name.c_str(), 0);
        return failed;
      }
    } else {
      if (errno != EEXIST) return rtl::ErrnoError("cannot make ", lock_name);
      fd = Fd(::openat(folder, lock_name.c_str(), kFlags));
      if (!fd.ok() && errno == ENOENT) continue;  // let go of meanwhile
      if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !IsTrusted(st, data)) {
        // Not a writer's: it goes where the folder lets us remove it.
        if (!RemoveSquatter(folder, lock_name))
          return rtl::ErrnoError("cannot remove what stands in the place of ", lock_name);
        continue;
      }
    }
    if (::fstat(fd.get(), &st) != 0) return rtl::ErrnoError("cannot look at ", lock_name);
    Attempt attempt;
    while ((attempt = TryLock(fd.get())) == Attempt::kBusy && Clock::now() < deadline) {
      std::this_thread::sleep_for(pause);
      pause = std::min(pause * 2, std::chrono::milliseconds{8});
    }
    if (attempt == Attempt::kFailed) return rtl::ErrnoError("cannot lock ", lock_name);
    if (attempt == Attempt::kBusy) break;
    // The holder before us removed the file as it let go: lock the next one.
    struct stat now {};
    if (::fstatat(folder, lock_name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 && SameFile(now, st))
      return LockFile(std::move(deferred), folder, lock_name, std::move(fd));
  }
  return rtl::Error{lock_name + " was held by another writer for " + std::to_string(wait.count()) +
                    " ms"};
}

LockFile::LockFile(TerminationDeferred deferred, int folder, std::string lock_name, Fd fd)
    : deferred_(std::move(deferred)), folder_(folder), lock_name_(std::move(lock_name)),
      fd_(std::move(fd)) {}

LockFile::LockFile(LockFile&& other) noexcept
    : deferred_(std::move(other.deferred_)), folder_(other.folder_),
      lock_name_(std::move(other.lock_name_)), fd_(std::move(other.fd_)) {}

LockFile& LockFile::operator=(LockFile&& other) noexcept {
  if (this != &other) {
    Release();
    if (other.deferred_) deferred_.emplace(std::move(*other.deferred_));
    other.deferred_.reset();
    folder_ = other.folder_;
    lock_name_ = std::move(other.lock_name_);
    fd_ = std::move(other.fd_);
  }
  return *this;
}

void LockFile::Release() {
  if (fd_.ok()) ::unlinkat(folder_, lock_name_.c_str(), 0);
  fd_ = Fd();
  deferred_.reset();
}

WriteLock::WriteLock(const std::string& path) {
  if (rtl::Result<WriteTarget> target = ResolveWriteTarget(path)) target_ = std::move(*target);
  struct stat st {};
  if (active || !target_ || ::fstat(target_->folder.get(), &st) != 0) return;
  device_ = st.st_dev;
  folder_inode_ = st.st_ino;
  if (rtl::Result<LockFile> taken = LockFile::Take(target_->folder.get(), target_->name, kLockWait))
    lock_ = std::move(*taken);
  active = this;
}

WriteLock::~WriteLock() {
  if (active == this) active = nullptr;
  lock_.reset();
}

WriteLock::State WriteLock::For(const WriteTarget& target) {
  struct stat st {};
  if (!active || active->target_->name != target.name || ::fstat(target.folder.get(), &st) != 0 ||
      st.st_dev != active->device_ || st.st_ino != active->folder_inode_)
    return State::kNone;
  return active->held() ? State::kHeld : State::kNotHeld;
}

}  // namespace win::profile
