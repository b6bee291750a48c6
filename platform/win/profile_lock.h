#pragma once
// The lock that a writer of a data file holds from its first read of the
// file to its replacement, so that two copies of the program never
// interleave. It is an exclusive lock on a hidden file beside the data file
// (".NAME.lock"), which exists only while someone holds it and which only the
// data file's writers can open: its permissions grant reading and writing to
// exactly the classes of user that may write the data file. Anything else in
// its place (a file of another user, a link, an empty directory) is removed
// where the folder allows, else the write is given up; no one else can make
// a writer wait.
#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>

#include "platform/rtl/result.h"
#include "platform/win/profile_target.h"
#include "platform/win/termination_deferred.h"

namespace win::profile {

// How long a writer waits for the lock before it gives its write up. A holder
// keeps it for a start's reads and one flushed write: milliseconds, and with
// twenty copies started at once the last waits for the nineteen others. The
// bound leaves room for that on a slow disk, and is short enough that a start
// never keeps its window from the user for long when the lock is not let go.
inline constexpr std::chrono::milliseconds kLockWait{3000};

// One hold of the lock file of the data file `name` in `folder`.
class LockFile {
 public:
  // Creates or opens the lock file and locks it, waiting at most `wait`;
  // fails, saying why, when that cannot be done: the write it was for is
  // given up, which the first failure of the process tells on stderr.
  // `folder` must outlive the hold.
  static rtl::Result<LockFile> Take(int folder, const std::string& name,
                                    std::chrono::milliseconds wait);
  LockFile(LockFile&& other) noexcept;
  LockFile& operator=(LockFile&& other) noexcept;
  // Removes the lock file, then lets go of it.
  ~LockFile() { Release(); }

 private:
  static rtl::Result<LockFile> TakeSilently(int folder, const std::string& name,
                                            std::chrono::milliseconds wait);
  LockFile(TerminationDeferred deferred, int folder, std::string lock_name, Fd fd);
  void Release();
  std::optional<TerminationDeferred> deferred_;  // from before the file is made until it is gone
  int folder_;
  std::string lock_name_;
  Fd fd_;
};

// The data file's lock, held for a sequence of calls: while it lives, every
// update of that data file in this process works under it instead of taking
// the lock itself. If it could not be taken, those updates are given up. One
// lives at a time: a second one made meanwhile takes nothing.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  bool held() const { return lock_.has_value(); }

  enum class State { kNone, kHeld, kNotHeld };
  // Whether a WriteLock of this process covers the data file at `target`.
  static State For(const WriteTarget& target);

 private:
  std::optional<WriteTarget> target_;
  dev_t device_ = 0;
  ino_t folder_inode_ = 0;
  std::optional<LockFile> lock_;
};

}  // namespace win::profile
