#include "platform/rtl/short_string.h"

#include "platform/rtl/graphemes.h"
#include "platform/rtl/text_decoding.h"
#include "platform/rtl/utf8.h"

namespace rtl {

std::string ShortString(std::string_view text) {
  if (text.size() <= kShortStringMax) return std::string(text);
  const std::string_view valid = text.substr(0, ValidUtf8Prefix(text));
  // One character more than is kept, to see whether the cut splits a cluster.
  const std::string_view looked_at = valid.substr(0, PrefixBytes(valid, kShortStringMax + 1));
  const std::u32string codes = DecodeText(looked_at);
  if (codes.size() < kShortStringMax) {
    if (IsValidUtf8(text)) return std::string(text);  // short in characters
    return std::string(text.substr(0, kShortStringMax));
  }
  std::size_t count = kShortStringMax;
  while (count > 0 && !IsClusterBoundary(codes, count)) --count;
  if (count == 0) count = kShortStringMax;  // one cluster longer than the limit
  return std::string(valid.substr(0, PrefixBytes(valid, count)));
}

}  // namespace rtl
