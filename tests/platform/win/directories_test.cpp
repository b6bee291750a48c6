#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "platform/win/directories.h"
#include "platform/win/file_copy.h"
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
    fs::remove(Sample());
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
