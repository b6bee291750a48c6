// Build-time tool: renders a text pixel map as square PNG icons, enlarged or
// shrunk by nearest neighbour, so that each size keeps the map's hard pixels.
//   icon_renderer MAP.txt WIDTHxHEIGHT SIZE OUTPUT.png [SIZE OUTPUT.png]...
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "assets/pictures.h"
#include "assets/tools/pixmap_parser.h"
#include "platform/backend/png/png_writer.h"

namespace {

// Pixel (x, y) of the icon takes the map's pixel whose area holds the icon
// pixel's top-left corner.
std::vector<std::uint32_t> Scaled(const std::vector<std::uint8_t>& map, pixmap::Size from,
                                  int size) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(std::size_t(size) * std::size_t(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      pixels.push_back(assets::kPalette[map[std::size_t(y * from.height / size) * std::size_t(from.width) +
                                            std::size_t(x * from.width / size)]]);
  return pixels;
}

}  // namespace

int main(int argc, char** argv) {
  const auto from = argc >= 5 && argc % 2 == 1 ? pixmap::ParseSize(argv[2]) : std::nullopt;
  if (!from) {
    std::cerr << "usage: icon_renderer MAP.txt WIDTHxHEIGHT SIZE OUTPUT.png...\n";
    return 2;
  }
  std::ifstream file(argv[1], std::ios::binary);
  auto parsed = pixmap::ParsePixelMap(file, *from);
  if (const auto* fault = std::get_if<pixmap::Fault>(&parsed)) {
    std::cerr << argv[1] << ':' << fault->line << ": error: " << fault->message << '\n';
    return 1;
  }
  const auto& map = std::get<std::vector<std::uint8_t>>(parsed);
  for (int i = 3; i < argc; i += 2) {
    const std::string_view text = argv[i];
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size <= 0) {
      std::cerr << "icon_renderer: error: bad size " << text << '\n';
      return 2;
    }
    const rtl::Result<> saved =
        backend::png::SavePng(argv[i + 1], Scaled(map, *from, size), size, size);
    if (!saved) {
      std::cerr << "icon_renderer: error: cannot write the icon: " << saved.error().text << '\n';
      return 1;
    }
  }
  return 0;
}
