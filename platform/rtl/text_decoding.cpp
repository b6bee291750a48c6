#include "platform/rtl/text_decoding.h"

#include <array>

#include "platform/rtl/utf8.h"

namespace rtl {
namespace {

// Bytes 0x80..0x9F of Windows-1252; the five it leaves undefined keep their
// own value, as Windows maps them. Every other byte is its Latin-1 code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

std::u32string FromWindows1252(std::string_view bytes) {
  std::u32string codes;
  codes.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    codes.push_back(value >= 0x80 && value <= 0x9F ? kHighControls[value - 0x80] : value);
  }
  return codes;
}

// Only called on text that IsValidUtf8 accepted.
std::u32string FromUtf8(std::string_view bytes) {
  std::u32string codes;
  codes.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
    codes.push_back(code);
    i += length;
  }
  return codes;
}

}  // namespace

std::u32string DecodeText(std::string_view bytes) {
  return IsValidUtf8(bytes) ? FromUtf8(bytes) : FromWindows1252(bytes);
}

}  // namespace rtl
