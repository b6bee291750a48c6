#pragma once
// The private-profile (INI) format on a text held in memory: finding a value
// and computing the one edit that sets or removes an entry or a section. The
// file layer applies the edit; every byte outside it stays as it was.
//
// Reading conventions: section and key names match without regard to ASCII
// letter case, with blanks around them trimmed (also inside the brackets);
// blanks around a value are trimmed and a value quoted with the same mark at
// both ends (' or ") loses the marks; a key and a value end at their first
// NUL, as C texts do; a key of only blanks names no entry; a line whose first non-blank character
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

// Replace text[begin, end) by `insert`; places count from the start of the
// whole text.
struct Edit {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::string insert;
};

// FindValue on a text that arrives in pieces, as a file read in chunks, so
// that reading can stop as soon as the answer is certain. A line is judged
// only once the byte after its line end has arrived (telling a lone CR from a
// CR LF) or the text has ended. On the way it notes where the section and its
// entries stand, which is all that an edit needs.
class ValueSearch {
 public:
  enum class Result { kFound, kAbsent, kNeedMore };

  // A line longer than this is judged by its first kLongLine bytes (where
  // any name that can match lies, and the start of a value) and a summary of
  // the rest, in the whole text as in pieces; only its end is kept in view.
  static constexpr std::size_t kLongLine = 8 * 1024;

  // What a line holds. Names are trimmed; a value is trimmed and unquoted.
  struct Meaning {
    enum class Kind { kOther, kSection, kEntry } kind = Kind::kOther;
    std::string_view name;
    std::string_view value;
  };
  // What a long line holds after its head: whether an "=", and up to the
  // first NUL, whether a non-blank byte, and the last one.
  struct Beyond {
    bool equals = false;
    bool nul = false;
    bool more = false;
    char last = 0;
    void Add(std::string_view bytes);
  };

  // The names must outlive the search.
  ValueSearch(std::string_view section, std::string_view key);

  // `text` starts at the first byte that the previous call did not take and
  // holds every byte received since; `at_end`: nothing follows it. Never
  // kNeedMore at the end.
  Result Scan(std::string_view text, bool at_end);
  // After kNeedMore: the bytes at the start of the last text that the next
  // call must not be given again.
  std::size_t taken() const { return taken_; }
  // After kFound: the value, within the last text (or, for a long line that
  // began in an earlier text, within the search).
  std::string_view value() const { return value_; }

 private:
  friend class EditSearch;

  // A search for a section alone, which ends where the section does.
  explicit ValueSearch(std::string_view section);

  // A judged line, placed from the start of the whole text: [begin,
  // content_end) is its text, [content_end, end) its line end.
  struct Placed {
    std::size_t begin = 0;
    std::size_t content_end = 0;
    std::size_t end = 0;
  };

  // A judged line: its placing, its text (the head of a long one), its
  // line end and what it holds (nullopt: not needed). nullopt: search on.
  std::optional<Result> Judge(const Placed& placed, std::string_view content,
                              std::string_view line_end, const std::optional<Meaning>& meaning);

  std::string_view section_;
  std::optional<std::string_view> key_;
  bool at_start_ = true;  // whether the text may still begin with a byte-order mark
  bool inside_ = false;   // in the first section of that name
  std::size_t base_ = 0;  // where the last text starts in the whole text
  std::size_t taken_ = 0;
  std::string_view value_;
  // What the edits need, valid once the search has ended.
  std::string_view line_end_;  // the first line's; empty before it is judged
  bool open_tail_ = false;  // the bytes so far end without a line end
  bool section_found_ = false;
  Placed header_;
  bool entries_needed_ = false;       // whether last_entry_ is kept
  std::optional<Placed> last_entry_;  // the section's last entry so far
  Placed entry_;                      // after kFound: the entry's line
  std::string_view entry_key_;        // after kFound: its key as the text spells it
  std::string_view entry_text_;       // after kFound: its line without the line end
  std::size_t end_ = 0;               // after kAbsent: where the section or the text ends
  // The long line being read, once its head has been seen.
  std::optional<std::size_t> long_begin_;
  bool long_needed_ = false;
  std::string head_;
  Beyond beyond_;
};

// The search that decides one edit, on a text that arrives in pieces as
// ValueSearch takes it. Decided at the entry's line, or for a new entry or the
// removal of a section at the end of the section, or for a new section at the
// end of the text.
class EditSearch {
 public:
  enum class Result { kDecided, kNeedMore };

  // The names and the value must outlive the search.
  static EditSearch SetValue(std::string_view section, std::string_view key,
                             std::string_view value);
  static EditSearch RemoveEntry(std::string_view section, std::string_view key);
  static EditSearch RemoveSection(std::string_view section);

  // As ValueSearch::Scan; never kNeedMore at the end.
  Result Scan(std::string_view text, bool at_end);
  std::size_t taken() const { return search_.taken(); }
  // After kDecided: the change; nullopt when there is nothing to change.
  const std::optional<Edit>& edit() const { return edit_; }

 private:
  enum class Goal { kSet, kRemoveEntry, kRemoveSection };
  EditSearch(Goal goal, ValueSearch search, std::string_view key, std::string_view value);
  std::optional<Edit> Decide(ValueSearch::Result found) const;

  Goal goal_;
  ValueSearch search_;
  std::string_view key_;
  std::string_view value_;
  std::optional<Edit> edit_;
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
