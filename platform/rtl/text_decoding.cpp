/*
 * Chooses one encoding for a whole text, so a single byte that breaks UTF-8 has all of it read as
 * Windows-1252.
 */
#include "platform/rtl/text_decoding.h"

#include "platform/rtl/code_points.h"
#include "platform/rtl/utf8.h"

namespace rtl {

std::u32string DecodeText(std::string_view bytes) {
  if (std::optional<std::u32string> codes = FromUtf8(bytes)) return *std::move(codes);
  return FromWindows1252(bytes);
}

std::string TextAsUtf8(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return std::string(bytes);
  return ToUtf8(FromWindows1252(bytes));
}

}  // namespace rtl
