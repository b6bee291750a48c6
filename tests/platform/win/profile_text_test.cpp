/*
 * Checks how entries in INI-style text are found, set and removed, working on strings in memory
 * with no file touched. For reading, a text is searched directly and also fed through Pieces,
 * whose source hands a LineReader one chunk at a time, and both ways must give the same answer.
 * For writing, the functions under test return an optional Edit, and Apply turns it into the
 * resulting text for comparison. An empty optional means "not found" when reading and "nothing to
 * change" when editing. The tests share helpers but no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/win/profile_text.h"

namespace {

using win::profile::Edit;
using win::profile::LineReader;
using Found = std::optional<std::string>;
using namespace std::string_literals;

// Makes an owning string of the view, so the result can still be compared after the reader it came
// from is gone. An empty value stays distinct from no value.
Found Copy(std::optional<std::string_view> value) {
  return value ? Found(*value) : std::nullopt;
}

// A source that hands the text in pieces ending at `ends`, as reads of a
// file may end anywhere, and then fails or says the text has ended. It notes
// whether it was asked for more once the whole text was handed.
class Pieces {
 public:
  // Only a view of the text is kept, so the text must outlive this object. The ends must not
  // decrease, and the last must equal the text's size, or the source would run past the list
  // looking for the next end.
  Pieces(std::string_view text, std::vector<std::size_t> ends, bool fail_at_end = false)
      : text_(text), ends_(std::move(ends)), fail_at_end_(fail_at_end) {}

  // The returned function holds a pointer to this object and advances its position, so the object
  // must outlive the reader and serves for a single pass.
  LineReader::Source Source() {
    return [this](char* into, std::size_t room) -> std::optional<std::size_t> {
      // An empty text gets here on the first call, so even then the request counts as one past the
      // end.
      if (from_ == text_.size()) {
        asked_past_end_ = true;
        if (fail_at_end_) return std::nullopt;
        return 0;
      }
      while (ends_[next_] <= from_) ++next_;
      // A piece larger than the room is handed over in several calls. The loop above leaves an end
      // beyond the current position, so the count is zero only if the room is; a zero here would
      // pass for the end of the text.
      const std::size_t count = std::min(room, ends_[next_] - from_);
      text_.copy(into, count, from_);
      from_ += count;
      return count;
    };
  }
  bool asked_past_end() const { return asked_past_end_; }

 private:
  std::string_view text_;
  std::vector<std::size_t> ends_;
  bool fail_at_end_;
  std::size_t from_ = 0;
  // Index of the piece being handed out. Ends at or before the current position are skipped, so a
  // cut at 0 or a repeated end yields no empty piece.
  std::size_t next_ = 0;
  bool asked_past_end_ = false;
};

// A buffer large enough that for short texts the pieces alone set where
// reads end; a long line makes it grow.
constexpr std::size_t kBuffer = 4096;

Found SearchInPieces(std::string_view text, const char* section, const char* key,
                     const std::vector<std::size_t>& ends) {
  // Declared before the reader, and so destroyed after it, because the reader's source points into
  // this object.
  Pieces pieces(text, ends);
  LineReader lines(pieces.Source(), kBuffer);
  const Found found = Copy(win::profile::FindValue(lines, section, key));
  // Without this check a failed read could pass for a missing entry, since both may give an empty
  // result.
  EXPECT_FALSE(lines.failed());
  return found;
}

// Lists where pieces of the given size end: size 3 over 7 bytes gives 3, 6, 7, and over 6 bytes
// gives 3, 6. The strict comparison keeps the text's size from being listed twice. The size must
// not be 0, or the loop would never finish.
std::vector<std::size_t> PiecesOf(std::size_t size, std::size_t text_size) {
  std::vector<std::size_t> ends;
  for (std::size_t end = size; end < text_size; end += size) ends.push_back(end);
  ends.push_back(text_size);
  return ends;
}

// The edit's offsets count bytes of the text it was decided on, so it must be applied to that same
// text. The range stops before `end`; when both offsets are equal the edit only inserts.
std::string Apply(std::string text, const std::optional<Edit>& edit) {
  if (edit) text.replace(edit->begin, edit->end - edit->begin, edit->insert);
  return text;
}

struct ReadCase {
  const char* name;
  // A std::string rather than a C string, because some texts contain NUL bytes; their literals
  // need the s suffix or they would be cut at the first NUL.
  std::string text;
  const char* section;
  const char* key;
  // Empty optional when the entry must not be found, an empty string when it is found without a
  // value.
  std::optional<std::string> value;
};

TEST(ProfileText, ReadingConventions) {
  const ReadCase cases[] = {
      {"plain", "[config]\nr=4\n", "config", "r", "4"},
      {"letter case of names", "[CoNfIg]\nFACE=7\n", "config", "face", "7"},
      {"blanks around names and value", "  [ config ]  \n  r  =  4  \n", "config", "r", "4"},
      {"double quotes", "[s]\nk=\"a b\"\n", "s", "k", "a b"},
      {"single quotes", "[s]\nk=' a '\n", "s", "k", " a "},
      {"unequal quotes stay", "[s]\nk='a\"\n", "s", "k", "'a\""},
      {"lone quote stays", "[s]\nk=\"\n", "s", "k", "\""},
      {"comment line", "[s]\n;k=1\nk=2\n", "s", "k", "2"},
      {"indented comment", "[s]\n   ;k=1\n", "s", "k", std::nullopt},
      {"nothing after a value is a comment", "[s]\nk=1 ; one\n", "s", "k", "1 ; one"},
      {"line without equals", "[s]\nk\n", "s", "k", std::nullopt},
      {"empty value is found", "[s]\nk=\n", "s", "k", ""},
      {"first of two equal keys", "[s]\nk=1\nK=2\n", "s", "k", "1"},
      {"only the first equal section", "[s]\na=1\n[t]\n[S]\nk=2\n", "s", "k", std::nullopt},
      {"key before any section", "k=1\n[s]\n", "s", "k", std::nullopt},
      {"missing section", "[t]\nk=1\n", "s", "k", std::nullopt},
      {"CRLF", "[s]\r\nk=1\r\nj=2\r\n", "s", "j", "2"},
      {"lone CR", "[s]\rk=1\rj=2\r", "s", "j", "2"},
      {"mixed line ends", "[s]\r\nk=1\rj=2\n", "s", "j", "2"},
      {"no final line end", "[s]\nk=1", "s", "k", "1"},
      {"byte-order mark", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
      {"section without closing bracket", "[s\nk=1\n", "s", "k", "1"},
      {"text after the closing bracket", "[s] junk\nk=1\n", "s", "k", "1"},
      {"equals in the value", "[s]\nk=a=b\n", "s", "k", "a=b"},
      {"NUL bytes in other lines", "[s]\nx=\0\0\nk=1\n"s, "s", "k", "1"},
      {"empty text", "", "s", "k", std::nullopt},
      {"value ends at a NUL (a NUL-filled tail)", "[s]\nk=12\0\0\0"s, "s", "k", "12"},
      {"value cut at a NUL, then trimmed and unquoted", "[s]\nk= \"a\" \0x\n"s, "s", "k", "a"},
      {"key ends at a NUL", "[s]\nk\0junk=1\n"s, "s", "k", "1"},
      {"blank key names no entry", "[s]\n=x\n", "s", " ", std::nullopt},
  };
  for (const ReadCase& c : cases) {
    EXPECT_EQ(Copy(win::profile::FindValue(c.text, c.section, c.key)), c.value) << c.name;
    // Size 1 puts a boundary between all bytes. A size at or above the text's length hands it over
    // in one piece.
    for (std::size_t size = 1; size <= 7; ++size)
      EXPECT_EQ(SearchInPieces(c.text, c.section, c.key, PiecesOf(size, c.text.size())), c.value)
          << c.name << ", pieces of " << size;
  }
}

// An absent file reads as a view without even a buffer behind it; the
// scanning must not hand its null pointer to the C library (the sanitizers
// see it).
TEST(ProfileText, NoTextAtAllIsAnEmptyFile) {
  EXPECT_EQ(win::profile::FindValue(std::string_view{}, "s", "k"), std::nullopt);
  // With no line end in the text to copy, the new section and entry get a plain LF.
  EXPECT_EQ(Apply("", win::profile::SetValue(std::string_view{}, "s", "k", "1")), "[s]\nk=1\n");
  EXPECT_FALSE(win::profile::RemoveEntry(std::string_view{}, "s", "k"));
  EXPECT_FALSE(win::profile::RemoveSection(std::string_view{}, "s"));
}

// Every single cut is tried in texts where a piece may end inside a mark, a
// header, a key, a value or a CR LF: a line judged too early answers wrongly.
TEST(ProfileText, PieceBoundariesChangeNoAnswer) {
  // In "[s]\nk=12\n" a cut at 7 leaves "[s]\nk=1" as the first piece; a reader taking that for a
  // finished line would answer 1 instead of 12. In the CR LF text a cut at 4 parts the first CR
  // from its LF, which must not count as a second line end.
  const ReadCase cases[] = {
      {"inside a byte-order mark", "\xEF\xBB\xBF[s]\nk=1\n", "s", "k", "1"},
      {"inside a header", "[sx]\nk=1\n[s]\nk=2\n", "s", "k", "2"},
      {"inside a key", "[s]\nkk=1\nk=2\n", "s", "k", "2"},
      {"inside a value", "[s]\nk=12\n", "s", "k", "12"},
      {"inside a quoted value", "[s]\nk=\"a\" b\"\n", "s", "k", "a\" b"},
      {"between CR and LF", "[s]\r\nk=1\r\n[t]\r\nk=2\r\n", "t", "k", "2"},
      {"after a lone CR", "[s]\rk=1\r[t]\rk=2", "t", "k", "2"},
      {"inside the next header", "[s]\nk=1\n[t]\n", "s", "j", std::nullopt},
      {"inside a second equal section", "[s]\n[t]\n[s]\nk=2\n", "s", "k", std::nullopt},
      {"before the last line end", "[s]\nk=1", "s", "k", "1"},
  };
  for (const ReadCase& c : cases)
    for (std::size_t cut = 0; cut <= c.text.size(); ++cut)
      EXPECT_EQ(SearchInPieces(c.text, c.section, c.key, {cut, c.text.size()}), c.value)
          << c.name << ", cut at " << cut;
}

// The point of reading line by line: the rest of a long file is never asked
// for once the entry or the end of its section has arrived.
TEST(ProfileText, ReadingStopsWhenTheAnswerIsCertain) {
  const struct {
    const char* text;
    const char* key;
    Found value;
    // Whether the source must be asked again after handing over the whole text, because the bytes
    // so far leave the answer open.
    bool asks_more;
  } cases[] = {
      {"[s]\nk=1\n", "k", "1", false},
      {"[s]\nk=1\r\n", "k", "1", false},
      {"[s]\nj=1\n[t]\n", "k", std::nullopt, false},
      {"[s]\nk=1", "k", "1", true},            // the value may go on
      {"[s]\nk=1\r", "k", "1", true},         // an LF may follow
      {"[s]\nk", "k", std::nullopt, true},     // may become an entry
      {"[t]\nk=1\n", "k", std::nullopt, true},  // [s] may follow
  };
  for (const auto& c : cases) {
    const std::string_view text = c.text;
    // One piece holding everything, so a further request can only come from a reader that is still
    // undecided.
    Pieces pieces(text, {text.size()});
    LineReader lines(pieces.Source(), kBuffer);
    EXPECT_EQ(Copy(win::profile::FindValue(lines, "s", c.key)), c.value) << c.text;
    EXPECT_EQ(pieces.asked_past_end(), c.asks_more) << c.text;
  }
}

// A read that fails partway is no end of the text: an edit decided on the
// bytes before it would drop the rest of the file.
TEST(ProfileText, AFailedReadIsNoEndOfText) {
  const std::string text = "[a]\nk=1\n";
  Pieces pieces(text, {text.size()}, true);
  LineReader lines(pieces.Source(), kBuffer);
  // The text has no section b, so the search runs into the failure and still returns an edit. The
  // edit alone therefore does not show that the read failed: a caller must check failed() before
  // applying it.
  EXPECT_TRUE(win::profile::EditSearch::SetValue("b", "k", "2").Decide(lines));
  EXPECT_TRUE(lines.failed());
  LineReader::Line line;
  EXPECT_FALSE(lines.Next(line));
}

// A line longer than the reader keeps in view is judged by its head and a
// summary of the rest, alike in the whole text and in pieces of any size.
TEST(ProfileText, LongLinesAreJudgedAlikeInTheWholeTextAndInPieces) {
  // Three times the limit, so the line stays too long whatever the limit is set to.
  const std::string q(3 * LineReader::kLongLine, 'q');
  const struct {
    const char* name;
    std::string text;
    std::optional<std::string> starts;  // how the value begins
  } cases[] = {
      {"long value", "[s]\nk=" + q + "\nj=1\n", "qqq"},
      {"quoted long value loses its opening quote", "[s]\nk=\"" + q + "\"  \n", "qqq"},
      {"unequal quotes stay", "[s]\nk=\"" + q + "'\n", "\"qq"},
      {"long value cut at a NUL keeps its quote", "[s]\nk=\"" + q + "\0\"\n"s, "\"qq"},
      {"entry after a long line", "[s]\nx=" + q + "\r\nk=2\n", "2"},
      {"long line outside the section", "[t]\nx=" + q + "\r[s]\nk=3\n", "3"},
      {"long header name matches nothing", "[s" + q + "]\nk=1\n", std::nullopt},
      {"long key matches nothing", "[s]\nk" + q + "=1\n", std::nullopt},
      {"a header after a long line ends the section", "[s]\nx=" + q + "\n[t]\nk=1\n", std::nullopt},
      {"long last line without line end", "[s]\nk=" + q, "qqq"},
  };
  for (const auto& c : cases) {
    // The table pins only the first three characters. The full value found in the whole text then
    // serves as the reference for the pieces, so a value cut short or altered in the middle shows
    // up there.
    const Found whole = Copy(win::profile::FindValue(c.text, "s", "k"));
    EXPECT_EQ(whole ? Found(whole->substr(0, 3)) : std::nullopt, c.starts) << c.name;
    // Besides tiny pieces, sizes just under and just over the limit make pieces end close to the
    // point where a line starts to count as long.
    for (const std::size_t size : {std::size_t{1}, std::size_t{7}, LineReader::kLongLine - 1,
                                   LineReader::kLongLine + 5})
      EXPECT_EQ(SearchInPieces(c.text, "s", "k", PiecesOf(size, c.text.size())), whole)
          << c.name << ", pieces of " << size;
  }
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string after;
};

TEST(ProfileText, SetChangesOnlyTheNamedEntry) {
  // In the first case the whole line is rewritten: the file's spelling R is kept, the blanks go,
  // and "; old" goes too because it was part of the value. Where the last line has no line end,
  // one is added before the new text, or the two would run together.
  const WriteCase cases[] = {
      {"in place, key spelling and neighbours kept",
       "; mine\n[Config]\n  R = 4 ; old\nc=25\n\n[data]\n1=a\n",
       "; mine\n[Config]\nR=5\nc=25\n\n[data]\n1=a\n"},
      {"CRLF file keeps CRLF", "[config]\r\nr=4\r\n", "[config]\r\nr=5\r\n"},
      {"new entry after the last entry of its section",
       "[config]\nc=25\n\n; note\n[data]\n1=a\n", "[config]\nc=25\nr=5\n\n; note\n[data]\n1=a\n"},
      {"new entry in an empty section", "[config]\n[data]\n", "[config]\nr=5\n[data]\n"},
      {"new entry, CRLF", "[config]\r\nc=25\r\n", "[config]\r\nc=25\r\nr=5\r\n"},
      {"new entry, lone CR", "[config]\rc=25\r", "[config]\rc=25\rr=5\r"},
      {"new entry after a last line without line end", "[config]\nc=25", "[config]\nc=25\nr=5\n"},
      {"new section at the end, no blank line", "[data]\n1=a\n", "[data]\n1=a\n[config]\nr=5\n"},
      {"new section after a last line without line end", "[data]\n1=a",
       "[data]\n1=a\n[config]\nr=5\n"},
      {"new section in a CRLF file", "[data]\r\n1=a\r\n", "[data]\r\n1=a\r\n[config]\r\nr=5\r\n"},
      {"empty file", "", "[config]\nr=5\n"},
      {"only a byte-order mark", "\xEF\xBB\xBF", "\xEF\xBB\xBF[config]\nr=5\n"},
      {"NUL tail after the value: the line is rewritten, the NULs after it stay",
       "[config]\nr=4\0\0\n\0\0"s, "[config]\nr=5\n\0\0"s},
      {"junk and NUL bytes kept", "\x01\x02junk\n\0\n[config]\nr=1\n"s,
       "\x01\x02junk\n\0\n[config]\nr=5\n"s},
      {"only the first equal key changes", "[config]\nr=1\nr=2\n", "[config]\nr=5\nr=2\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[config]\nr=1\n", "\xEF\xBB\xBF[config]\nr=5\n"},
  };
  for (const WriteCase& c : cases)
    EXPECT_EQ(Apply(c.before, win::profile::SetValue(c.before, "config", "r", "5")), c.after)
        << c.name;
}

// The comparison uses the value as a read would return it, after trimming, unquoting and cutting
// at a NUL, so a line that merely looks different is left untouched.
TEST(ProfileText, EqualValueIsNoChange) {
  for (const std::string& text : {std::string("[config]\nr=5\n"), std::string("[config]\n r = 5 \n"),
                                 std::string("[config]\nr='5'\n"), "[config]\nr=5\0\0"s})
    EXPECT_FALSE(win::profile::SetValue(text, "config", "r", "5")) << text;
}

TEST(ProfileText, RemovingTakesJustItsLines) {
  // Names are matched without regard to case here too. Removing an entry leaves the comment beside
  // it, while removing a section takes all from its header up to the next header or the end of the
  // text, comments included. The line before the first header belongs to no section and stays.
  const std::string text = "top\n[a]\nk=1\n; c\nj=2\n[b]\nk=3\n";
  EXPECT_EQ(Apply(text, win::profile::RemoveEntry(text, "a", "K")),
            "top\n[a]\n; c\nj=2\n[b]\nk=3\n");
  EXPECT_EQ(Apply(text, win::profile::RemoveSection(text, "A")), "top\n[b]\nk=3\n");
  EXPECT_EQ(Apply(text, win::profile::RemoveSection(text, "b")), "top\n[a]\nk=1\n; c\nj=2\n");
  // A missing name gives no edit at all, rather than one that replaces nothing.
  EXPECT_FALSE(win::profile::RemoveEntry(text, "a", "x"));
  EXPECT_FALSE(win::profile::RemoveEntry(text, "x", "k"));
  EXPECT_FALSE(win::profile::RemoveSection(text, "x"));
}

TEST(ProfileText, RefusesWhatWouldChangeOtherEntries) {
  // Stored as it is, this value would add a line "r=9", which reads back as an entry of its own.
  EXPECT_FALSE(win::profile::IsStorableValue("1\nr=9"));
  EXPECT_FALSE(win::profile::IsStorableValue("1\r"));
  EXPECT_TRUE(win::profile::IsStorableValue(""));
  // Written to a line, "a=b" would read back as key a, ";k" as a comment and "[k" as a header; a
  // blank key names no entry.
  for (const char* key : {"", "  ", "a=b", ";k", "[k", "k\n"})
    EXPECT_FALSE(win::profile::IsStorableKey(key)) << key;
  // A name is read up to the first closing bracket, so "a]b" would come back as section a.
  for (const char* section : {"", "a]b", "a\nb"})
    EXPECT_FALSE(win::profile::IsStorableSection(section)) << section;
  EXPECT_TRUE(win::profile::IsStorableKey("ccb2"));
  EXPECT_TRUE(win::profile::IsStorableSection("config"));
}

}  // namespace
