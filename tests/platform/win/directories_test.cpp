#include <gtest/gtest.h>
#include <sched.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "platform/win/directories.h"
#include "platform/win/file_copy.h"
#include "platform/win/profile.h"
#include "tests/support/temp_folder.h"

namespace win {
namespace {

namespace fs = std::filesystem;

// The test program stands for the executable: a file beside it, a sample in
// the data folder an install would give it, and the user's data folder in a
// scratch $XDG_DATA_HOME. The file is named after the test, so that nothing
// real, and no test running beside it, is in the way.
class DataFileFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("XDG_DATA_HOME", home_.path().c_str(), 1);
    Clean();
  }
  void TearDown() override {
    Clean();
    ::unsetenv("XDG_DATA_HOME");
  }
  void Clean() {
    fs::remove(Beside());
    fs::remove_all(Sample());
    std::error_code not_empty;  // another test's files: not this test's to remove
    fs::remove(InstalledDataFolder(), not_empty);
  }
  bool WriteQuoteNumber(const std::string& file, const char* value) {
    return WritePrivateProfileString("config", "r", value, file.c_str());
  }
  std::string Beside() const { return fs::path(GetModuleFileName()).parent_path() / kName; }
  std::string Sample() const { return InstalledDataFolder() + kName; }
  std::string UserFolder() const { return (home_.path() / "tolvenar").string() + "/"; }
  std::string UserFile() const { return UserFolder() + kName; }
  static std::string BesideFolder() { return fs::path(GetModuleFileName()).parent_path().string() + "/"; }

  const std::string kName =
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".dat";
  test_support::TempFolder home_;
};

TEST_F(DataFileFolder, ACopiedProgramKeepsItsFileBesideIt) {
  // No file anywhere, and a folder the user may write: beside, and nothing is made.
  EXPECT_EQ(ProvideApplicationFile(kName), BesideFolder());
  EXPECT_FALSE(fs::exists(UserFolder()));
  // A file beside it wins even over an installed sample.
  test_support::WriteBytes(Beside(), "[config]\nr=4\n");
  fs::create_directories(InstalledDataFolder());
  test_support::WriteBytes(Sample(), "[config]\nr=1\n");
  EXPECT_EQ(ProvideApplicationFile(kName), BesideFolder());
  EXPECT_FALSE(fs::exists(UserFolder()));
}

TEST_F(DataFileFolder, AnInstalledProgramGivesTheUserACopyOfTheSampleOnce) {
  fs::create_directories(InstalledDataFolder());
  test_support::WriteBytes(Sample(), "[config]\nr=1\n[data]\n1=One\n");
  // Looking makes nothing.
  EXPECT_EQ(ApplicationFileFolder(kName), UserFolder());
  EXPECT_FALSE(fs::exists(UserFolder()));

  EXPECT_EQ(ProvideApplicationFile(kName), UserFolder());
  EXPECT_EQ(test_support::ReadBytes(UserFile()), "[config]\nr=1\n[data]\n1=One\n");
  EXPECT_EQ(fs::status(UserFolder()).permissions() & fs::perms::all, fs::perms(0700));
  EXPECT_EQ(std::distance(fs::directory_iterator(UserFolder()), fs::directory_iterator()), 1)
      << "a temporary file was left";
  // The user's own file is never replaced by the sample again.
  test_support::WriteBytes(UserFile(), "[config]\nr=9\n");
  EXPECT_EQ(ProvideApplicationFile(kName), UserFolder());
  EXPECT_EQ(test_support::ReadBytes(UserFile()), "[config]\nr=9\n");
}

// An installed program is known by its share/tolvenar/ beside bin/, also
// when that lacks the sample: its folder is not the data file's, even for
// root, who may write there. With no sample to copy, the user's file is
// made by the first write.
TEST_F(DataFileFolder, AnInstalledProgramIsKnownByItsLayoutNotByItsSample) {
  fs::create_directories(InstalledDataFolder());
  EXPECT_EQ(ApplicationFileFolder(kName), UserFolder());
  EXPECT_EQ(ProvideApplicationFile(kName), UserFolder());
  EXPECT_FALSE(fs::exists(Beside()));
  fs::create_directories(UserFolder());
  EXPECT_TRUE(WriteQuoteNumber(UserFile(), "2"));
  EXPECT_EQ(test_support::ReadBytes(UserFile()), "[config]\nr=2\n");
}

