/*
 * Cuts a text into lines while holding only a window of it in view. Next looks for the nearest
 * line end in the window; while that is undecided, it has DropRest shrink an overlong line and
 * Fill bring in more bytes. Positions inside the window are relative, and base_ turns them into
 * places in the whole text. The cached places of the next CR and LF must be shifted whenever bytes
 * move.
 */
#include "platform/win/profile_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace win::profile {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void LongLineRest::Add(std::string_view bytes) {
  // The "=" is sought in all the bytes, even after a NUL; the other findings stop at the first
  // NUL.
  if (!equals && std::memchr(bytes.data(), '=', bytes.size())) equals = true;
  if (nul) return;
  if (const std::size_t at = bytes.find('\0'); at != std::string_view::npos) {
    bytes = bytes.substr(0, at);
    nul = true;
  }
  // Searched from the back, so the first hit is the last non-blank byte. A later piece with only
  // blanks leaves the earlier finding.
  for (std::size_t i = bytes.size(); i-- > 0;)
    if (!IsBlank(bytes[i])) {
      more = true;
      last = bytes[i];
      break;
    }
}

LineReader::LineReader(std::string_view text)
    : data_(text.data()), size_(text.size()), at_end_(true) {
  // Searched here because Fill, which otherwise updates these places, does nothing for a text in
  // memory.
  cr_.at = Find(cr_.c, 0);
  lf_.at = Find(lf_.c, 0);
}

LineReader::LineReader(Source source, std::size_t buffer_size)
    : source_(std::move(source)),
      capacity_(std::max<std::size_t>(buffer_size, 1)),
      buffer_(std::make_unique_for_overwrite<char[]>(capacity_)),
      data_(buffer_.get()),
      size_(0),
      at_end_(false) {}

std::size_t LineReader::Find(char c, std::size_t from) const {
  // An absent file is a view without a buffer, which memchr may not see.
  if (from >= size_) return size_;
  const void* at = std::memchr(data_ + from, c, size_ - from);
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) - data_) : size_;
}

void LineReader::Refind(NextByte& next, std::size_t from) const {
  if (next.at < from) next.at = Find(next.c, from);
}

bool LineReader::Fill() {
  if (at_end_) return false;
  // Neither cached place lies before pos_, so the subtractions cannot wrap.
  if (pos_ > 0) {
    size_ -= pos_;
    std::memmove(buffer_.get(), buffer_.get() + pos_, size_);
    base_ += pos_;
    cr_.at -= pos_;
    lf_.at -= pos_;
    pos_ = 0;
  }
  if (size_ == capacity_) {
    auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
    std::memcpy(larger.get(), buffer_.get(), size_);
    buffer_ = std::move(larger);
    data_ = buffer_.get();
    capacity_ *= 2;
  }
  const std::optional<std::size_t> got = source_(buffer_.get() + size_, capacity_ - size_);
  if (!got) {
    failed_ = true;
    return false;
  }
  if (*got == 0) {
    at_end_ = true;
    return false;
  }
  // A cached place equal to the old size means "not found", so only the new bytes need searching.
  const std::size_t searched = size_;
  size_ += *got;
  // A byte not found so far may be among the new ones.
  if (cr_.at == searched) cr_.at = Find(cr_.c, searched);
  if (lf_.at == searched) lf_.at = Find(lf_.c, searched);
  return true;
}

void LineReader::DropRest(std::size_t to, std::optional<Rest>& rest) {
  const std::size_t head_end = pos_ + kLongLine;
  if (to <= head_end) return;
  const std::size_t count = to - head_end;
  if (!rest) rest.emplace();
  rest->Add({data_ + head_end, count});
  // Writes to the buffer, which a text in memory lacks; Next gets here only while at_end_ is
  // false, so never for such a text.
  std::memmove(buffer_.get() + head_end, buffer_.get() + to, size_ - to);
  size_ -= count;
  cr_.at -= count;
  lf_.at -= count;
  dropped_ += count;
}

bool LineReader::Next(Line& line) {
  if (failed_) return false;
  if (at_start_) {
    // The first bytes of a mark alone do not tell a mark from a line.
    while (size_ < kByteOrderMark.size() && Fill()) {
    }
    if (failed_) return false;
    if (std::string_view(data_, size_).starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
    at_start_ = false;
  }
  line.rest.reset();
  std::size_t content_end = 0;
  std::size_t end = 0;
  for (;;) {
    if (pos_ == size_ && at_end_) return false;
    // A CR that is the last byte in view waits for more bytes, or a CR LF split between two reads
    // would count as two line ends.
    if (cr_.at < lf_.at && (cr_.at + 1 < size_ || at_end_)) {
      content_end = cr_.at;
      end = content_end + 1;
      if (end < size_ && data_[end] == '\n') ++end;
      break;
    }
    if (lf_.at < cr_.at) {
      content_end = lf_.at;
      end = content_end + 1;
      break;
    }
    if (cr_.at == size_ && at_end_) {
      content_end = end = size_;
      break;
    }
    // More bytes may still change where the line ends: it has no line end
    // in view, or its CR is the last byte in view and may begin a CR LF.
    DropRest(cr_.at, line.rest);
    // Reaching the end of the text is no failure: the loop runs again and, with at_end_ set,
    // closes the last line.
    if (!Fill() && failed_) return false;
  }
  // begin is taken before the dropped bytes are added to base_, as they lay after the line's head.
  // With 1808 bytes dropped from a line at 0, an end at 8192 in view is reported as 10000.
  line.begin = base_ + pos_;
  base_ += std::exchange(dropped_, 0);
  line.content_end = base_ + content_end;
  line.end = base_ + end;
  const std::size_t length = content_end - pos_;
  line.text = {data_ + pos_, std::min(length, kLongLine)};
  // Bytes past the head that are still in view join the summary last, in text order.
  if (length > kLongLine) {
    if (!line.rest) line.rest.emplace();
    line.rest->Add({data_ + pos_ + kLongLine, length - kLongLine});
  }
  line.line_end = {data_ + content_end, end - content_end};
  pos_ = end;
  Refind(cr_, pos_);
  Refind(lf_, pos_);
  return true;
}

}  // namespace win::profile
