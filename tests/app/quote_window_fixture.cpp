/*
 * Runs the whole program on a headless screen for one test at a time. The data file lies beside
 * the running executable and is deleted before and after each test, so a test starts with no file
 * unless it writes one. Run schedules an optional callback, blocks until the program ends and
 * leaves the elapsed screen time in ended_at. The pixel and window helpers read the live screen,
 * so they belong inside that callback.
 */
#include "tests/app/quote_window_fixture.h"

#include <filesystem>

#include "app/program.h"
#include "platform/win/directories.h"
#include "tests/support/temp_folder.h"

namespace app_test {

std::string QuoteWindowTest::DataFile() {
  return (std::filesystem::path(win::GetModuleFileName()).parent_path() / "tolvenar.dat").string();
}

void QuoteWindowTest::SetUp() { std::filesystem::remove(DataFile()); }
void QuoteWindowTest::TearDown() { std::filesystem::remove(DataFile()); }

void QuoteWindowTest::WriteData(const std::string& content) {
  test_support::WriteBytes(DataFile(), content);
}

std::string QuoteWindowTest::ReadData() const { return test_support::ReadBytes(DataFile()); }

bool QuoteWindowTest::DataExists() const { return std::filesystem::exists(DataFile()); }

// The callback is queued first, because RunTolvenar returns when the program has ended. Times
// count from this run's own start: with the clock at 5000 and `at` 1200, it fires at 6200 and
// closing there gives ended_at 1200.
void QuoteWindowTest::Run(const std::function<void()>& during, std::chrono::milliseconds at) {
  const std::chrono::milliseconds start = screen.Now();
  if (during) screen.At(start + at, during);
  EXPECT_EQ(RunTolvenar(screen), 0);
  ended_at = screen.Now() - start;
}

// A missing window is a non-fatal failure, so the caller goes on with id 0.
backend::WindowId QuoteWindowTest::QuoteWindowId() const {
  for (backend::WindowId id : screen.Windows())
    if (screen.Kind(id) == backend::WindowKind::Borderless) return id;
  ADD_FAILURE() << "no quote window";
  return 0;
}

// Pixels lie row by row: in a 410-pixel-wide window, (7, 7) is index 7 * 410 + 7 = 2877. The point
// must lie inside the window.
std::uint32_t QuoteWindowTest::PixelAt(int x, int y) const {
  const backend::WindowId id = QuoteWindowId();
  return screen.Pixels(id)[std::size_t(y) * screen.Bounds(id).Width() + x];
}

}  // namespace app_test
