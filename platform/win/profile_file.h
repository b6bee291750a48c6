#pragma once
// The data file on disk. Reading a value, and reading for an update, stop as
// soon as the answer is certain, so a key near the top of a long file costs
// one small read and the memory it takes does not grow with the file.
// Updating runs under the data file's lock (profile_lock.h), so that two
// copies of the program never interleave their read-modify-write, and
// replaces the file atomically: the new content goes to a temporary file in
// the same folder, is flushed, and is renamed over the old one, after which
// the folder is flushed; a change of the same length within one 512-byte
// sector is written over the old bytes instead. A crash at any moment leaves
// the old file or the new one, whole. Symbolic links are followed where the kernel would follow them
// (profile_target.h): the link's target is replaced, never the link. Memory
// stays bounded: the bytes outside the edit are copied from the old file.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/result.h"
#include "platform/win/profile_text.h"

namespace win::profile {

inline constexpr std::size_t kReadBufferSize = 64 * 1024;

// What FindValue would find in the whole file; nullopt also when the file is
// missing or cannot be read. The file is read through a LineReader whose
// buffer starts at `buffer_size` bytes; tests make it tiny to put read
// boundaries everywhere.
std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                     std::string_view key,
                                     std::size_t buffer_size = kReadBufferSize);

enum class Update {
  kWritten,
  kUnchanged,  // the edit found nothing to change; the file was not touched
};

// Reads the current content (empty when the file does not exist) only until
// `search` has decided its edit, and applies it: the new file is the bytes
// before the edit, its text, and the rest, the kernel copying both parts from
// the old file. Fails, saying why, when the file is read-only for this user
// (it is not touched), when the lock is not had within kLockWait, or when a
// step fails (a read, the folder, disk full, ...); the old file then
// stands. A new file gets mode 0666 less the umask; an existing one keeps its
// mode (and owner, where we may set it). `buffer_size` as for ReadValue.
rtl::Result<Update> UpdateFile(const std::string& path, EditSearch search,
                               std::size_t buffer_size = kReadBufferSize);

}  // namespace win::profile
