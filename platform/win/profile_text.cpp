#include "platform/win/profile_text.h"

#include <cstring>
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

using Meaning = ValueSearch::Meaning;
using Kind = Meaning::Kind;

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
    // An absent file is a view without a buffer, which memchr may not see.
    if (pos_ >= text_.size()) return text_.size();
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

std::string_view TextOf(std::string_view text, const Line& line) {
  return text.substr(line.begin, line.content_end - line.begin);
}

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

Meaning Classify(std::string_view text, const Line& line) { return Classify(TextOf(text, line)); }

}  // namespace

void ValueSearch::Beyond::Add(std::string_view bytes) {
  if (!equals && std::memchr(bytes.data(), '=', bytes.size())) equals = true;
  if (nul) return;
  if (const std::size_t at = bytes.find('\0'); at != std::string_view::npos) {
    bytes = bytes.substr(0, at);
    nul = true;
  }
  for (std::size_t i = bytes.size(); i-- > 0;)
    if (!IsBlank(bytes[i])) {
      more = true;
      last = bytes[i];
      break;
    }
}

namespace {

// A long line as its head and the summary of the rest show it. Names that
// could match lie within the head; a value runs on into the rest, so only
// its end is taken from there: whether it ends in the quote it began with.
Meaning ClassifyLong(std::string_view head, const ValueSearch::Beyond& beyond) {
  Meaning meaning = Classify(head);
  const std::string_view s = Trim(head);
  if (meaning.kind == Kind::kOther) {
    // An entry whose "=" lies beyond the head: its key is too long to match.
    if (!s.empty() && s.front() != ';' && s.front() != '[' && beyond.equals)
      meaning.kind = Kind::kEntry;
    return meaning;
  }
  if (meaning.kind == Kind::kSection || !beyond.more) return meaning;
  std::string_view value = s.substr(s.find('=') + 1);
  if (value.find('\0') != std::string_view::npos) return meaning;
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  if (!value.empty() && (value.front() == '"' || value.front() == '\'') && beyond.last == value.front())
    value.remove_prefix(1);
  meaning.value = value;
  return meaning;
}

// The cheap test that most lines of a long file need: only a section header
// ends or starts the section being searched.
bool IsSectionHeader(std::string_view text, const Line& line) {
  std::size_t i = line.begin;
  while (i < line.content_end && IsBlank(text[i])) ++i;
  return i < line.content_end && text[i] == '[';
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

// A key of blanks names no entry, so that a line "=x" is never taken for it.
ValueSearch::ValueSearch(std::string_view section, std::string_view key)
    : section_(Trim(section)) {
  if (const std::string_view k = Trim(key); !k.empty()) key_ = k;
}

ValueSearch::ValueSearch(std::string_view section) : section_(Trim(section)) {}

ValueSearch::Result ValueSearch::Scan(std::string_view text, bool at_end) {
  base_ += taken_;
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
    const bool open = !at_end && EndIsOpen(text, line);
    if (!long_begin_ && line.content_end - line.begin <= kLongLine) {
      // The common line, judged here in full.
      if (open) return Result::kNeedMore;
      taken_ = line.end;
      const bool needed = inside_ || IsSectionHeader(text, line);
      if (!needed && !line_end_.empty()) {
        open_tail_ = line.end == line.content_end;
        continue;
      }
      if (inside_ && key_ && !line_end_.empty() &&
          CannotMatch(TextOf(text, line), key_->front())) {
        open_tail_ = line.end == line.content_end;
        if (entries_needed_ && IsEntry(TextOf(text, line)))
          last_entry_ = Placed{base_ + line.begin, base_ + line.content_end, base_ + line.end};
        continue;
      }
      if (const std::optional<Result> result =
              Judge(Placed{base_ + line.begin, base_ + line.content_end, base_ + line.end},
                    TextOf(text, line), text.substr(line.content_end, line.end - line.content_end),
                    needed ? std::optional(Classify(text, line)) : std::nullopt))
        return *result;
      continue;
    }
    std::size_t begin = base_ + line.begin;
    std::string_view content = TextOf(text, line);
    if (long_begin_) {
      // The rest of a long line: the text starts inside it.
      beyond_.Add(content);
      taken_ = line.content_end;
      if (open) return Result::kNeedMore;
      begin = *std::exchange(long_begin_, std::nullopt);
      content = head_;
    } else {
      // Judged by its head and a summary of the rest, so that memory stays
      // bounded however long the line; one outside the section being
      // searched needs neither, unless it is a header.
      long_needed_ = inside_ || IsSectionHeader(text, line);
      beyond_ = {};
      beyond_.Add(content.substr(kLongLine));
      content = long_needed_ ? content.substr(0, kLongLine) : std::string_view();
      if (open) {
        head_.assign(content);  // the text's bytes go before the line ends
        long_begin_ = begin;
        taken_ = line.content_end;
        return Result::kNeedMore;
      }
    }
    taken_ = line.end;
    if (const std::optional<Result> result =
            Judge(Placed{begin, base_ + line.content_end, base_ + line.end}, content,
                  text.substr(line.content_end, line.end - line.content_end),
                  long_needed_ ? std::optional(ClassifyLong(content, beyond_)) : std::nullopt))
      return *result;
  }
  if (!at_end) return Result::kNeedMore;
  end_ = base_ + text.size();
  return Result::kAbsent;
}

std::optional<ValueSearch::Result> ValueSearch::Judge(const Placed& placed, std::string_view content,
                                                      std::string_view line_end,
                                                      const std::optional<Meaning>& meaning) {
  open_tail_ = line_end.empty();
  if (line_end_.empty()) line_end_ = LineEndOf(line_end);
  if (!meaning) return std::nullopt;
  if (meaning->kind == Kind::kSection) {
    if (inside_) {
      end_ = placed.begin;
      return Result::kAbsent;
    }
    inside_ = section_found_ = SameName(meaning->name, section_);
    if (inside_) header_ = placed;
  } else if (meaning->kind == Kind::kEntry) {
    if (key_ && SameName(meaning->name, *key_)) {
      value_ = meaning->value;
      entry_ = placed;
      entry_key_ = meaning->name;
      entry_text_ = content;
      return Result::kFound;
    }
    last_entry_ = placed;
  }
  return std::nullopt;
}

std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
  ValueSearch search(section, key);
  if (search.Scan(text, true) != ValueSearch::Result::kFound) return std::nullopt;
  return search.value();
}

