#include "platform/win/profile_text.h"

#include <utility>

namespace win::profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// Names and values are C texts to the callers: a NUL ends them. After a
// power cut a file's tail may be NUL-filled right after a value.
std::string_view UpToNul(std::string_view s) { return s.substr(0, s.find('\0')); }

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// What a line holds. Names are trimmed; a value is trimmed and unquoted.
struct Meaning {
  enum class Kind { kOther, kSection, kEntry } kind = Kind::kOther;
  std::string_view name;
  std::string_view value;
};
using Kind = Meaning::Kind;
using Line = LineReader::Line;

Meaning Classify(std::string_view line_text) {
  std::string_view s = Trim(line_text);
  if (s.empty() || s.front() == ';') return {};
  if (s.front() == '[') {
    s.remove_prefix(1);
    return {Kind::kSection, Trim(s.substr(0, s.find(']'))), {}};
  }
  const std::size_t eq = s.find('=');
  if (eq == std::string_view::npos) return {};
  return {Kind::kEntry, Trim(UpToNul(s.substr(0, eq))), Unquote(Trim(UpToNul(s.substr(eq + 1))))};
}

// A long line as its head and the summary of the rest show it. Names that
// could match lie within the head; a value runs on into the rest, so only
// its end is taken from there: whether it ends in the quote it began with.
Meaning ClassifyLong(std::string_view head, const LineReader::Rest& rest) {
  Meaning meaning = Classify(head);
  const std::string_view s = Trim(head);
  if (meaning.kind == Kind::kOther) {
    // An entry whose "=" lies beyond the head: its key is too long to match.
    if (!s.empty() && s.front() != ';' && s.front() != '[' && rest.equals)
      meaning.kind = Kind::kEntry;
    return meaning;
  }
  if (meaning.kind == Kind::kSection || !rest.more) return meaning;
  std::string_view value = s.substr(s.find('=') + 1);
  if (value.find('\0') != std::string_view::npos) return meaning;
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  if (!value.empty() && (value.front() == '"' || value.front() == '\'') && rest.last == value.front())
    value.remove_prefix(1);
  meaning.value = value;
  return meaning;
}

// The cheap test that most lines of a long file need: only a section header
// ends or starts the section being searched.
bool IsSectionHeader(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i < line.size() && line[i] == '[';
}

// Most lines of a long section can be told from the key by their first
// byte, without the full classification: a line that is no header and whose
// key cannot be the one searched.
bool CannotMatch(std::string_view line, char key_first) {
  std::size_t i = 0;
  while (i < line.size() && IsBlank(line[i])) ++i;
  return i == line.size() || (line[i] != '[' && FoldAscii(line[i]) != FoldAscii(key_first));
}

bool IsEntry(std::string_view line) {
  const std::string_view s = Trim(line);
  return !s.empty() && s.front() != ';' && s.front() != '[' && s.find('=') != std::string_view::npos;
}

// The line end that added lines copy: the text's first one, LF without any.
std::string_view LineEndOf(std::string_view line_end) {
  if (line_end == "\r\n") return "\r\n";
  return line_end == "\r" ? "\r" : "\n";
}

std::string EntryLine(std::string_view key, std::string_view value) {
  std::string s;
  s.reserve(key.size() + value.size() + 1);
  s.append(key).append("=").append(value);
  return s;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A key of blanks names no entry, so that a line "=x" is never taken for it.
std::optional<std::string_view> KeyToFind(std::string_view key) {
  const std::string_view k = Trim(key);
  return k.empty() ? std::nullopt : std::optional(k);
}

// A line's place in the whole text.
struct Placed {
  std::size_t begin = 0;
  std::size_t content_end = 0;
  std::size_t end = 0;
};

Placed PlaceOf(const Line& line) { return {line.begin, line.content_end, line.end}; }

// Where the search for a section, and a key in it, ended: the answer for a
// read and all that an edit needs. The views lie in the reader's view.
struct Searched {
  bool found = false;
  std::string_view value;       // found: the value
  Placed entry;                 // found: the entry's line
  std::string_view entry_key;   // found: its key as the text spells it
  std::string_view entry_text;  // found: its line without the line end
  std::size_t end = 0;          // not found: where the section or the text ends
  bool section_found = false;
  Placed header;
  std::optional<Placed> last_entry;  // the section's last entry before the end
  std::string_view line_end;         // the first line's, for added lines
  bool open_tail = false;            // the last line read has no line end
};

// Reads lines until the entry of `key` (nullopt: none) in the first section
// named `section`, or the end of that section. `entries_needed`: keep the
// section's last entry, after which a new one goes.
Searched Search(LineReader& lines, std::string_view section, std::optional<std::string_view> key,
                bool entries_needed) {
  Searched at;
  bool inside = false;
  Line line;
  for (bool first = true; lines.Next(line); first = false) {
    at.open_tail = line.line_end.empty();
    if (first) at.line_end = LineEndOf(line.line_end);
    if (!inside) {
      if (!IsSectionHeader(line.text)) continue;
    } else if (key && !line.rest && CannotMatch(line.text, key->front())) {
      if (entries_needed && IsEntry(line.text)) at.last_entry = PlaceOf(line);
      continue;
    }
    const Meaning meaning = line.rest ? ClassifyLong(line.text, *line.rest) : Classify(line.text);
    if (meaning.kind == Kind::kSection) {
      if (inside) {
        at.end = line.begin;
        return at;
      }
      inside = at.section_found = SameName(meaning.name, section);
      if (inside) at.header = PlaceOf(line);
    } else if (meaning.kind == Kind::kEntry) {
      if (key && SameName(meaning.name, *key)) {
        at.found = true;
        at.value = meaning.value;
        at.entry = PlaceOf(line);
        at.entry_key = meaning.name;
        at.entry_text = line.text;
        return at;
      }
      at.last_entry = PlaceOf(line);
    }
  }
  at.end = lines.position();
  return at;
}

}  // namespace

