#pragma once
// Snapshots of what the program draws, for tests and the headless backend.
#include <cstdint>
#include <filesystem>
#include <span>

#include "platform/rtl/result.h"

namespace backend::png {

enum class Alpha { kNone, kStraight };

// Writes width x height pixels of 0x00RRGGBB, row by row, as an 8-bit RGB
// PNG; with Alpha::kStraight pixels of 0xAARRGGBB (not premultiplied) as an
// RGBA one. Fails, saying why, when the sizes do not match the pixels or the
// file cannot be written.
rtl::Result<> SavePng(const std::filesystem::path& path, std::span<const std::uint32_t> pixels,
                      int width, int height, Alpha alpha = Alpha::kNone);

}  // namespace backend::png
