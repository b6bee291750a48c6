#pragma once
// Writes compiled pictures as a C++ source that defines assets::AllPictures().
#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "assets/tools/pixmap_parser.h"

namespace pixmap {

struct NamedPicture {
  std::string name;
  Size size;
  std::vector<std::uint8_t> pixels;
};

void WritePictureSource(std::ostream& out, std::span<const NamedPicture> pictures);

}  // namespace pixmap
