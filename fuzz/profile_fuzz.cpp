// Feeds arbitrary bytes to the profile parser, its edits and the number
// reading rule. Besides crashes and hangs it checks the store's promises:
// every edit lies within the text, and a value set reads back as set.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/win/profile_text.h"
#include "store/number_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Apply(std::string_view text, const win::profile::Edit& edit) {
  Check(edit.begin <= edit.end && edit.end <= text.size());
  std::string out(text.substr(0, edit.begin));
  out.append(edit.insert).append(text.substr(edit.end));
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // Names and a value taken from the input's first bytes, as plain text.
  const std::string section = size > 0 && data[0] % 2 ? "config" : "data";
  const std::string key = size > 1 ? std::to_string(data[1] % 8) : "r";
  const std::string value = size > 2 ? std::to_string(data[2]) : "";

  (void)win::profile::FindValue(text, section, key);
  (void)store::ParseNumberText(text, '.');
  (void)store::ParseNumberText(text, ',');

  if (const auto edit = win::profile::SetValue(text, section, key, value)) {
    const std::string after = Apply(text, *edit);
    const auto read = win::profile::FindValue(after, section, key);
    Check(read && *read == value);
  }
  if (const auto edit = win::profile::RemoveEntry(text, section, key)) Apply(text, *edit);
  if (const auto edit = win::profile::RemoveSection(text, section)) Apply(text, *edit);
  return 0;
}
