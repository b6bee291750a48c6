/*
 * Checks the pictures HeadlessBackend saves of a window and of the whole screen. Pixels go in
 * through Present, out to a file through SaveWindowPng or SaveScreenPng, and back through ReadPng,
 * which uses libpng directly so that the files are judged by another reader. Failures come back as
 * a Result whose text starts with the path.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "tests/support/temp_folder.h"

namespace backend {
namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;  // 0x00RRGGBB
};

// Reads a PNG back with libpng, whatever format it was written in.
std::optional<Picture> ReadPng(const std::string& path) {
  png_image image{};
  // libpng requires the version to be set before the read begins, with the rest of the structure
  // zeroed.
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  // The format must be chosen before the buffer is sized, because PNG_IMAGE_SIZE works from it:
  // three bytes a pixel here, with no padding between rows.
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Picture picture{int(image.width), int(image.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    picture.pixels.push_back(std::uint32_t(rgb[i]) << 16 | std::uint32_t(rgb[i + 1]) << 8 |
                             rgb[i + 2]);
  return picture;
}

TEST(HeadlessSnapshot, WindowAndScreenPicturesReadBackPixelForPixel) {
  test_support::TempFolder folder;
  HeadlessBackend b({5, 4});
  const WindowId w = b.CreateWindow({.bounds = {1, 1, 4, 3}});
  // Six different colours, so that swapped channels, rows or columns would show.
  const std::vector<std::uint32_t> pixels = {0xFF0000, 0x00FF00, 0x0000FF,
                                             0x123456, 0xFEDCBA, 0x000001};
  // Presented while still hidden: the window keeps its pixels, and showing it does not clear them.
  b.Present(w, {pixels.data(), 3, 2, 3});
  b.ShowWindow(w, true);

  ASSERT_TRUE(b.SaveWindowPng(w, folder.File("window.png")));
  const auto window = ReadPng(folder.File("window.png"));
  ASSERT_TRUE(window);
  EXPECT_EQ(window->width, 3);
  EXPECT_EQ(window->height, 2);
  EXPECT_EQ(window->pixels, pixels);

  ASSERT_TRUE(b.SaveScreenPng(folder.File("screen.png")));
  const auto screen = ReadPng(folder.File("screen.png"));
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->width, 5);
  EXPECT_EQ(screen->height, 4);
  EXPECT_EQ(screen->pixels, b.ScreenPixels());
  // The window starts at (1, 1), so screen pixel (3, 1) is its pixel (2, 0), the blue third one.
  EXPECT_EQ(screen->pixels[1 * 5 + 3], 0x0000FFu);
}

TEST(HeadlessSnapshot, AnUnwritablePlaceIsReportedNotThrown) {
  test_support::TempFolder folder;
  HeadlessBackend b({5, 4});
  // The temporary folder exists but the one inside it does not, and saving does not create it.
  const rtl::Result<> no_folder = b.SaveScreenPng(folder.File("no-such-folder/screen.png"));
  ASSERT_FALSE(no_folder);
  EXPECT_TRUE(no_folder.error().text.starts_with(folder.File("no-such-folder/screen.png") + ": "))
      << no_folder.error().text;
  // A window without area can be created, but there is no picture to write, and the message gives
  // the size.
  const WindowId empty = b.CreateWindow({.bounds = {0, 0, 0, 0}});
  const rtl::Result<> nothing = b.SaveWindowPng(empty, folder.File("empty.png"));
  ASSERT_FALSE(nothing);
  EXPECT_EQ(nothing.error().text, folder.File("empty.png") + ": no picture of 0 x 0 pixels in 0");
}

}  // namespace
}  // namespace backend
