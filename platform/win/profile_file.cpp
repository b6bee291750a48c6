#include "platform/win/profile_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

namespace win::profile {
namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  int get() const { return fd_; }
  bool ok() const { return fd_ >= 0; }
  // Closes now and reports whether the close itself succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The file that a write must replace: the path itself, or the final target
// of a symbolic link. nullopt for a link whose target does not exist.
std::optional<std::string> ResolveTarget(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char buffer[PATH_MAX];
  if (!::realpath(path.c_str(), buffer)) return std::nullopt;
  return std::string(buffer);
}

struct SplitPath {
  std::string folder;
  std::string name;
};

SplitPath Split(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool ReadSome(int fd, char* into, std::size_t size, std::size_t& got) {
  for (;;) {
    const ssize_t n = ::read(fd, into, size);
    if (n >= 0) {
      got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) return false;
  }
}

// Bytes read from a file, at the start of a buffer that is not zero-filled
// first: the kernel's copy is the only pass over a long file's bytes.
class ReadBuffer {
 public:
  explicit ReadBuffer(std::size_t capacity)
      : capacity_(std::max<std::size_t>(capacity, 1)),
        data_(std::make_unique_for_overwrite<char[]>(capacity_)) {}

  char* data() { return data_.get(); }
  std::string_view view() const { return {data_.get(), size_}; }
  std::size_t size() const { return size_; }
  std::size_t capacity() const { return capacity_; }

  // One read into the free space, which is made first if there is none.
  // `got` is 0 at the end of the file.
  bool ReadMore(int fd, std::size_t& got) {
    if (size_ == capacity_) Grow();
    if (!ReadSome(fd, data_.get() + size_, capacity_ - size_, got)) return false;
    size_ += got;
    return true;
  }

  void Grow() {
    auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
    std::memcpy(larger.get(), data_.get(), size_);
    data_ = std::move(larger);
    capacity_ *= 2;
  }

  void DropFront(std::size_t count) {
    size_ -= count;
    std::memmove(data_.get(), data_.get() + count, size_);
  }

 private:
  std::size_t capacity_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

bool WriteAll(int fd, iovec* parts, int count) {
  for (;;) {
    while (count > 0 && parts->iov_len == 0) ++parts, --count;
    if (count == 0) return true;
    const ssize_t n = ::writev(fd, parts, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    for (auto left = static_cast<std::size_t>(n); left > 0; ++parts, --count) {
      const std::size_t used = std::min(left, parts->iov_len);
      parts->iov_base = static_cast<char*>(parts->iov_base) + used;
      parts->iov_len -= used;
      left -= used;
      if (parts->iov_len > 0) break;
    }
  }
}

// Reads until `search` has decided its edit, keeping every byte read: the
// ones before the edit, and those after it that came along, are written from
// memory.
bool ReadUntilDecided(int fd, EditSearch& search, ReadBuffer& bytes) {
  std::size_t untaken = 0;  // where the bytes that the search has not taken start
  for (;;) {
    std::size_t got = 0;
    if (!bytes.ReadMore(fd, got)) return false;
    if (search.Scan(bytes.view().substr(untaken), got == 0) == EditSearch::Result::kDecided)
      return true;
    untaken += search.taken();
  }
}

// Appends the rest of `from`, from its offset on, to `to`: in the kernel where
// the file systems allow it, else through `buffer`. Reading on after the
// kernel's copy also finishes one that stopped short of the end.
bool CopyRest(int from, int to, ReadBuffer& buffer) {
  constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
  for (;;) {
    const ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, kMostAtOnce, 0);
    if (n > 0) continue;
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP) break;
    return false;
  }
  for (;;) {
    std::size_t got = 0;
    if (!ReadSome(from, buffer.data(), buffer.capacity(), got)) return false;
    if (got == 0) return true;
    iovec part{buffer.data(), got};
    if (!WriteAll(to, &part, 1)) return false;
  }
}

// The data file is opened with O_NONBLOCK and then checked here, so that a
// named pipe in its place is refused rather than waited on.
bool IsRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// A file with no write permission bit is read-only even for the superuser.
bool MayWrite(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// The temporary file is unnamed while it is written, so a crash leaves
// nothing behind; it gets its name only for the rename. A leftover of that
// instant is taken away by the next update, which holds the same lock.
class TempFile {
 public:
  TempFile(int folder, std::string name) : folder_(folder), name_(std::move(name)) {
    fd_ = Fd(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (!fd_.ok()) {
      ::unlinkat(folder_, name_.c_str(), 0);
      fd_ = Fd(::openat(folder_, name_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
      named_ = fd_.ok();
    }
  }
  ~TempFile() {
    if (named_) ::unlinkat(folder_, name_.c_str(), 0);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_.get(); }
  bool ok() const { return fd_.ok(); }

  bool Commit(const std::string& target_name) {
    if (::fsync(fd_.get()) != 0) return false;
    if (!named_) {
      ::unlinkat(folder_, name_.c_str(), 0);
      const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
      if (::linkat(AT_FDCWD, self.c_str(), folder_, name_.c_str(), AT_SYMLINK_FOLLOW) != 0)
        return false;
      named_ = true;
    }
    if (!fd_.Close()) return false;
    if (::renameat(folder_, name_.c_str(), folder_, target_name.c_str()) != 0) return false;
    named_ = false;
    return true;
  }

 private:
  int folder_;
  std::string name_;
  Fd fd_;
  bool named_ = false;
};

}  // namespace

std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                     std::string_view key, std::size_t buffer_size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok() || !IsRegularFile(fd.get())) return std::nullopt;
  ValueSearch search(section, key);
  // The buffer holds the bytes that the search has not taken. It doubles
  // when they fill more than half of it, so that every read brings at least
  // as many new bytes as the search scans again.
  ReadBuffer buffer(buffer_size);
  for (;;) {
    if (buffer.size() > buffer.capacity() / 2) buffer.Grow();
    std::size_t got = 0;
    if (!buffer.ReadMore(fd.get(), got)) return std::nullopt;
    switch (search.Scan(buffer.view(), got == 0)) {
      case ValueSearch::Result::kFound:
        return std::string(search.value());
      case ValueSearch::Result::kAbsent:
        return std::nullopt;
      case ValueSearch::Result::kNeedMore:
        buffer.DropFront(search.taken());
    }
  }
}

UpdateResult UpdateFile(const std::string& path, EditSearch search, std::size_t buffer_size) {
  const std::optional<std::string> target = ResolveTarget(path);
  if (!target) return UpdateResult::kFailed;
  const SplitPath where = Split(*target);

  Fd folder(::open(where.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return UpdateResult::kFailed;
  while (::flock(folder.get(), LOCK_EX) != 0)
    if (errno != EINTR) return UpdateResult::kFailed;

  // The file stays open: the part after what was read is copied from it.
  ReadBuffer bytes(buffer_size);
  struct stat st {};
  Fd file(::openat(folder.get(), where.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (file.ok()) {
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return UpdateResult::kFailed;
    if (!MayWrite(*target, st)) return UpdateResult::kNotWritable;
    if (!ReadUntilDecided(file.get(), search, bytes)) return UpdateResult::kFailed;
  } else if (errno != ENOENT) {
    return UpdateResult::kFailed;
  } else {
    search.Scan({}, true);
  }

  const std::optional<Edit>& edit = search.edit();
  if (!edit) return UpdateResult::kUnchanged;

  TempFile temp(folder.get(), "." + where.name + ".new");
  if (!temp.ok()) return UpdateResult::kFailed;
  if (file.ok()) {
    // The group is kept wherever the writer belongs to it, so that a file
    // shared through its group stays writable for the group; the owner only
    // where we may set it. Mode last: a change of group may clear set-id bits.
    const bool root = ::geteuid() == 0;
    (void)!::fchown(temp.fd(), root ? st.st_uid : static_cast<uid_t>(-1), st.st_gid);
    if (::fchmod(temp.fd(), st.st_mode & 07777) != 0) return UpdateResult::kFailed;
  }
  char* const old = bytes.data();
  iovec parts[3] = {
      {old, edit->begin},
      {const_cast<char*>(edit->insert.data()), edit->insert.size()},
      {old + edit->end, bytes.size() - edit->end},
  };
  if (!WriteAll(temp.fd(), parts, 3)) return UpdateResult::kFailed;
  if (file.ok() && !CopyRest(file.get(), temp.fd(), bytes)) return UpdateResult::kFailed;
  if (!temp.Commit(where.name)) return UpdateResult::kFailed;
  if (::fsync(folder.get()) != 0) return UpdateResult::kFailed;
  return UpdateResult::kWritten;
}

}  // namespace win::profile
