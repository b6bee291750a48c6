#pragma once
// The data file's text as lines, from a text in memory or read through a
// buffer from a source such as a file, alike: CRLF, LF and lone CR each end a
// line, and a UTF-8 byte-order mark at the start is skipped. A read comes
// only when the bytes in the buffer hold no whole line (for a line that ends
// in CR, the byte after it too, to tell CR LF), so a caller that stops early
// has read little. A line longer than kLongLine is handed over as its first
// kLongLine bytes and a summary of the rest, so that memory stays bounded
// however long it is.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace win::profile {

// What a long line holds after its first LineReader::kLongLine bytes:
// whether an "=", and up to the first NUL, whether a non-blank byte, and the
// last one.
struct LongLineRest {
  bool equals = false;
  bool nul = false;
  bool more = false;
  char last = 0;
  void Add(std::string_view bytes);
};

class LineReader {
 public:
  static constexpr std::size_t kLongLine = 8 * 1024;
  using Rest = LongLineRest;

  // Places count from the start of the whole text: [begin, content_end) is
  // the line's text, [content_end, end) its line end. The views are valid
  // until the next line is asked for (for a text in memory, as long as the
  // text).
  struct Line {
    std::size_t begin = 0;
    std::size_t content_end = 0;
    std::size_t end = 0;
    std::string_view text;      // of a long line, its first kLongLine bytes
    std::string_view line_end;  // empty for a last line without one
    std::optional<Rest> rest;   // for a long line only
  };

  // Reads at most `room` bytes into `into`: how many, 0 at the end, nullopt
  // when the read failed.
  using Source = std::function<std::optional<std::size_t>(char* into, std::size_t room)>;

  explicit LineReader(std::string_view text);
  // The buffer starts at `buffer_size` bytes and grows only while a line
  // shorter than kLongLine does not fit.
  LineReader(Source source, std::size_t buffer_size);

  // false at the end of the text, and when a read failed.
  bool Next(Line& line);
  bool failed() const { return failed_; }
  // Where the next line would begin; once Next has said false (and no read
  // failed), where the text ends.
  std::size_t position() const { return base_ + pos_; }

 private:
  // The place of the next `c` at or after the line being read, or the end of
  // the view: searched once with memchr and kept until passed, so the text is
  // searched once for each line-end byte, however its lines end.
  struct NextByte {
    char c;
    std::size_t at = 0;
  };
  std::size_t Find(char c, std::size_t from) const;
  void Refind(NextByte& next, std::size_t from) const;
  // Adds bytes after the view, moving the unread ones to the buffer's front
  // first; false at the end of the text or when the read failed.
  bool Fill();
  // Summarises into `rest` the bytes of a long line after its head, up to
  // `to`, and drops them from the view.
  void DropRest(std::size_t to, std::optional<Rest>& rest);

  Source source_;
  std::size_t capacity_ = 0;
  std::unique_ptr<char[]> buffer_;
  const char* data_;  // the text, or the buffer
  std::size_t size_;  // bytes in view
  std::size_t pos_ = 0;   // where the next line begins in the view
  std::size_t base_ = 0;  // the view's first byte in the whole text
  std::size_t dropped_ = 0;  // bytes of the line being read no longer in view
  NextByte cr_{'\r'};
  NextByte lf_{'\n'};
  bool at_end_;  // nothing follows the view
  bool at_start_ = true;
  bool failed_ = false;
};

}  // namespace win::profile
