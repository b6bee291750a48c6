#include "platform/win/profile.h"

#include <string_view>

#include "platform/rtl/short_string.h"
#include "platform/win/profile_file.h"
#include "platform/win/profile_text.h"

namespace win {

std::string GetPrivateProfileString(const char* section, const char* key,
                                    const char* default_value, const char* file_name) {
  if (const std::optional<std::string> value = profile::ReadValue(file_name, section, key))
    return rtl::ShortString(*value);
  std::string_view fallback = default_value;
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
    fallback.remove_suffix(1);
  return rtl::ShortString(fallback);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file_name) {
  if (!profile::IsStorableSection(section)) return false;
  profile::EditMaker edit;
  if (!key) {
    edit = [&](std::string_view text) { return profile::RemoveSection(text, section); };
  } else if (!profile::IsStorableKey(key)) {
    return false;
  } else if (!value) {
    edit = [&](std::string_view text) { return profile::RemoveEntry(text, section, key); };
  } else if (!profile::IsStorableValue(value)) {
    return false;
  } else {
    edit = [&](std::string_view text) { return profile::SetValue(text, section, key, value); };
  }
  const profile::UpdateResult result = profile::UpdateFile(file_name, edit);
  return result == profile::UpdateResult::kWritten || result == profile::UpdateResult::kUnchanged;
}

}  // namespace win