EditSearch EditSearch::SetValue(std::string_view section, std::string_view key,
                                std::string_view value) {
  return {Goal::kSet, ValueSearch(section, key), Trim(key), value};
}

EditSearch EditSearch::RemoveEntry(std::string_view section, std::string_view key) {
  return {Goal::kRemoveEntry, ValueSearch(section, key), Trim(key), {}};
}

EditSearch EditSearch::RemoveSection(std::string_view section) {
  return {Goal::kRemoveSection, ValueSearch(section), {}, {}};
}

EditSearch::EditSearch(Goal goal, ValueSearch search, std::string_view key,
                       std::string_view value)
    : goal_(goal), search_(search), key_(key), value_(value) {
  search_.entries_needed_ = true;  // a new entry follows the section's last
}

EditSearch::Result EditSearch::Scan(std::string_view text, bool at_end) {
  const ValueSearch::Result found = search_.Scan(text, at_end);
  if (found == ValueSearch::Result::kNeedMore) return Result::kNeedMore;
  edit_ = Decide(found);
  return Result::kDecided;
}

std::optional<Edit> EditSearch::Decide(ValueSearch::Result found) const {
  const ValueSearch& at = search_;
  if (goal_ == Goal::kRemoveSection) {
    if (!at.section_found_) return std::nullopt;
    return Edit{at.header_.begin, at.end_, {}};
  }
  if (goal_ == Goal::kRemoveEntry) {
    if (found != ValueSearch::Result::kFound) return std::nullopt;
    return Edit{at.entry_.begin, at.entry_.end, {}};
  }
  if (found == ValueSearch::Result::kFound) {
    std::string line = EntryLine(at.entry_key_, value_);
    if (at.value_ == value_ || at.entry_text_ == line) return std::nullopt;
    return Edit{at.entry_.begin, at.entry_.content_end, std::move(line)};
  }
  const std::string_view eol = at.line_end_.empty() ? "\n" : at.line_end_;
  // A new line goes after `after`; if that line has no line end, it gets one.
  std::string added;
  std::size_t where;
  if (at.section_found_) {
    const ValueSearch::Placed& after = at.last_entry_ ? *at.last_entry_ : at.header_;
    where = after.end;
    if (after.end == after.content_end) added.append(eol);
  } else {
    where = at.end_;
    if (at.open_tail_) added.append(eol);
    added.append("[").append(at.section_).append("]").append(eol);
  }
  added.append(EntryLine(key_, value_)).append(eol);
  return Edit{where, where, std::move(added)};
}

std::optional<Edit> SetValue(std::string_view text, std::string_view section,
                             std::string_view key, std::string_view value) {
  EditSearch search = EditSearch::SetValue(section, key, value);
  search.Scan(text, true);
  return search.edit();
}

std::optional<Edit> RemoveEntry(std::string_view text, std::string_view section,
                                std::string_view key) {
  EditSearch search = EditSearch::RemoveEntry(section, key);
  search.Scan(text, true);
  return search.edit();
}

std::optional<Edit> RemoveSection(std::string_view text, std::string_view section) {
  EditSearch search = EditSearch::RemoveSection(section);
  search.Scan(text, true);
  return search.edit();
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
