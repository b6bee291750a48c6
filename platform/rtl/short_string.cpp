#include "platform/rtl/short_string.h"

#include "platform/rtl/utf8.h"

namespace rtl {

std::string ShortString(std::string_view text) {
  if (text.size() <= kShortStringMax) return std::string(text);
  return std::string(text.substr(0, PrefixBytes(text, kShortStringMax)));
}

}  // namespace rtl
