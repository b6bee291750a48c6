/*
 * Runs the whole program on a headless screen and lets a test inspect and click its windows
 * meanwhile. A test may write the data file, then passes Run a callback, which the device's clock
 * fires inside the run; there the helpers find windows by kind and read their pixels.
 */
#include "tests/support/program_fixture.h"

#include <filesystem>

#include <cstdio>

#include "app/program.h"
#include "assets/pictures.h"
#include "platform/win/directories.h"
#include "tests/support/temp_folder.h"

namespace app_test {

std::string QuoteWindowTest::DataFile() {
  return (std::filesystem::path(win::GetModuleFileName()).parent_path() / "tolvenar.dat").string();
}

// Cleared before the test as well, since an aborted run may have left the file behind. Removing a
// file that is absent is no error.
void QuoteWindowTest::SetUp() { std::filesystem::remove(DataFile()); }
void QuoteWindowTest::TearDown() { std::filesystem::remove(DataFile()); }

void QuoteWindowTest::WriteData(const std::string& content) {
  test_support::WriteBytes(DataFile(), content);
}

std::string QuoteWindowTest::ReadData() const { return test_support::ReadBytes(DataFile()); }


void QuoteWindowTest::Run(const std::function<void()>& during, std::chrono::milliseconds at) {
  RunOn(screen, screen, during, at);
}

// The callback must be queued first, because RunTolvenar returns only after the program has ended.
// Times are relative to the device's clock at the start. The window and pixel helpers look at the
// member screen, whatever device is passed.
void QuoteWindowTest::RunOn(backend::Backend& display, backend::HeadlessBackend& device,
                            const std::function<void()>& during, std::chrono::milliseconds at) {
  const std::chrono::milliseconds start = device.Now();
  if (during) device.At(start + at, during);
  EXPECT_EQ(RunTolvenar(display, {.open_configuration = open_configuration}), 0);
  ended_at = device.Now() - start;
}

namespace {

backend::WindowId WindowOfKind(const backend::HeadlessBackend& screen, backend::WindowKind kind) {
  for (backend::WindowId id : screen.Windows())
    if (screen.Kind(id) == kind) return id;
  return 0;
}

std::uint32_t Pixel(const backend::HeadlessBackend& screen, backend::WindowId id, int x, int y) {
  if (id == 0) return 0xFF000000;  // no such window: no colour at all
  const auto width = std::size_t(screen.Bounds(id).Width());
  // Pixels lie row by row: in a window 100 wide, (3, 2) is at index 203. The point must lie inside
  // the window.
  return screen.Pixels(id)[std::size_t(y) * width + std::size_t(x)];
}

}  // namespace

backend::WindowId QuoteWindowTest::QuoteWindowId() const {
  const backend::WindowId id = WindowOfKind(screen, backend::WindowKind::Borderless);
  if (id == 0) ADD_FAILURE() << "no quote window";
  return id;
}

backend::WindowId QuoteWindowTest::DialogId() const {
  return WindowOfKind(screen, backend::WindowKind::Dialog);
}

std::uint32_t QuoteWindowTest::PixelAt(int x, int y) const {
  return Pixel(screen, QuoteWindowId(), x, y);
}

std::uint32_t QuoteWindowTest::DialogPixelAt(int x, int y) const {
  return Pixel(screen, DialogId(), x, y);
}

// Compares 32 x 32 pixels with each picture, turning its indices into colours through the palette.
// The first difference ends both loops, a picture that is not found cannot match, and the lowest
// matching number wins.
int FaceAt(const std::function<std::uint32_t(int, int)>& pixel, int left,
                            int top) {
  for (int n = 1; n <= 23; ++n) {
    char name[8];
    std::snprintf(name, sizeof name, "face%02d", n);
    const assets::IndexedPicture* picture = assets::FindPicture(name);
    bool same = picture != nullptr;
    for (int y = 0; y < 32 && same; ++y)
      for (int x = 0; x < 32 && same; ++x) {
        const std::size_t at = std::size_t(y) * 32 + std::size_t(x);
        same = pixel(left + x, top + y) == assets::kPalette[picture->pixels[at]];
      }
    if (same) return n;
  }
  return 0;
}

void QuoteWindowTest::ClickDialog(int x, int y) {
  // Clicks are given in screen coordinates: with the dialog at (200, 150), point (10, 5) becomes
  // (210, 155).
  const backend::Rect bounds = screen.Bounds(DialogId());
  screen.Click({bounds.left + x, bounds.top + y});
}

}  // namespace app_test
