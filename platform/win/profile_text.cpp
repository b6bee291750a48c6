#include "platform/win/profile_text.h"

#include <cstring>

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

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

enum class Kind { kOther, kSection, kEntry };

// One line: [begin, content_end) is its text, [content_end, end) its line end.
struct Line {
  std::size_t begin = 0;
  std::size_t content_end = 0;
  std::size_t end = 0;
};

// Splits a text into lines at CRLF, LF or a lone CR. The next CR and the next
// LF are each found once with memchr and kept until passed, so a text is
// searched once for each, however its lines end.
class LineScanner {
 public:
  LineScanner(std::string_view text, std::size_t from) : text_(text), pos_(from) {
    next_lf_ = Find('\n');
    next_cr_ = Find('\r');
  }

  bool Next(Line& line) {
    const std::size_t size = text_.size();
    if (pos_ >= size) return false;
    if (next_lf_ < pos_) next_lf_ = Find('\n');
    if (next_cr_ < pos_) next_cr_ = Find('\r');
    line.begin = pos_;
    if (next_cr_ < next_lf_) {
      line.content_end = next_cr_;
      line.end = next_cr_ + 1 == next_lf_ && next_lf_ < size ? next_lf_ + 1 : next_cr_ + 1;
    } else {
      line.content_end = next_lf_;
      line.end = next_lf_ < size ? next_lf_ + 1 : size;
    }
    pos_ = line.end;
    return true;
  }

 private:
  std::size_t Find(char c) const {
    const void* at = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text_.data())
              : text_.size();
  }

  std::string_view text_;
  std::size_t pos_;
  std::size_t next_lf_ = 0;
  std::size_t next_cr_ = 0;
};

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::size_t MarkLength(std::string_view text) {
  return text.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
}

// Whether more bytes could still change where the line ends: when it has no
// line end yet, or ends in a CR that may be the first half of a CR LF.
bool EndIsOpen(std::string_view text, const Line& line) {
  return line.content_end == text.size() ||
         (text[line.content_end] == '\r' && line.content_end + 1 == text.size());
}

// What a line holds. Names are trimmed; a value is trimmed and unquoted.
struct Meaning {
  Kind kind = Kind::kOther;
  std::string_view name;
  std::string_view value;
};

std::string_view TextOf(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.content_end - line.begin);
}

Meaning Classify(std::string_view text, const Line& line) {
  std::string_view s = Trim(TextOf(text, line));
  if (s.empty() || s.front() == ';') return {};
  if (s.front() == '[') {
    s.remove_prefix(1);
    return {Kind::kSection, Trim(s.substr(0, s.find(']'))), {}};
  }
  const std::size_t eq = s.find('=');
  if (eq == std::string_view::npos) return {};
  return {Kind::kEntry, Trim(s.substr(0, eq)), Unquote(Trim(s.substr(eq + 1)))};
}

// The cheap test that most lines of a long file need: only a section header
// ends or starts the section being searched.
bool IsSectionHeader(std::string_view text, const Line& line) {
  std::size_t i = line.begin;
  while (i < line.content_end && IsBlank(text[i])) ++i;
  return i < line.content_end && text[i] == '[';
}

// Where a section and an entry of it stand in a text.
struct Location {
  bool section_found = false;
  Line header;
  std::optional<Line> entry;       // the first entry with the key
  std::string_view entry_key;      // its key as the file spells it
  std::string_view entry_value;    // its value
  std::optional<Line> last_entry;  // the section's last entry
  std::size_t section_end = 0;     // start of the next section header, or text end
};

