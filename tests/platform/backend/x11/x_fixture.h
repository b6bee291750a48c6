#pragma once
// Tests on a private X server: one server per test program and fixture,
// a fresh backend and probe connection per test, so the windows of one test
// go with it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/backend/x11/x11_backend.h"
#include "tests/platform/backend/x11/x_probe.h"
#include "tests/platform/backend/x11/x_server.h"

namespace x11_test {

// The pixels of a picture of `size`, and where (x, y) is among them when
// rows are `stride` pixels long.
inline std::size_t PixelCount(backend::Size size) {
  return std::size_t(size.width) * std::size_t(size.height);
}
inline std::size_t PixelIndex(int stride, int x, int y) {
  return std::size_t(y) * std::size_t(stride) + std::size_t(x);
}

// Distinct colours all over the 24 bits, different for every call's `seed`.
inline std::vector<std::uint32_t> Pattern(backend::Size size, std::uint32_t seed) {
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      pixels.push_back((seed * 0x9E3779u + std::uint32_t(y * size.width + x) * 0x010305u) &
                       0xFFFFFFu);
  return pixels;
}

// picom as users run it, with its shadows on: it draws them round what a
// window shows of itself.
inline std::vector<std::string> PicomWithShadows() {
  return {"picom", "--config", "/dev/null", "--backend", "xrender", "--shadow",
          "--no-fading-openclose"};
}

template <bool kWindowManager, bool kCompositor = false>
class OnXServer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!XServer::Installed() || (kCompositor && !OnPath("picom"))) return;
    server_ = XServer::Start(
        {.window_manager = kWindowManager,
         .compositor = kCompositor ? PicomWithShadows() : std::vector<std::string>{}},
        start_error_);
  }
  static void TearDownTestSuite() { server_.reset(); }

  void SetUp() override {
    if (!XServer::Installed()) GTEST_SKIP() << "Xvfb is not on PATH";
    if (kCompositor && !OnPath("picom")) GTEST_SKIP() << "picom is not on PATH";
    ASSERT_TRUE(server_) << start_error_;
    rtl::Result<backend::x11::ReadableBackend> opened = backend::x11::OpenReadableX11Backend();
    ASSERT_TRUE(opened) << opened.error().text;
    backend_ = std::move(opened->backend);
    screen_ = opened->screen;
    probe_ = std::make_unique<XProbe>();
    ASSERT_TRUE(probe_->display());
  }

  void TearDown() override {
    backend_.reset();  // and its windows with its connection
    if (kWindowManager && server_) {
      EXPECT_TRUE(server_->AwaitWindowsReleased());
    }
  }

  // Handles the backend's events until one that `wanted` accepts, which it
  // returns; nothing after a few seconds without one.
  std::optional<backend::Event> AwaitEvent(
      const std::function<bool(const backend::Event&)>& wanted) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
      while (auto e = backend_->PollEvent()) {
        Repaint(*e);
        if (wanted(*e)) return e;
      }
      backend_->WaitForEvent(std::chrono::milliseconds(50));
    }
    return std::nullopt;
  }
  std::optional<backend::Event> AwaitEvent(backend::EventType type, backend::WindowId window) {
    return AwaitEvent([=](const backend::Event& e) { return e.type == type && e.window == window; });
  }
  // Handles the backend's events until `done` holds; false if it never does.
  bool AwaitState(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      while (auto e = backend_->PollEvent()) Repaint(*e);
      backend_->WaitForEvent(std::chrono::milliseconds(20));
    }
    return true;
  }

  // Creates and shows a window and waits until it has the focus (Popups: until
  // it is exposed).
  backend::WindowId Shown(const backend::WindowOptions& options) {
    const backend::WindowId w = backend_->CreateWindow(options);
    backend_->ShowWindow(w, true);
    const bool focusable = options.kind != backend::WindowKind::Popup;
    EXPECT_TRUE(AwaitEvent(focusable ? backend::EventType::FocusGained : backend::EventType::Paint, w))
        << "window " << w << " was not " << (focusable ? "focused" : "exposed");
    return w;
  }

  // Presents `pixels`, size.width a row (with opacity in the top byte where
  // `alpha`), as the client of `w`, again whenever the window asks to be
  // painted, as the program does.
  void Draw(backend::WindowId w, backend::Size size, std::vector<std::uint32_t> pixels,
            bool alpha = false) {
    pictures_[w] = {size, std::move(pixels), alpha};
    Present(w);
  }
  void Fill(backend::WindowId w, backend::Size size, std::uint32_t colour) {
    Draw(w, size, std::vector<std::uint32_t>(PixelCount(size), colour));
  }
  void Repaint(const backend::Event& e) {
    if (e.type == backend::EventType::Paint && pictures_.count(e.window)) Present(e.window);
  }
  void Present(backend::WindowId w) {
    const Picture& picture = pictures_.at(w);
    backend_->Present(w, {picture.pixels.data(), picture.size.width, picture.size.height,
                          picture.size.width, picture.alpha});
  }

  // A round trip on the backend's connection: once it returns, the server
  // has carried out everything the backend asked before.
  void Sync() { screen_->Sync(); }

  // What the screen shows, read past the backend's seam.
  rtl::Result<> ReadScreen(backend::Rect area, std::uint32_t* out) {
    return screen_->ReadScreen(area, out);
  }
  std::uint32_t ScreenPixel(backend::Point at) {
    std::uint32_t pixel = 0xDEADBEEF;
    EXPECT_TRUE(ReadScreen(backend::RectAt(at, {1, 1}), &pixel));
    return pixel;
  }

  static inline std::unique_ptr<XServer> server_;
  static inline std::string start_error_;
  std::unique_ptr<backend::Backend> backend_;
  backend::x11::ScreenReader* screen_ = nullptr;  // the backend's
  std::unique_ptr<XProbe> probe_;
  struct Picture {
    backend::Size size;
    std::vector<std::uint32_t> pixels;
    bool alpha = false;
  };
  std::map<backend::WindowId, Picture> pictures_;
};

}  // namespace x11_test
