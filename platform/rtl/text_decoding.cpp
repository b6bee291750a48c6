#include "platform/rtl/text_decoding.h"

#include "platform/backend/text/code_points.h"

namespace rtl {

std::u32string DecodeText(std::string_view bytes) {
  if (std::optional<std::u32string> codes = backend::text::FromUtf8(bytes)) return *std::move(codes);
  return backend::text::FromWindows1252(bytes);
}

}  // namespace rtl
