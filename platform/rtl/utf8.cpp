/*
 * Measures and cuts byte strings by character, validating the whole text first, so one bad byte
 * switches counting and cutting from code points to bytes.
 */
#include "platform/rtl/utf8.h"

#include "platform/rtl/code_points.h"

namespace rtl {

std::size_t ValidUtf8Prefix(std::string_view text) {
  std::size_t i = 0;
  while (const std::size_t length = Utf8SequenceLength(text.substr(i))) i += length;
  return i;
}

bool IsValidUtf8(std::string_view text) { return ValidUtf8Prefix(text) == text.size(); }

std::size_t CharacterCount(std::string_view text) {
  if (!IsValidUtf8(text)) return text.size();
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

std::size_t PrefixBytes(std::string_view text, std::size_t count) {
  if (!IsValidUtf8(text)) return count < text.size() ? count : text.size();
  std::size_t i = 0;
  // Stops at the first byte of the character after the last one wanted, so no sequence is split:
  // "aéb" with count 2 gives 3.
  for (std::size_t seen = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && seen++ == count) break;
  }
  return i;
}

}  // namespace rtl
