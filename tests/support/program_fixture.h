#pragma once
// Runs the whole program on a headless screen. The data file lies beside
// the test executable, where the program looks for it, so the tests that
// use it take turns (CTest's RESOURCE_LOCK).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/scaled_backend.h"

namespace app_test {

// Which of the 23 face pictures a window shows at (left, top), 0 if none.
int FaceAt(const std::function<std::uint32_t(int, int)>& pixel, int left, int top);

// A screen of a device scale, 2 unless told: headless, 1024 x 768 logical
// pixels of it, seen through the scale.
struct DenseScreen {
  explicit DenseScreen(backend::ScaleFactor scale = 2)
      : device({scale.ToDevice(1024), scale.ToDevice(768)}), display(device, scale) {}
  backend::HeadlessBackend device;
  backend::ScaledBackend display;
};

class QuoteWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The data file; absent unless written.
  static std::string DataFile();
  void WriteData(const std::string& content);
  std::string ReadData() const;

  // Starts the program; `during` runs at `at` into the run, with the quote
  // window up. Returns when the program has ended, `ended_at` into the run.
  void Run(const std::function<void()>& during = {},
           std::chrono::milliseconds at = std::chrono::milliseconds{100});
  // The same on `display`, which shows on the headless `device` (a scaled
  // view of it, say).
  void RunOn(backend::Backend& display, backend::HeadlessBackend& device,
             const std::function<void()>& during = {},
             std::chrono::milliseconds at = std::chrono::milliseconds{100});

  // The quote window and the configuration dialog as the screen shows them.
  backend::WindowId QuoteWindowId() const;
  backend::WindowId DialogId() const;
  std::uint32_t PixelAt(int x, int y) const;         // of the quote window
  std::uint32_t DialogPixelAt(int x, int y) const;
  // A click at a point of the dialog's client area.
  void ClickDialog(int x, int y);

  backend::HeadlessBackend screen{{1024, 768}};
  bool open_configuration = false;  // as the command line's --config asks
  std::chrono::milliseconds ended_at{-1};
};

}  // namespace app_test
