#pragma once
// Reads one text pixel map (format in assets/README.md) into palette indexes.
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pixmap {

struct Size {
  int width;
  int height;
};

// What is wrong with a map, and on which line (1-based) of its file.
struct Fault {
  int line;
  std::string message;
};

// "WIDTHxHEIGHT", both above 0.
std::optional<Size> ParseSize(std::string_view text);

// The pixels row-major, top row first; a map of any other size is a Fault.
std::variant<std::vector<std::uint8_t>, Fault> ParsePixelMap(std::istream& text, Size expected);

}  // namespace pixmap