std::optional<std::string_view> FindValue(LineReader& lines, std::string_view section,
                                          std::string_view key) {
  const Searched at = Search(lines, Trim(section), KeyToFind(key), false);
  if (!at.found) return std::nullopt;
  return at.value;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  LineReader lines(text);
  return FindValue(lines, section, key);
}

EditSearch EditSearch::SetValue(std::string_view section, std::string_view key,
                                std::string_view value) {
  return {Goal::kSet, section, key, value};
}

EditSearch EditSearch::RemoveEntry(std::string_view section, std::string_view key) {
  return {Goal::kRemoveEntry, section, key, {}};
}

EditSearch EditSearch::RemoveSection(std::string_view section) {
  return {Goal::kRemoveSection, section, {}, {}};
}

EditSearch::EditSearch(Goal goal, std::string_view section, std::string_view key,
                       std::string_view value)
    : goal_(goal), section_(Trim(section)), key_(Trim(key)), value_(value) {}

std::optional<Edit> EditSearch::Decide(LineReader& lines) const {
  const Searched at = Search(lines, section_,
                             goal_ == Goal::kRemoveSection ? std::nullopt : KeyToFind(key_), true);
  if (goal_ == Goal::kRemoveSection) {
    if (!at.section_found) return std::nullopt;
    return Edit{at.header.begin, at.end, {}};
  }
  if (goal_ == Goal::kRemoveEntry) {
    if (!at.found) return std::nullopt;
    return Edit{at.entry.begin, at.entry.end, {}};
  }
  if (at.found) {
    std::string line = EntryLine(at.entry_key, value_);
    if (at.value == value_ || at.entry_text == line) return std::nullopt;
    return Edit{at.entry.begin, at.entry.content_end, std::move(line)};
  }
  const std::string_view eol = at.line_end.empty() ? "\n" : at.line_end;
  // A new line goes after `after`; if that line has no line end, it gets one.
  std::string added;
  std::size_t where;
  if (at.section_found) {
    const Placed& after = at.last_entry ? *at.last_entry : at.header;
    where = after.end;
    if (after.end == after.content_end) added.append(eol);
  } else {
    where = at.end;
    if (at.open_tail) added.append(eol);
    added.append("[").append(section_).append("]").append(eol);
  }
  added.append(EntryLine(key_, value_)).append(eol);
  return Edit{where, where, std::move(added)};
}

std::optional<Edit> SetValue(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value) {
  LineReader lines(text);
  return EditSearch::SetValue(section, key, value).Decide(lines);
}

std::optional<Edit> RemoveEntry(std::string_view text, std::string_view section,
                                std::string_view key) {
  LineReader lines(text);
  return EditSearch::RemoveEntry(section, key).Decide(lines);
}

std::optional<Edit> RemoveSection(std::string_view text, std::string_view section) {
  LineReader lines(text);
  return EditSearch::RemoveSection(section).Decide(lines);
}

bool IsStorableSection(std::string_view section) {
  const std::string_view s = Trim(section);
  return !s.empty() && !HasLineBreak(s) && s.find(']') == std::string_view::npos;
}

bool IsStorableKey(std::string_view key) {
  const std::string_view k = Trim(key);
  return !k.empty() && !HasLineBreak(k) && k.find('=') == std::string_view::npos &&
         k.front() != ';' && k.front() != '[';
}

bool IsStorableValue(std::string_view value) { return !HasLineBreak(value); }

}  // namespace win::profile
