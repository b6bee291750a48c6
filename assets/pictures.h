#pragma once
// The program's pictures, compiled in from the text pixel maps in assets/.
#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace assets {

// One palette index (0..15) per pixel, row-major, top row first.
struct IndexedPicture {
  std::string_view name;
  int width;
  int height;
  const std::uint8_t* pixels;
};

// The 16 colours every picture is drawn in, as 0x00RRGGBB.
inline constexpr std::array<std::uint32_t, 16> kPalette = {
    0x000000, 0xBF0000, 0x00BF00, 0xBFBF00, 0x0000BF, 0xBF00BF, 0x00BFBF, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

std::span<const IndexedPicture> AllPictures();
const IndexedPicture* FindPicture(std::string_view name);  // nullptr if none

}  // namespace assets
