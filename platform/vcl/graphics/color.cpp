#include "platform/vcl/graphics/color.h"

#include <array>

namespace vcl {
namespace {

// The Windows 3.1 default scheme, in COLOR_ index order, as 0x00RRGGBB.
// Colours 3.1 did not have yet (3-D dark shadow and light, hints) take the
// values that came with them later.
constexpr std::array<std::uint32_t, 25> kSystemPixels = {
    0xC0C0C0,  // scroll bar
    0xC0C0C0,  // desktop
    0x000080,  // active caption
    0xFFFFFF,  // inactive caption
    0xFFFFFF,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC0C0C0,  // active border
    0xC0C0C0,  // inactive border
    0xFFFFFF,  // application workspace
    0x000080,  // highlight
    0xFFFFFF,  // highlighted text
    0xC0C0C0,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0x000000,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x000000,  // 3-D dark shadow
    0xC0C0C0,  // 3-D light
    0x000000,  // hint text
    0xFFFFE1,  // hint background
};

}  // namespace

std::uint32_t ColorToPixel(TColor color) {
  const auto value = std::uint32_t(color);
  if (value & 0x80000000u) {
    const std::uint32_t index = value & 0xFF;
    return index < kSystemPixels.size() ? kSystemPixels[index] : 0;
  }
  return ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

TColor PixelToColor(std::uint32_t pixel) {
  return RGB(std::uint8_t(pixel >> 16), std::uint8_t(pixel >> 8), std::uint8_t(pixel));
}

}  // namespace vcl
