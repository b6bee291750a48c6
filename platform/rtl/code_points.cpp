/*
 * Converts between byte strings and code points. Decoding UTF-8 leans on one validator, which
 * measures the sequence at the front of the text; the decoder then extracts bits without checking
 * them again, and gives up on the whole text at the first bad sequence. The Windows-1252 and
 * encoding directions have no failure result.
 */
#include "platform/rtl/code_points.h"

#include <array>

namespace rtl {
namespace {

// Bytes 0x80..0x9F of Windows-1252; every other byte is its Latin-1 code point.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

std::size_t Utf8SequenceLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char c = p[0];
  if (c < 0x80) return 1;
  std::size_t length;
  // Narrowing this range is enough to reject bad values without decoding: E0 80 80 fails because
  // 80 is below A0.
  unsigned char lo = 0x80, hi = 0xBF;  // the second byte's range
  if (c >= 0xC2 && c <= 0xDF) {
    length = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    length = 3;
    if (c == 0xE0) lo = 0xA0;  // overlong below
    if (c == 0xED) hi = 0x9F;  // surrogates above
  } else if (c >= 0xF0 && c <= 0xF4) {
    length = 4;
    if (c == 0xF0) lo = 0x90;  // overlong below
    if (c == 0xF4) hi = 0x8F;  // beyond U+10FFFF above
  } else {
    return 0;
  }
  // Must come before the reads of p[1] and beyond, which a cut-short sequence would not have.
  if (text.size() < length) return 0;
  if (p[1] < lo || p[1] > hi) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((p[i] & 0xC0) != 0x80) return 0;
  return length;
}

std::optional<std::u32string> FromUtf8(std::string_view text) {
  std::u32string codes;
  codes.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t length = Utf8SequenceLength(text.substr(i));
    if (length == 0) return std::nullopt;
    const auto lead = static_cast<unsigned char>(text[i]);
    // The shift strips the length marker from the lead byte. For E2 82 AC the mask is 0x7F >> 3 =
    // 0x0F, leaving 2; the continuations make it 0x82, then 0x20AC.
    char32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    codes.push_back(code);
    i += length;
  }
  return codes;
}

std::u32string FromWindows1252(std::string_view bytes) {
  std::u32string codes;
  codes.reserve(bytes.size());
  for (const char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    codes.push_back(value >= 0x80 && value <= 0x9F ? kHighControls[value - 0x80] : value);
  }
  return codes;
}

std::string ToUtf8(std::u32string_view codes) {
  std::string text;
  text.reserve(codes.size());
  for (const char32_t code : codes) {
    if (code < 0x80) {
      text += static_cast<char>(code);
      continue;
    }
    constexpr unsigned char kLead[] = {0, 0xC0, 0xE0, 0xF0};  // by continuation bytes
    const int continuations = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    // U+20AC takes two continuations: the lead is E0 | 2 = E2, then the loop appends 82 and AC,
    // highest bits first.
    text += static_cast<char>(kLead[continuations] | (code >> (6 * continuations)));
    for (int k = continuations - 1; k >= 0; --k)
      text += static_cast<char>(0x80 | ((code >> (6 * k)) & 0x3F));
  }
  return text;
}

}  // namespace rtl
