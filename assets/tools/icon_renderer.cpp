// Build-time tool: renders a text pixel map as square icons for the desktop's
// icon theme. The map's background colour (mid-grey, index 8) is left
// transparent. A PNG is the map enlarged by a whole factor, so each size
// keeps the map's hard pixels; an SVG draws the map's pixels as squares.
//   icon_renderer MAP.txt WIDTHxHEIGHT SIZE OUTPUT.png|OUTPUT.svg [SIZE OUTPUT]...
#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "assets/pictures.h"
#include "assets/tools/pixmap_parser.h"
#include "platform/backend/png/png_writer.h"

namespace {

constexpr std::uint8_t kBackground = 8;

std::uint32_t Opaque(std::uint8_t index) { return 0xFF000000u | assets::kPalette[index]; }

// `size` a whole multiple of the map's width: each map pixel a square of pixels.
std::vector<std::uint32_t> Enlarged(const std::vector<std::uint8_t>& map, pixmap::Size from,
                                    int size) {
  std::vector<std::uint32_t> pixels;
  pixels.reserve(std::size_t(size) * std::size_t(size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::uint8_t index = map[std::size_t(y * from.height / size) * std::size_t(from.width) +
                                     std::size_t(x * from.width / size)];
      pixels.push_back(index == kBackground ? 0u : Opaque(index));
    }
  return pixels;
}

// One rectangle for each run of a colour along a row.
std::string Drawing(const std::vector<std::uint8_t>& map, pixmap::Size from, int size) {
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) +
                    "\" height=\"" + std::to_string(size) + "\" viewBox=\"0 0 " +
                    std::to_string(from.width) + " " + std::to_string(from.height) +
                    "\" shape-rendering=\"crispEdges\">\n";
  for (int y = 0; y < from.height; ++y)
    for (int x = 0; x < from.width;) {
      const std::uint8_t index = map[std::size_t(y * from.width + x)];
      int end = x + 1;
      while (end < from.width && map[std::size_t(y * from.width + end)] == index) ++end;
      if (index != kBackground) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "#%06x", unsigned(assets::kPalette[index] & 0xFFFFFFu));
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(end - x) + "\" height=\"1\" fill=\"" + colour + "\"/>\n";
      }
      x = end;
    }
  return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  const auto from = argc >= 5 && argc % 2 == 1 ? pixmap::ParseSize(argv[2]) : std::nullopt;
  if (!from || from->width != from->height) {
    std::cerr << "usage: icon_renderer MAP.txt SIZExSIZE SIZE OUTPUT.png|OUTPUT.svg...\n";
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
    const std::string_view output = argv[i + 1];
    const bool svg = output.ends_with(".svg");
    int size = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
    if (error != std::errc{} || end != text.data() + text.size() || size <= 0 ||
        (!svg && size % from->width != 0)) {
      std::cerr << "icon_renderer: error: bad size " << text << " (a PNG's is a multiple of "
                << from->width << ")\n";
      return 2;
    }
    if (svg) {
      std::ofstream(std::string(output), std::ios::binary) << Drawing(map, *from, size);
      continue;
    }
    const rtl::Result<> saved = backend::png::SavePng(
        argv[i + 1], Enlarged(map, *from, size), size, size, backend::png::Alpha::kStraight);
    if (!saved) {
      std::cerr << "icon_renderer: error: cannot write the icon: " << saved.error().text << '\n';
      return 1;
    }
  }
  return 0;
}
