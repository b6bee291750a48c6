#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/win/profile.h"
#include "platform/win/profile_lock.h"
#include "tests/support/temp_folder.h"

namespace {

using Clock = std::chrono::steady_clock;
using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

constexpr uid_t kOther = 65534;   // another local user: the one who interferes
constexpr uid_t kVictim = 65533;  // the user whose program writes

bool Set(const std::string& file, const char* value) {
  return win::WritePrivateProfileString("config", "r", value, file.c_str());
}

bool BecomeUser(uid_t uid) { return ::setgroups(0, nullptr) == 0 && ::setgid(uid) == 0 && ::setuid(uid) == 0; }

// A process that runs `setup` (as `uid` unless it is 0), tells the test it is
// ready, and then stays until killed: a holder that never lets go.
class Holder {
 public:
  Holder(uid_t uid, const std::function<bool()>& setup) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      if ((uid != 0 && !BecomeUser(uid)) || !setup()) ::_exit(1);
      (void)!::write(ready[1], "x", 1);
      for (;;) ::pause();
    }
    ::close(ready[1]);
    char c;
    ok_ = ::read(ready[0], &c, 1) == 1;
    ::close(ready[0]);
  }
  ~Holder() {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

// Runs `body` in a child process as `uid` and returns its exit status.
int AsUser(uid_t uid, const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(BecomeUser(uid) ? body() : 99);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

double SecondsOf(const std::function<void()>& call) {
  const Clock::time_point start = Clock::now();
  call();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A writer that takes the lock and never lets it go costs the other writers
// their write after the bounded wait, not their start; once it is gone the
// next write succeeds and clears what it left.
TEST(ProfileLock, AHolderThatNeverLetsGoCostsTheWriteAfterABoundedWait) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  {
    const Holder holder(0, [&] {
      static std::optional<win::profile::WriteLock> lock;
      lock.emplace(file);
      return lock->held();
    });
    ASSERT_TRUE(holder.ok());
    bool written = true;
    const double waited = SecondsOf([&] { written = Set(file, "2"); });
    EXPECT_FALSE(written);
    const double bound = std::chrono::duration<double>(win::profile::kLockWait).count();
    EXPECT_GE(waited, bound - 0.05);
    EXPECT_LT(waited, bound + 1.0);
    EXPECT_EQ(ReadBytes(file), "[config]\nr=1\n");
  }
  EXPECT_TRUE(Set(file, "2"));
  EXPECT_EQ(ReadBytes(file), "[config]\nr=2\n");
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

// A user who may only read the file locks its folder and the file itself in
// every way open to a reader; a write still goes on at once.
TEST(ProfileLock, AUserWhoMayOnlyReadCannotHoldAWriterUp) {
  if (::geteuid() != 0) GTEST_SKIP() << "another user needs root";
  TempFolder dir;
  ::chmod(dir.path().c_str(), 0755);
  const std::string file = dir.File("tolvenar.dat");
  WriteBytes(file, "[config]\nr=1\n");
  ::chmod(file.c_str(), 0644);
  const Holder reader(kOther, [&] {
    static int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
    static int data = ::open(file.c_str(), O_RDONLY);
    struct flock shared {};
    shared.l_type = F_RDLCK;
    return ::flock(folder, LOCK_EX) == 0 && ::flock(data, LOCK_SH) == 0 &&
           ::fcntl(data, F_OFD_SETLK, &shared) == 0 &&
           ::open(dir.File(".tolvenar.dat.lock").c_str(), O_RDWR | O_CREAT, 0666) < 0;
  });
  ASSERT_TRUE(reader.ok());
  bool written = false;
  EXPECT_LT(SecondsOf([&] { written = Set(file, "2"); }), 1.0);
  EXPECT_TRUE(written);
  EXPECT_EQ(ReadBytes(file), "[config]\nr=2\n");
}

// In a sticky, world-writable folder another user may make files of the
// names the store uses. A taken temporary name is passed over; a lock file
// that is not a writer's, and cannot be removed, gives the write up at once.
TEST(ProfileLock, NamesTakenInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "other users need root";
  const struct {
    const char* taken;
    bool written;
  } cases[] = {{".tolvenar.dat.new", true}, {".tolvenar.dat.lock", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.taken);
    TempFolder dir;
    ::chmod(dir.path().c_str(), 01777);
    const std::string file = dir.File("tolvenar.dat");
    WriteBytes(file, "[config]\nr=1\n");
    ASSERT_EQ(::chown(file.c_str(), kVictim, kVictim), 0);
    const std::string squat = dir.File(c.taken);
    const Holder squatter(kOther, [&] {
      static int fd = ::open(squat.c_str(), O_RDWR | O_CREAT | O_EXCL, 0666);
      struct flock whole {};
      whole.l_type = F_WRLCK;
      return fd >= 0 && ::fchmod(fd, 0666) == 0 && ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
    });
    ASSERT_TRUE(squatter.ok());
    double took = 0;
    const int status = AsUser(kVictim, [&] {
      bool written = false;
      took = SecondsOf([&] { written = Set(file, "2"); });
      return (written ? 1 : 0) + (took < 1.0 ? 2 : 0);
    });
    EXPECT_EQ(status, (c.written ? 1 : 0) + 2);
    EXPECT_EQ(ReadBytes(file), c.written ? "[config]\nr=2\n" : "[config]\nr=1\n");
    EXPECT_EQ(dir.Listing(), std::string(c.taken) + " tolvenar.dat");
  }
}

// A directory in the lock's place: an empty one goes like any other squatter
// and the write goes on; one with content is not the store's to empty, so
// the write is given up at once, and the user is told.
TEST(ProfileLock, ADirectoryInTheLocksPlace) {
  const struct {
    bool empty;
    bool written;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.empty ? "empty" : "with content");
    TempFolder dir;
    const std::string file = dir.File("tolvenar.dat");
    WriteBytes(file, "[config]\nr=1\n");
    std::filesystem::create_directory(dir.File(".tolvenar.dat.lock"));
    if (!c.empty) WriteBytes(dir.File(".tolvenar.dat.lock/kept"), "someone's");
    bool written = false;
    testing::internal::CaptureStderr();
    const double took = SecondsOf([&] { written = Set(file, "2"); });
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, c.written);
    EXPECT_LT(took, 1.0);
    EXPECT_EQ(ReadBytes(file), c.written ? "[config]\nr=2\n" : "[config]\nr=1\n");
    EXPECT_EQ(dir.Listing(), c.empty ? "tolvenar.dat" : ".tolvenar.dat.lock tolvenar.dat");
    if (!c.empty) {
      EXPECT_EQ(ReadBytes(dir.File(".tolvenar.dat.lock/kept")), "someone's");
      EXPECT_NE(told.find("tolven: tolvenar.dat is not written: "), std::string::npos) << told;
    }
  }
}

// A link in a sticky, world-writable folder is followed only where the
// kernel's protection against planted links would follow it: when its owner
// is the writer or the folder's owner. A link planted by another user must
// not carry the write into the writer's own file elsewhere.
TEST(ProfileLock, APlantedLinkInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "other users need root";
  const struct {
    uid_t link_owner;
    bool followed;
  } cases[] = {{kOther, false}, {kVictim, true}, {0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link_owner);
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    std::filesystem::create_directory(dir.path() / "shared");
    std::filesystem::create_directory(dir.path() / "victim");
    ::chmod(dir.File("shared").c_str(), 01777);
    ASSERT_EQ(::chown(dir.File("victim").c_str(), kVictim, kVictim), 0);
    const std::string own = dir.File("victim/own.dat");
    WriteBytes(own, "[config]\nr=1\n");
    ASSERT_EQ(::chown(own.c_str(), kVictim, kVictim), 0);
    const std::string link = dir.File("shared/tolvenar.dat");
    ASSERT_EQ(::symlink(own.c_str(), link.c_str()), 0);
    ASSERT_EQ(::lchown(link.c_str(), c.link_owner, c.link_owner), 0);
    EXPECT_EQ(AsUser(kVictim, [&] { return Set(link, "2") ? 1 : 0; }), c.followed ? 1 : 0);
    EXPECT_EQ(ReadBytes(own), c.followed ? "[config]\nr=2\n" : "[config]\nr=1\n");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
  }
}

}  // namespace
