#include "platform/win/profile_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/win/directories.h"
#include "platform/win/profile_fd.h"
#include "platform/win/profile_lock.h"
#include "platform/win/profile_target.h"
#include "platform/win/termination_deferred.h"

namespace win::profile {
namespace {

// The data file as the line reader's source.
LineReader::Source FileSource(int fd) {
  return [fd](char* into, std::size_t room) -> std::optional<std::size_t> {
    for (;;) {
      const ssize_t n = ::read(fd, into, room);
      if (n >= 0) return static_cast<std::size_t>(n);
      if (errno != EINTR) return std::nullopt;
    }
  };
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// Appends `from`'s bytes [offset, offset + length) to `to`, or up to its end
// for length npos: in the kernel where the file systems allow it, else
// through a buffer.
bool CopyRange(int from, off_t offset, std::size_t length, int to) {
  constexpr std::size_t kMostAtOnce = std::size_t{1} << 30;
  std::unique_ptr<char[]> buffer;
  bool kernel = true;
  while (length > 0) {
    const std::size_t part = std::min(length, kMostAtOnce);
    ssize_t n;
    if (kernel) {
      n = ::copy_file_range(from, &offset, to, nullptr, part, 0);
      if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
        kernel = false;
        buffer = std::make_unique_for_overwrite<char[]>(kReadBufferSize);
        continue;
      }
    } else {
      n = ::pread(from, buffer.get(), std::min(part, kReadBufferSize), offset);
      if (n > 0 && !WriteAll(to, buffer.get(), std::size_t(n))) return false;
      if (n > 0) offset += n;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return length == std::string::npos;
    if (length != std::string::npos) length -= std::size_t(n);
  }
  return true;
}

// The data file is opened with O_NONBLOCK and then checked here, so that a
// named pipe in its place is refused rather than waited on.
bool IsRegularFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// A file with no write permission bit is read-only even for the superuser.
bool MayWrite(const WriteTarget& target, const struct stat& st) {
  return (st.st_mode & 0222) != 0 &&
         ::faccessat(target.folder.get(), target.name.c_str(), W_OK, AT_EACCESS) == 0;
}

// Names for the temporary file: first a fixed one, which a leftover of a
// killed writer holds and the next writer (under the lock) takes back; then
// random ones, which no one can take in advance.
class TempNames {
 public:
  explicit TempNames(std::string_view data_name) : data_name_(data_name) {}

  static constexpr int kTries = 8;
  std::string operator[](int attempt) const {
    if (attempt == 0) return SideName(data_name_, ".new");
    unsigned char random[4] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != ssize_t(sizeof random)) {
      const unsigned mixed = unsigned(::getpid()) * 2654435761u + unsigned(attempt) * 40503u +
                             unsigned(::clock());
      std::memcpy(random, &mixed, sizeof random);
    }
    char hex[9];
    std::snprintf(hex, sizeof hex, "%02x%02x%02x%02x", random[0], random[1], random[2], random[3]);
    return SideName(data_name_, std::string(".") + hex + ".new");
  }

 private:
  std::string_view data_name_;
};

// The temporary file is unnamed while it is written where the system allows,
// so a crash leaves nothing behind; it gets its name only for the rename.
// Elsewhere it is created under its name, exclusively.
class TempFile {
 public:
  TempFile(int folder, std::string_view data_name) : folder_(folder), names_(data_name) {
    fd_ = Fd(::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
    if (fd_.ok() && CanNameLater(fd_.get())) return;
    fd_ = Fd();
    deferred_.emplace();
    ::unlinkat(folder_, names_[0].c_str(), 0);
    for (int attempt = 0; attempt < TempNames::kTries && !fd_.ok(); ++attempt) {
      name_ = names_[attempt];
      fd_ = Fd(::openat(folder_, name_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
      if (!fd_.ok() && errno != EEXIST) break;
    }
    named_ = fd_.ok();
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
    if (!named_ && !Link()) return false;
    if (!fd_.Close()) return false;
    if (::renameat(folder_, name_.c_str(), folder_, target_name.c_str()) != 0) return false;
    named_ = false;
    return true;
  }

 private:
  bool Link() {
    deferred_.emplace();
    ::unlinkat(folder_, names_[0].c_str(), 0);
    const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
    for (int attempt = 0; attempt < TempNames::kTries; ++attempt) {
      name_ = names_[attempt];
      if (::linkat(AT_FDCWD, self.c_str(), folder_, name_.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        named_ = true;
        return true;
      }
      if (errno != EEXIST) return false;
    }
    return false;
  }

  std::optional<TerminationDeferred> deferred_;  // released last
  int folder_;
  TempNames names_;
  std::string name_;
  Fd fd_;
  bool named_ = false;
};

// A disk writes a 512-byte sector whole or not at all. A change of the same
// length whose changed bytes lie within one sector can therefore be written
// over the old bytes: a power cut leaves the sector old or new, so the file
// is the old one or the new one, and the write costs the same whatever the
// file's size. nullopt: not such a change (or the file cannot be opened for
// it), to be written by replacement instead.
std::optional<rtl::Result<Update>> WriteInPlace(const WriteTarget& target, int file,
                                                const struct stat& st, const Edit& edit) {
  constexpr std::size_t kSector = 512;
  const std::size_t length = edit.end - edit.begin;
  if (edit.insert.size() != length || length > 8 * kSector) return std::nullopt;
  std::string old(length, '\0');
  if (::pread(file, old.data(), length, off_t(edit.begin)) != ssize_t(length)) return std::nullopt;
  std::size_t first = 0, last = length;
  while (first < length && old[first] == edit.insert[first]) ++first;
  while (last > first && old[last - 1] == edit.insert[last - 1]) --last;
  if (first == last) return Update::kUnchanged;
  const std::size_t at = edit.begin + first;
  if (at / kSector != (edit.begin + last - 1) / kSector) return std::nullopt;
  Fd out(::openat(target.folder.get(), target.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat now {};
  if (!out.ok() || ::fstat(out.get(), &now) != 0 || now.st_ino != st.st_ino || now.st_dev != st.st_dev)
    return std::nullopt;
  const std::size_t count = last - first;
  if (::pwrite(out.get(), edit.insert.data() + first, count, off_t(at)) != ssize_t(count)) {
    rtl::Error failed = rtl::ErrnoError("cannot write ", target.name);
    (void)!::pwrite(out.get(), old.data() + first, count, off_t(at));
    return failed;
  }
  if (::fdatasync(out.get()) != 0) {
    // What could not be made durable is taken back, so that the file stays
    // as it was, as after any failed write.
    rtl::Error failed = rtl::ErrnoError("cannot flush ", target.name);
    (void)!::pwrite(out.get(), old.data() + first, count, off_t(at));
    return failed;
  }
  return Update::kWritten;
}

}  // namespace

std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                     std::string_view key, std::size_t buffer_size) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.ok() || !IsRegularFile(fd.get())) return std::nullopt;
  LineReader lines(FileSource(fd.get()), buffer_size);
  const std::optional<std::string_view> value = FindValue(lines, section, key);
  if (!value) return std::nullopt;
  return std::string(*value);
}

rtl::Result<Update> UpdateFile(const std::string& path, EditSearch search, std::size_t buffer_size) {
  const rtl::Result<WriteTarget> target = ResolveWriteTarget(path);
  if (!target) return target.error();
  const int folder = target->folder.get();
  std::optional<LockFile> lock;
  switch (WriteLock::For(*target)) {
    case WriteLock::State::kHeld:
      break;
    case WriteLock::State::kNotHeld:
      return rtl::Error{"the lock of " + path + " was not had for this start"};
    case WriteLock::State::kNone: {
      rtl::Result<LockFile> taken = LockFile::Take(folder, target->name, kLockWait);
      if (!taken) return taken.error();
      lock = std::move(*taken);
    }
  }

  // The file stays open: the bytes outside the edit are copied from it.
  struct stat st {};
  std::optional<Edit> edit;
  Fd file(::openat(folder, target->name.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
  if (file.ok()) {
    if (::fstat(file.get(), &st) != 0) return rtl::ErrnoError("cannot look at ", path);
    if (!S_ISREG(st.st_mode)) return rtl::Error{path + " is not a regular file"};
    if (!MayWrite(*target, st)) return rtl::Error{path + " is read-only for this user"};
    LineReader lines(FileSource(file.get()), buffer_size);
    edit = search.Decide(lines);
    if (lines.failed()) return rtl::ErrnoError("cannot read ", path);
  } else if (errno != ENOENT) {
    return rtl::ErrnoError("cannot open ", path);
  } else if (AwaitsCopyOfSample(path)) {
    return rtl::Error{path + " is to be a copy of the installed sample, not made from nothing"};
  } else {
    LineReader no_lines{std::string_view()};
    edit = search.Decide(no_lines);
  }
  if (!edit) return Update::kUnchanged;

  if (file.ok()) {
    if (std::optional<rtl::Result<Update>> result = WriteInPlace(*target, file.get(), st, *edit)) {
      // A killed writer's temporary file goes with the next write, also one
      // that needs none of its own. Only a writer under the lock uses its
      // name, so whatever holds it now is left over.
      if (*result && **result == Update::kWritten)
        ::unlinkat(folder, SideName(target->name, ".new").c_str(), 0);
      return std::move(*result);
    }
  }

  TempFile temp(folder, target->name);
  if (!temp.ok()) return rtl::ErrnoError("cannot make a new file beside ", path);
  if (file.ok()) {
    // The group is kept wherever the writer belongs to it, so that a file
    // shared through its group stays writable for the group; the owner only
    // where we may set it. Mode last: a change of group may clear set-id bits.
    const bool root = ::geteuid() == 0;
    (void)!::fchown(temp.fd(), root ? st.st_uid : static_cast<uid_t>(-1), st.st_gid);
    if (::fchmod(temp.fd(), st.st_mode & 07777) != 0)
      return rtl::ErrnoError("cannot give the new file the mode of ", path);
    if (!CopyRange(file.get(), 0, edit->begin, temp.fd()))
      return rtl::ErrnoError("cannot copy into the new file ", path);
  }
  if (!WriteAll(temp.fd(), edit->insert.data(), edit->insert.size()))
    return rtl::ErrnoError("cannot write the new file ", path);
  if (file.ok() && !CopyRange(file.get(), off_t(edit->end), std::string::npos, temp.fd()))
    return rtl::ErrnoError("cannot copy into the new file ", path);
  if (!temp.Commit(target->name))
    return rtl::ErrnoError("cannot put the new file in place of ", path);
  if (::fsync(folder) != 0) return rtl::ErrnoError("cannot flush the folder of ", path);
  return Update::kWritten;
}

}  // namespace win::profile