Location Locate(std::string_view text, std::string_view section, std::string_view key) {
  Location loc;
  loc.section_end = text.size();
  const std::string_view want_section = Trim(section);
  const std::string_view want_key = Trim(key);
  LineScanner scanner(text, MarkLength(text));
  Line line;
  bool inside = false;
  while (scanner.Next(line)) {
    if (!inside && !IsSectionHeader(text, line)) continue;
    const Meaning meaning = Classify(text, line);
    if (meaning.kind == Kind::kSection) {
      if (inside) {
        loc.section_end = line.begin;
        break;
      }
      if (SameName(meaning.name, want_section)) {
        inside = loc.section_found = true;
        loc.header = line;
      }
    } else if (meaning.kind == Kind::kEntry) {
      loc.last_entry = line;
      if (!loc.entry && !want_key.empty() && SameName(meaning.name, want_key)) {
        loc.entry = line;
        loc.entry_key = meaning.name;
        loc.entry_value = meaning.value;
      }
    }
  }
  return loc;
}

std::string_view LineEndOf(std::string_view text) {
  const std::size_t at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return "\n";
  if (text[at] == '\r') return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
  return "\n";
}

std::string EntryLine(std::string_view key, std::string_view value) {
  std::string s;
  s.reserve(key.size() + value.size() + 1);
  s.append(key).append("=").append(value);
  return s;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

}  // namespace

ValueSearch::ValueSearch(std::string_view section, std::string_view key)
    : section_(Trim(section)), key_(Trim(key)) {}

ValueSearch::Result ValueSearch::Scan(std::string_view text, bool at_end) {
  taken_ = 0;
  if (at_start_) {
    // The first bytes of a mark alone do not tell a mark from a line.
    if (text.size() < kByteOrderMark.size() && !at_end) return Result::kNeedMore;
    taken_ = MarkLength(text);
    at_start_ = false;
  }
  LineScanner scanner(text, taken_);
  Line line;
  while (scanner.Next(line)) {
    if (!at_end && EndIsOpen(text, line)) return Result::kNeedMore;
    taken_ = line.end;
    if (!inside_ && !IsSectionHeader(text, line)) continue;
    const Meaning meaning = Classify(text, line);
    if (meaning.kind == Kind::kSection) {
      if (inside_) return Result::kAbsent;
      inside_ = SameName(meaning.name, section_);
    } else if (meaning.kind == Kind::kEntry && SameName(meaning.name, key_)) {
      value_ = meaning.value;
      return Result::kFound;
    }
  }
  return at_end ? Result::kAbsent : Result::kNeedMore;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  ValueSearch search(section, key);
  if (search.Scan(text, true) != ValueSearch::Result::kFound) return std::nullopt;
  return search.value();
}

std::optional<Edit> SetValue(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value) {
  const Location loc = Locate(text, section, key);
  const std::string_view eol = LineEndOf(text);
  if (loc.entry) {
    std::string line = EntryLine(loc.entry_key, value);
    if (loc.entry_value == value || TextOf(text, *loc.entry) == line) return std::nullopt;
    return Edit{loc.entry->begin, loc.entry->content_end, std::move(line)};
  }
  // A new line goes after `after`; if that line has no line end, it gets one.
  std::string added;
  std::size_t at;
  if (loc.section_found) {
    const Line& after = loc.last_entry ? *loc.last_entry : loc.header;
    at = after.end;
    if (after.end == after.content_end) added.append(eol);
    added.append(EntryLine(Trim(key), value)).append(eol);
  } else {
    at = text.size();
    if (!text.empty() && text.back() != '\n' && text.back() != '\r') added.append(eol);
    added.append("[").append(Trim(section)).append("]").append(eol);
    added.append(EntryLine(Trim(key), value)).append(eol);
  }
  return Edit{at, at, std::move(added)};
}

std::optional<Edit> RemoveEntry(std::string_view text, std::string_view section,
                                std::string_view key) {
  const Location loc = Locate(text, section, key);
  if (!loc.entry) return std::nullopt;
  return Edit{loc.entry->begin, loc.entry->end, {}};
}

std::optional<Edit> RemoveSection(std::string_view text, std::string_view section) {
  const Location loc = Locate(text, section, {});
  if (!loc.section_found) return std::nullopt;
  return Edit{loc.header.begin, loc.section_end, {}};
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
