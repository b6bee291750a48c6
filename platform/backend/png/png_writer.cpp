/*
 * Repacks 32-bit pixels into the byte order libpng expects and has it write them to a file in one
 * call.
 */
#include "platform/backend/png/png_writer.h"

#include <png.h>

#include <string>
#include <vector>

namespace backend::png {

rtl::Result<> SavePng(const std::filesystem::path& path, std::span<const std::uint32_t> pixels,
                      int width, int height, Alpha alpha) {
  // The signs are tested first, since a negative size would become huge as size_t; the product is
  // taken in size_t so it cannot overflow int.
  if (width <= 0 || height <= 0 || pixels.size() != std::size_t(width) * std::size_t(height))
    return rtl::Error{path.string() + ": no picture of " + std::to_string(width) + " x " +
                      std::to_string(height) + " pixels in " + std::to_string(pixels.size())};
  const bool with_alpha = alpha == Alpha::kStraight;
  std::vector<png_byte> rgb;
  rgb.reserve(pixels.size() * (with_alpha ? 4 : 3));
  for (std::uint32_t pixel : pixels) {
    // Each cast keeps the low 8 bits: 0x80FF4020 gives FF, 40, 20, then 80 with alpha.
    rgb.push_back(png_byte(pixel >> 16));
    rgb.push_back(png_byte(pixel >> 8));
    rgb.push_back(png_byte(pixel));
    if (with_alpha) rgb.push_back(png_byte(pixel >> 24));
  }
  // libpng's simplified API reports errors through the image, with no
  // longjmp across our frames.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = with_alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  // The second 0 is the row stride: rows are tightly packed.
  const bool written = png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  png_image_free(&image);
  // The message is an array inside image, so it outlives the free.
  if (!written) return rtl::Error{path.string() + ": " + image.message};
  return {};
}

}  // namespace backend::png
