#include "platform/win/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/profile_fd.h"

namespace win {
namespace {

using profile::Fd;

bool CopyAll(int from, int to) {
  for (;;) {
    // With null offsets both descriptors' own positions move on, so each round, and the read and
    // write below, continues where the last one stopped.
    ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, 1 << 20, 0);
    if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
      char buffer[64 * 1024];
      n = ::read(from, buffer, sizeof buffer);
      // A write may take only part of the buffer: if 40000 of 65536 bytes go out, the next write
      // starts at 40000.
      for (ssize_t done = 0; n > 0 && done < n;) {
        const ssize_t written = ::write(to, buffer + done, static_cast<std::size_t>(n - done));
        if (written < 0 && errno != EINTR) return false;
        if (written > 0) done += written;
      }
    }
    // Zero is the end of the source, from either way of copying; an interrupted call goes round
    // again.
    if (n == 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
}

// Helpers answer as the calls they wrap do: false, with errno saying why.

// link() never replaces what is there; a file that another copy of the
// program made first counts as made.
bool LinkNew(int from_folder, const std::string& from, int to_folder, const std::string& to,
             int flags) {
  return ::linkat(from_folder, from.c_str(), to_folder, to.c_str(), flags) == 0 || errno == EEXIST;
}

}  // namespace

rtl::Result<> CopyToNewFile(const std::string& from, const std::string& to) {
  const std::size_t slash = to.rfind('/');
  const std::string folder_path = slash == std::string::npos ? "." : to.substr(0, slash + 1);
  const std::string name = to.substr(slash + 1);
  struct stat st;
  Fd source(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!source.ok() || ::fstat(source.get(), &st) != 0) return rtl::ErrnoError("cannot read ", from);
  if (!S_ISREG(st.st_mode)) return rtl::Error{from + " is not a file"};
  Fd folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.ok()) return rtl::ErrnoError("cannot open the folder ", folder_path);

  // Unnamed while it is written, so a crash leaves nothing behind; where the
  // file system cannot do that, or it could not be named afterwards (no
  // /proc), a named temporary file that goes afterwards.
  const std::string temp_name = "." + name + ".new" + std::to_string(::getpid());
  Fd unnamed(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
  if (unnamed.ok() && !profile::CanNameLater(unnamed.get())) unnamed = Fd();
  const Fd named(unnamed.ok() ? -1
                              : ::openat(folder.get(), temp_name.c_str(),
                                         O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666));
  const int copy = unnamed.ok() ? unnamed.get() : named.get();
  if (copy < 0) return rtl::ErrnoError("cannot make a file in ", folder_path);
  rtl::Result<> done;
  if (!CopyAll(source.get(), copy) || ::fsync(copy) != 0)
    done = rtl::ErrnoError("cannot write ", to);
  else if (!(unnamed.ok() ? LinkNew(AT_FDCWD, "/proc/self/fd/" + std::to_string(copy), folder.get(),
                                    name, AT_SYMLINK_FOLLOW)
                          : LinkNew(folder.get(), temp_name, folder.get(), name, 0)))
    done = rtl::ErrnoError("cannot name ", to);
  else if (::fsync(folder.get()) != 0)
    done = rtl::ErrnoError("cannot flush the folder ", folder_path);
  if (named.ok()) ::unlinkat(folder.get(), temp_name.c_str(), 0);
  return done;
}

}  // namespace win
