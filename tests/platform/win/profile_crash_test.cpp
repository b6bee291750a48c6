#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>

#include "platform/win/profile.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;

std::string DataFile(int r) {
  std::string text = "[config]\nr=" + std::to_string(r) + "\nc=10000\n[data]\n";
  for (int i = 1; i <= 10000; ++i)
    text += std::to_string(i) + "=Quotation " + std::to_string(i) + " of the crash test, kept whole.\n";
  return text;
}

// A copy of the program killed at any moment while it rewrites the file must
// leave the old content or the new one, never a mixture or a truncated file.
TEST(ProfileCrash, KilledWriterLeavesTheOldOrTheNewFileWhole) {
  TempFolder dir;
  const std::string file = dir.File("tolvenar.dat");
  const std::string one = DataFile(1);
  const std::string two = DataFile(2);
  test_support::WriteBytes(file, one);

  std::mt19937 random(12345);
  int changed = 0;
  std::string last = one;
  for (int round = 0; round < 40; ++round) {
    const pid_t writer = ::fork();
    if (writer == 0) {
      for (int i = 0;; ++i)
        win::WritePrivateProfileString("config", "r", i % 2 ? "1" : "2", file.c_str());
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 30000));
    ::kill(writer, SIGKILL);
    ::waitpid(writer, nullptr, 0);

    const std::string now = ReadBytes(file);
    ASSERT_TRUE(now == one || now == two) << "round " << round << ": " << now.size() << " bytes";
    changed += now != last;
    last = now;
  }
  EXPECT_GT(changed, 0) << "the writer never got a write done; the test proved nothing";

  // A temporary file has a name only between two system calls, and the lock
  // file exists while a write runs; a writer killed then leaves them, and the
  // next update clears them.
  ASSERT_TRUE(win::WritePrivateProfileString("config", "c", "9999", file.c_str()));
  EXPECT_EQ(dir.Listing(), "tolvenar.dat");
}

}  // namespace