// A first copy that fails (the sample not a regular file) leaves no file:
// the start's write of its next quotation makes none from nothing, and the
// next start, the sample fixed, copies it.
TEST_F(DataFileFolder, AFailedFirstCopyLeavesNoFileAndIsTriedAgain) {
  const std::string sample_content = "[config]\nr=1\n[data]\n1=One\n";
  const struct {
    const char* kind;
    std::function<void(const std::string&)> make;
  } broken[] = {
      {"a named pipe", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
      {"a folder", [](const std::string& at) { fs::create_directory(at); }},
  };
  for (const auto& sample : broken) {
    SCOPED_TRACE(sample.kind);
    Clean();
    fs::remove_all(UserFolder());
    fs::create_directories(InstalledDataFolder());
    sample.make(Sample());
    testing::internal::CaptureStderr();
    EXPECT_EQ(ProvideApplicationFile(kName), UserFolder());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_NE(told.find("tolven: the sample " + Sample() + " is not copied"), std::string::npos)
        << told;
    EXPECT_FALSE(WriteQuoteNumber(UserFile(), "2"));
    EXPECT_FALSE(fs::exists(UserFile()));

    fs::remove_all(Sample());
    test_support::WriteBytes(Sample(), sample_content);
    EXPECT_EQ(ProvideApplicationFile(kName), UserFolder());
    EXPECT_EQ(test_support::ReadBytes(UserFile()), sample_content);
    EXPECT_TRUE(WriteQuoteNumber(UserFile(), "2"));
    EXPECT_EQ(test_support::ReadBytes(UserFile()), "[config]\nr=2\n[data]\n1=One\n");
  }
}

// Runs `body` in a child process that sees an empty /proc, as in a chroot
// or a container; its exit status, or -1 where the system allows no such
// child (neither root nor user namespaces).
int WithoutProc(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::unshare(CLONE_NEWNS) != 0 && ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(100);
    // Private first, so that the mount below never reaches the system's.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("none", "/proc", "tmpfs", 0, nullptr) != 0)
      ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 100) return -1;
  return WEXITSTATUS(status);
}

// Without /proc the program still finds its folder (from the path it was
// started by), and the first copy of the sample is made under a temporary
// name, which it takes away.
TEST_F(DataFileFolder, WithoutProcTheFolderIsFoundAndTheSampleCopied) {
  const std::string content = "[config]\nr=1\n[data]\n1=One\n";
  fs::create_directories(InstalledDataFolder());
  test_support::WriteBytes(Sample(), content);
  const std::string module = GetModuleFileName();
  const int status = WithoutProc([&] {
    if (fs::exists("/proc/self/exe")) return 1;
    if (GetModuleFileName() != module) return 2;
    if (ProvideApplicationFile(kName) != UserFolder()) return 3;
    return 0;
  });
  if (status == -1) GTEST_SKIP() << "no mount namespace can be had here";
  EXPECT_EQ(status, 0);
  EXPECT_EQ(test_support::ReadBytes(UserFile()), content);
  EXPECT_EQ(std::distance(fs::directory_iterator(UserFolder()), fs::directory_iterator()), 1)
      << "a temporary file was left";
}

TEST(FileCopy, MakesANewFileOnlyAndSaysWhenItCannot) {
  test_support::TempFolder folder;
  test_support::WriteBytes(folder.File("from"), std::string(200'000, 'q'));
  test_support::WriteBytes(folder.File("taken"), "mine");
  EXPECT_TRUE(CopyToNewFile(folder.File("from"), folder.File("to")));
  EXPECT_EQ(test_support::ReadBytes(folder.File("to")), std::string(200'000, 'q'));
  EXPECT_TRUE(CopyToNewFile(folder.File("from"), folder.File("taken")));  // made by another
  EXPECT_EQ(test_support::ReadBytes(folder.File("taken")), "mine");
  // Each failure names what it could not do and to what.
  const struct {
    std::string from, to, error;
  } failures[] = {
      {folder.File("missing"), folder.File("to2"),
       "cannot read " + folder.File("missing") + ": No such file or directory"},
      {folder.path().string(), folder.File("to3"), folder.path().string() + " is not a file"},
      {folder.File("from"), folder.File("no/such/folder"),
       "cannot open the folder " + folder.File("no/such/") + ": No such file or directory"},
  };
  for (const auto& failure : failures) {
    const rtl::Result<> copied = CopyToNewFile(failure.from, failure.to);
    ASSERT_FALSE(copied) << failure.to;
    EXPECT_EQ(copied.error().text, failure.error);
  }
  EXPECT_EQ(folder.Listing(), "from taken to");
}

}  // namespace
}  // namespace win
