// Build-time tool: compiles text pixel maps into a C++ source.
//   pixmap_compiler OUTPUT.cpp NAME WIDTHxHEIGHT MAP.txt [NAME WIDTHxHEIGHT MAP.txt]...
// Faults are reported as "MAP.txt:LINE: error: ..." so the build names them;
// OUTPUT.cpp is written only when every map is sound.
#include <fstream>
#include <iostream>
#include <optional>
#include <string_view>
#include <vector>

#include "assets/tools/picture_source_writer.h"
#include "assets/tools/pixmap_parser.h"

namespace {

// The name is written into the generated source, so keep it to [a-z0-9_].
bool IsPlainName(std::string_view name) {
  if (name.empty()) return false;
  for (const char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

std::optional<pixmap::NamedPicture> CompileMap(std::string_view name, pixmap::Size size,
                                               const char* path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << path << ": error: cannot open the pixel map\n";
    return std::nullopt;
  }
  auto parsed = pixmap::ParsePixelMap(file, size);
  if (const auto* fault = std::get_if<pixmap::Fault>(&parsed)) {
    std::cerr << path << ':' << fault->line << ": error: " << fault->message << '\n';
    return std::nullopt;
  }
  return pixmap::NamedPicture{std::string(name), size,
                              std::move(std::get<std::vector<std::uint8_t>>(parsed))};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5 || (argc - 2) % 3 != 0) {
    std::cerr << "usage: pixmap_compiler OUTPUT.cpp NAME WIDTHxHEIGHT MAP.txt...\n";
    return 2;
  }
  std::vector<pixmap::NamedPicture> pictures;
  bool sound = true;
  for (int i = 2; i < argc; i += 3) {
    const std::string_view name = argv[i];
    const auto size = pixmap::ParseSize(argv[i + 1]);
    if (!IsPlainName(name) || !size) {
      std::cerr << "pixmap_compiler: error: bad picture name or size: " << name << ' '
                << argv[i + 1] << '\n';
      sound = false;
      continue;
    }
    // Keep going after a fault so one build reports every broken map.
    if (auto picture = CompileMap(name, *size, argv[i + 2]))
      pictures.push_back(std::move(*picture));
    else
      sound = false;
  }
  if (!sound) return 1;

  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  pixmap::WritePictureSource(out, pictures);
  out.close();
  if (!out) {
    std::cerr << argv[1] << ": error: cannot write the picture source\n";
    return 1;
  }
  return 0;
}
