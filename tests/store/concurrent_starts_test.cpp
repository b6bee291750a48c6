#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "store/ini_editor.h"
#include "tests/support/temp_folder.h"

namespace {

// Several copies of the program update one data file at once. Each update is
// a read-modify-write of the whole file; without the lock, one copy's write
// would overwrite what another had just written.
TEST(ConcurrentStarts, NoUpdateIsLostAndNoQuotationIsHurt) {
  test_support::TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  std::string data = "[config]\r\nr=1\r\n[data]\r\n";
  for (int i = 1; i <= 25; ++i) data += std::to_string(i) + "=Quotation " + std::to_string(i) + "\r\n";
  test_support::WriteBytes(file, data);

  constexpr int kCopies = 8;
  constexpr int kUpdates = 60;
  std::vector<pid_t> copies;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      TIniEditor ini(nullptr);
      ini.SetFileName(file);
      ini.SetFileLocation(TFileLocation::PathInFileName);
      for (int u = 1; u <= kUpdates; ++u) ini.WriteInt("config", "copy" + std::to_string(c), u);
      ::_exit(0);
    }
    copies.push_back(pid);
  }
  for (pid_t pid : copies) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  TIniEditor ini(nullptr);
  ini.SetFileName(file);
  ini.SetFileLocation(TFileLocation::PathInFileName);
  for (int c = 0; c < kCopies; ++c)
    EXPECT_EQ(ini.ReadInt("config", "copy" + std::to_string(c), 0), kUpdates) << c;
  for (int i = 1; i <= 25; ++i)
    EXPECT_EQ(ini.ReadStr("data", std::to_string(i), ""), "Quotation " + std::to_string(i));
  const std::string after = test_support::ReadBytes(file);
  EXPECT_EQ(after.substr(after.find("[data]")), data.substr(data.find("[data]")));
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

}  // namespace
