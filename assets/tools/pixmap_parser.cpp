/*
 * Parses picture sizes and text pixel maps, one character to a pixel. ParsePixelMap appends each
 * row's indexes to one vector and returns either that or a Fault for the first thing wrong, so a
 * caller never gets a partial picture. The small helpers turn characters into indexes and word the
 * messages.
 */
#include "assets/tools/pixmap_parser.h"

#include <charconv>
#include <optional>
#include <string_view>

namespace pixmap {
namespace {

// 'c' gives 12; capital letters are refused.
std::optional<std::uint8_t> PaletteIndex(char c) {
  if (c >= '0' && c <= '9') return static_cast<std::uint8_t>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<std::uint8_t>(c - 'a' + 10);
  return std::nullopt;
}

std::string Describe(char c) {
  // Plain char may be negative, which would index outside kHex below. A tab comes out as "byte
  // 0x09".
  const auto byte = static_cast<unsigned char>(c);
  if (byte > ' ' && byte < 0x7F) return std::string{'\'', c, '\''};
  static constexpr char kHex[] = "0123456789abcdef";
  return std::string{"byte 0x"} + kHex[byte >> 4] + kHex[byte & 0xF];
}

std::string SizeText(Size size) {
  return std::to_string(size.width) + " x " + std::to_string(size.height);
}

std::optional<int> ParseNumber(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text, so "12a" fails, as do an empty text, zero and a value
  // too large for int.
  if (error != std::errc{} || end != text.data() + text.size() || value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Size> ParseSize(std::string_view text) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const auto width = ParseNumber(text.substr(0, x));
  // A second 'x' falls into the height and fails there, as in "32x32x4".
  const auto height = ParseNumber(text.substr(x + 1));
  if (!width || !height) return std::nullopt;
  return Size{*width, *height};
}

std::variant<std::vector<std::uint8_t>, Fault> ParsePixelMap(std::istream& text, Size expected) {
  std::vector<std::uint8_t> pixels;
  int rows = 0;
  int line_number = 0;
  std::string line;
  while (std::getline(text, line)) {
    ++line_number;
    // Maps saved by a Windows editor end their lines in CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Skipped lines have been counted already, so a fault names the line an editor shows.
    if (line.empty() || line.front() == '#') continue;

    // Tested only when another row turns up, so blank lines and comments may follow the last one.
    if (rows == expected.height)
      return Fault{line_number, "more than " + std::to_string(expected.height) +
                                    " rows; the picture must be " + SizeText(expected)};
    // Characters are checked before the width, so a stray trailing space is reported as itself and
    // not as a row too wide.
    for (std::size_t column = 0; column < line.size(); ++column) {
      const auto index = PaletteIndex(line[column]);
      if (!index)
        return Fault{line_number, Describe(line[column]) + " in column " + std::to_string(column + 1) +
                                      " is not a palette index (0-9, a-f)"};
      pixels.push_back(*index);
    }
    const auto width = static_cast<int>(line.size());
    if (width != expected.width)
      return Fault{line_number, "row is " + std::to_string(width) + " pixels wide, " +
                                    (rows == 0 ? "but the picture must be " + SizeText(expected)
                                               : "unlike the " + std::to_string(expected.width) +
                                                     "-pixel rows above")};
    ++rows;
  }
  if (rows < expected.height)
    return Fault{line_number == 0 ? 1 : line_number,
                 "ends after " + std::to_string(rows) + " of " + std::to_string(expected.height) +
                     " rows; the picture must be " + SizeText(expected)};
  return pixels;
}

}  // namespace pixmap
