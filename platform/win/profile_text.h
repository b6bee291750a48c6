#pragma once
// The private-profile (INI) format on a text held in memory: finding a value
// and computing the one edit that sets or removes an entry or a section. The
// file layer applies the edit; every byte outside it stays as it was.
//
// Reading conventions: section and key names match without regard to ASCII
// letter case, with blanks around them trimmed (also inside the brackets);
// blanks around a value are trimmed and a value quoted with the same mark at
// both ends (' or ") loses the marks; a line whose first non-blank character
// is ";" is a comment; a line without "=" is no entry; the first of two equal
// keys wins, and only the first of two equal sections is searched; entries
// before any section belong to none. CRLF, LF and lone CR all end a line, and
// a UTF-8 byte-order mark at the start is skipped.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace win::profile {

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key);

// FindValue on a text that arrives in pieces, as a file read in chunks, so
// that reading can stop as soon as the answer is certain. A line is judged
// only once the byte after its line end has arrived (telling a lone CR from a
// CR LF) or the text has ended.
class ValueSearch {
 public:
  enum class Result { kFound, kAbsent, kNeedMore };

  // The names must outlive the search.
  ValueSearch(std::string_view section, std::string_view key);

  // `text` starts at the first byte that the previous call did not take and
  // holds every byte received since; `at_end`: nothing follows it. Never
  // kNeedMore at the end.
  Result Scan(std::string_view text, bool at_end);
  // After kNeedMore: the bytes at the start of the last text that the next
  // call must not be given again.
  std::size_t taken() const { return taken_; }
  // After kFound: the value, within the last text.
  std::string_view value() const { return value_; }

 private:
  std::string_view section_;
  std::string_view key_;
  bool at_start_ = true;  // whether the text may still begin with a byte-order mark
  bool inside_ = false;   // in the first section of that name
  std::size_t taken_ = 0;
  std::string_view value_;
};

// Replace text[begin, end) by `insert`.
struct Edit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string insert;
};

// nullopt: nothing to change. A changed entry keeps its place and the file's
// spelling of its key; a new one follows the last entry of its section; a new
// section goes at the end. Added lines end like the file's first line (LF in
// an empty file).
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
