#pragma once
// The private-profile calls, as the program's components expect them: every
// call reads the file afresh (the user may edit it at any time), and a write
// changes only the entry it names. Names and values are C texts: whatever
// follows a NUL is not part of them.
#include <string>

namespace win {

// The entry's value, or `default_value` with its trailing blanks cut when the
// file, the section or the entry is missing. At most 255 characters.
std::string GetPrivateProfileString(const char* section, const char* key,
                                    const char* default_value, const char* file_name);

// value != nullptr: sets the entry, creating file, section and entry as needed.
// value == nullptr: removes the entry; key == nullptr as well: removes the section.
// Returns false when nothing could be written; the file then stays as it was.
bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file_name);

}  // namespace win
