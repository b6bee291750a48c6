#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "app/program.h"
#include "app/quote_window.h"
#include "tests/support/program_fixture.h"

namespace app_test {
namespace {

// Copies of the program started at the same moment each read "r", show that
// quotation and store the next: as one step each, so every copy shows a
// different quotation and "r" advances once per start.
TEST_F(QuoteWindowTest, StartsAtOnceShowConsecutiveQuotations) {
  constexpr int kCopies = 20;
  std::string data = "[config]\nr=1\nc=40\n[data]\n";
  for (int i = 1; i <= 40; ++i) data += std::to_string(i) + "=Quotation " + std::to_string(i) + "\n";
  WriteData(data);

  int go[2], shown[2];
  ASSERT_EQ(::pipe(go), 0);
  ASSERT_EQ(::pipe(shown), 0);
  std::vector<pid_t> copies;
  for (int c = 0; c < kCopies; ++c) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      char ignored;
      (void)!::read(go[0], &ignored, 1);  // returns when the test lets all start
      backend::HeadlessBackend own_screen{{1024, 768}};
      std::string caption;
      own_screen.At(own_screen.Now() + std::chrono::milliseconds{100},
                    [&] { caption = Form1->Quote->Caption(); });
      RunTolvenar(own_screen);
      std::erase(caption, '\r');
      caption += '\n';
      (void)!::write(shown[1], caption.data(), caption.size());
      ::_exit(0);
    }
    copies.push_back(pid);
  }
  ::close(go[0]);
  ::close(shown[1]);
  ::close(go[1]);  // go
  std::string lines;
  char buffer[4096];
  for (ssize_t n; (n = ::read(shown[0], buffer, sizeof buffer)) > 0;) lines.append(buffer, std::size_t(n));
  ::close(shown[0]);
  for (const pid_t pid : copies) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

  std::multiset<std::string> captions;
  for (std::size_t at = 0, end; (end = lines.find('\n', at)) != std::string::npos; at = end + 1)
    captions.insert(lines.substr(at, end - at));
  std::multiset<std::string> expected;
  for (int i = 1; i <= kCopies; ++i) expected.insert("Quotation " + std::to_string(i));
  EXPECT_EQ(captions, expected);
  EXPECT_EQ(ReadData(), "[config]\nr=" + std::to_string(kCopies + 1) + data.substr(12));
}

}  // namespace
}  // namespace app_test
