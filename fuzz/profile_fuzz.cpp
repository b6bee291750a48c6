// Feeds arbitrary bytes to the profile parser, its edits and the number
// reading rule. Besides crashes and hangs it checks the store's promises:
// every edit lies within the text, a value set reads back as set, a value
// read from the file in small chunks is the one in the whole text, and an
// update that reads the file in small chunks writes what the whole-text edit
// gives.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win/profile_file.h"
#include "platform/win/profile_text.h"
#include "store/number_text.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

std::string Apply(std::string_view text, const win::profile::Edit& edit) {
  Check(edit.begin <= edit.end && edit.end <= text.size());
  std::string out(text.substr(0, edit.begin));
  out.append(edit.insert).append(text.substr(edit.end));
  return out;
}

// A file in memory that holds the current input, opened afresh by path.
class InputFile {
 public:
  InputFile() : fd_(::memfd_create("profile_fuzz", MFD_CLOEXEC)) { Check(fd_ >= 0); }
  ~InputFile() { ::close(fd_); }
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  const std::string& Hold(std::string_view text) {
    Check(::ftruncate(fd_, 0) == 0);
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::pwrite(fd_, text.data() + done, text.size() - done,
                                 static_cast<off_t>(done));
      Check(n > 0);
      done += static_cast<std::size_t>(n);
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_ = "/proc/self/fd/" + std::to_string(fd_);
};

// A real file for UpdateFile, which replaces it by rename: in a folder of
// its own on a memory file system, where flushing costs little.
class UpdatedFile {
 public:
  UpdatedFile() {
    char pattern[] = "/dev/shm/profile_fuzz.XXXXXX";
    Check(::mkdtemp(pattern) != nullptr);
    folder_ = pattern;
    path_ = folder_ + "/tolvenar.dat";
  }
  ~UpdatedFile() { std::filesystem::remove_all(folder_); }
  UpdatedFile(const UpdatedFile&) = delete;
  UpdatedFile& operator=(const UpdatedFile&) = delete;

  const std::string& Hold(std::string_view text) {
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    Check(fd >= 0);
    Check(::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()));
    ::close(fd);
    return path_;
  }
  std::string Bytes() const {
    std::string bytes;
    const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    Check(fd >= 0);
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) bytes.append(chunk, std::size_t(n));
    ::close(fd);
    return bytes;
  }

 private:
  std::string folder_;
  std::string path_;
};

// A name for the chunked read: a fixed one or a piece of the input, so that
// names of the input's own sections and keys come up.
std::string NameFrom(std::string_view text, std::uint8_t choice, std::uint8_t at,
                     std::string_view fixed) {
  if (choice % 2 == 0 || text.empty()) return std::string(fixed);
  return std::string(text.substr(at % text.size(), choice / 2 % 9));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto byte = [&](std::size_t i) { return i < size ? data[i] : std::uint8_t{0}; };
  // Names and a value taken from the input's first bytes, as plain text.
  const std::string section = size > 0 && data[0] % 2 ? "config" : "data";
  const std::string key = size > 1 ? std::to_string(data[1] % 8) : "r";
  const std::string value = size > 2 ? std::to_string(data[2]) : "";

  (void)store::ParseNumberText(text, '.');
  (void)store::ParseNumberText(text, ',');

  static InputFile file;
  const std::string read_section = NameFrom(text, byte(3), byte(4), section);
  const std::string read_key = NameFrom(text, byte(5), byte(6), key);
  const std::size_t buffer = 1 + byte(7) % 7;
  const auto whole = win::profile::FindValue(text, read_section, read_key);
  const auto chunked = win::profile::ReadValue(file.Hold(text), read_section, read_key, buffer);
  Check(chunked == (whole ? std::optional<std::string>(*whole) : std::nullopt));

  if (const auto edit = win::profile::SetValue(text, section, key, value)) {
    const std::string after = Apply(text, *edit);
    const auto read = win::profile::FindValue(after, section, key);
    Check(read && *read == value);
  }
  const auto removed_entry = win::profile::RemoveEntry(text, section, key);
  if (removed_entry) Apply(text, *removed_entry);
  const auto removed_section = win::profile::RemoveSection(text, section);
  if (removed_section) Apply(text, *removed_section);

  static UpdatedFile updated;
  const std::string& path = updated.Hold(text);
  const std::size_t update_buffer = 1 + byte(8) % 9;
  std::optional<win::profile::Edit> expected;
  std::optional<rtl::Result<win::profile::Update>> result;
  switch (byte(9) % 3) {
    case 0:
      expected = win::profile::SetValue(text, section, key, value);
      result = win::profile::UpdateFile(
          path, win::profile::EditSearch::SetValue(section, key, value), update_buffer);
      break;
    case 1:
      expected = removed_entry;
      result = win::profile::UpdateFile(
          path, win::profile::EditSearch::RemoveEntry(section, key), update_buffer);
      break;
    default:
      expected = removed_section;
      result = win::profile::UpdateFile(path, win::profile::EditSearch::RemoveSection(section),
                                        update_buffer);
  }
  Check(*result && **result == (expected ? win::profile::Update::kWritten
                                         : win::profile::Update::kUnchanged));
  Check(updated.Bytes() == (expected ? Apply(text, *expected) : std::string(text)));
  return 0;
}
