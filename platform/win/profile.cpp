/*
 * Serves the private-profile calls by passing the reading and editing of the file to the profile
 * functions, keeping no state between calls.
 */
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
  // Only the default is trimmed here; a value found in the file is returned as ReadValue gave it,
  // apart from the length limit.
  while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t'))
    fallback.remove_suffix(1);
  return rtl::ShortString(fallback);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file_name) {
  // All checks come before UpdateFile, so a refused name or value leaves the file untouched.
  if (!profile::IsStorableSection(section)) return false;
  if (key && !profile::IsStorableKey(key)) return false;
  if (key && value && !profile::IsStorableValue(value)) return false;
  // The key is tested first: with a null key the whole section goes, even if a value was passed.
  const profile::EditSearch search = !key     ? profile::EditSearch::RemoveSection(section)
                                     : !value ? profile::EditSearch::RemoveEntry(section, key)
                                              : profile::EditSearch::SetValue(section, key, value);
  // Written or found unchanged; the program shows no failure, so its reason goes no further.
  return bool(profile::UpdateFile(file_name, search));
}

}  // namespace win
