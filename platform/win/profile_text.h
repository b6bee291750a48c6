#pragma once
// The private-profile (INI) format on a text, whole in memory or as the lines
// of a reader: finding a value and computing the one edit that sets or
// removes an entry or a section. The file layer applies the edit; every byte
// outside it stays as it was.
//
// Reading conventions: section and key names match without regard to ASCII
// letter case, with blanks around them trimmed (also inside the brackets);
// blanks around a value are trimmed and a value quoted with the same mark at
// both ends (' or ") loses the marks; a key and a value end at their first
// NUL, as C texts do; a key of only blanks names no entry; a line whose first non-blank character
// is ";" is a comment; a line without "=" is no entry; the first of two equal
// keys wins, and only the first of two equal sections is searched; entries
// before any section belong to none. Lines end as profile_lines.h says; a
// line longer than LineReader::kLongLine is judged by its first kLongLine
// bytes (where any name that can match lies, and the start of a value) and a
// summary of the rest.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/profile_lines.h"

namespace win::profile {

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// Replace text[begin, end) by `insert`; places count from the start of the
// whole text.
struct Edit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string insert;
};

// FindValue on the lines of a reader, which it reads only until the answer
// is certain: the entry's line, or the end of its section. The value lies in
// the reader's view (valid until its next line); nullopt also when a read
// failed.
std::optional<std::string_view> FindValue(LineReader& lines, std::string_view section,
                                          std::string_view key);

// The one edit that sets or removes an entry or a section, decided from the
// lines of a reader, which it reads only until the edit is certain: at the
// entry's line, or for a new entry or the removal of a section at the end of
// the section, or for a new section at the end of the text.
class EditSearch {
 public:
  // The names and the value must outlive the search.
  static EditSearch SetValue(std::string_view section, std::string_view key,
                             std::string_view value);
  static EditSearch RemoveEntry(std::string_view section, std::string_view key);
  static EditSearch RemoveSection(std::string_view section);

  // nullopt when there is nothing to change. The caller checks
  // `lines.failed()`: an edit decided on a text cut short by a failed read
  // must not be applied.
  std::optional<Edit> Decide(LineReader& lines) const;

 private:
  enum class Goal { kSet, kRemoveEntry, kRemoveSection };
  EditSearch(Goal goal, std::string_view section, std::string_view key, std::string_view value);

  Goal goal_;
  std::string_view section_;
  std::string_view key_;
  std::string_view value_;
};

// The edits on a whole text; nullopt: nothing to change. A changed entry
// keeps its place and the file's spelling of its key; a new one follows the
// last entry of its section; a new section goes at the end. Added lines end
// like the file's first line (LF in an empty file).
std::optional<Edit> SetValue(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value);
// Removes the entry that FindValue would find.
std::optional<Edit> RemoveEntry(std::string_view text, std::string_view section,
                                std::string_view key);
// Removes the first section of that name: its header and every line up to
// the next section header.
std::optional<Edit> RemoveSection(std::string_view text, std::string_view section);

// Names and values that cannot be stored without changing other entries
// (line breaks, a "]" in a section name, "=" in a key, a key that would read
// as a comment or a section) are refused by the caller before any edit.
bool IsStorableSection(std::string_view section);
bool IsStorableKey(std::string_view key);
bool IsStorableValue(std::string_view value);

}  // namespace win::profile
