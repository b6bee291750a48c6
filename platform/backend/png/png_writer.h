#pragma once
// Snapshots of what the program draws, for tests and the headless backend.
#include <cstdint>
#include <filesystem>
#include <span>

namespace backend::png {

// Writes width x height pixels of 0x00RRGGBB, row by row, as an 8-bit RGB
// PNG. False when the sizes do not match the pixels or the file cannot be written.
bool SavePng(const std::filesystem::path& path, std::span<const std::uint32_t> pixels,
             int width, int height);

}  // namespace backend::png
