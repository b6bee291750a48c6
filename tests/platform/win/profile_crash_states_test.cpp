// Every state that a power cut during a write may leave on disk reads back
// as the old file or the new one, byte for byte. The store's own file-system
// calls are recorded through the linker (--wrap: each call below reaches the
// system unchanged and is noted), and the states are built from the record
// under this model of ext4 in its default ordered mode:
// - data written to a file and not yet flushed (fsync, fdatasync) may be on
//   disk in any part, at 512-byte granularity: each such sector holds its
//   old bytes (zeros beyond the old end) or its new ones, and the file's size
//   may be its flushed size or any size it had since;
// - changes of names (create, link, rename, unlink) are journaled in the
//   order made: any prefix of those not yet flushed may be on disk, and a
//   flush of the folder puts them all there; a file's flush does not;
// - a flush puts the flushed file's data and size on disk.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/win/profile.h"
#include "platform/win/profile_text.h"
#include "tests/support/temp_folder.h"

namespace {

struct Op {
  enum Kind { kNewFile, kWrite, kSyncFile, kSyncFolder, kName, kRename, kUnlink };
  explicit Op(Kind k, ino_t i = 0, std::string n = {}, std::string t = {}, off_t at = 0,
              std::string b = {})
      : kind(k), inode(i), name(std::move(n)), to(std::move(t)), offset(at), bytes(std::move(b)) {}
  Kind kind;
  ino_t inode;
  std::string name;  // kName, kRename (from), kUnlink
  std::string to;    // kRename
  off_t offset;      // kWrite
  std::string bytes;
};

// What the store did in the folder being watched.
struct Record {
  bool on = false;
  dev_t device = 0;
  ino_t folder = 0;
  std::set<ino_t> files;  // the files in it that the store opened
  std::vector<Op> ops;
} record;

bool IsWatchedFolder(int dirfd) {
  struct stat st {};
  return record.on && ::fstat(dirfd, &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_dev == record.device && st.st_ino == record.folder;
}

std::optional<ino_t> WatchedFile(int fd) {
  struct stat st {};
  if (!record.on || ::fstat(fd, &st) != 0 || st.st_dev != record.device ||
      !record.files.contains(st.st_ino))
    return std::nullopt;
  return st.st_ino;
}

void NoteWrite(int fd, off_t offset, const void* data, ssize_t written) {
  if (written <= 0) return;
  if (const std::optional<ino_t> inode = WatchedFile(fd))
    record.ops.emplace_back(Op::kWrite, *inode, "", "", offset,
                            std::string(static_cast<const char*>(data), std::size_t(written)));
}

}  // namespace

extern "C" {
int __real_openat(int, const char*, int, ...);
ssize_t __real_write(int, const void*, size_t);
ssize_t __real_pwrite(int, const void*, size_t, off_t);
ssize_t __real_copy_file_range(int, loff_t*, int, loff_t*, size_t, unsigned);
int __real_fsync(int);
int __real_fdatasync(int);
int __real_linkat(int, const char*, int, const char*, int);
int __real_renameat(int, const char*, int, const char*);
int __real_unlinkat(int, const char*, int);

int __wrap_openat(int dirfd, const char* path, int flags, ...) {
  mode_t mode = 0;
  if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  const bool watched = IsWatchedFolder(dirfd);
  const bool unnamed = (flags & O_TMPFILE) == O_TMPFILE;
  struct stat st {};
  const bool existed = watched && !unnamed && ::fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
  const int fd = __real_openat(dirfd, path, flags, mode);
  if (fd >= 0 && watched && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    record.files.insert(st.st_ino);
    if (unnamed || ((flags & O_CREAT) && !existed))
      record.ops.emplace_back(Op::kNewFile, st.st_ino);
    if (!unnamed && (flags & O_CREAT) && !existed)
      record.ops.emplace_back(Op::kName, st.st_ino, path);
  }
  return fd;
}

ssize_t __wrap_write(int fd, const void* data, size_t size) {
  const off_t at = ::lseek(fd, 0, SEEK_CUR);
  const ssize_t n = __real_write(fd, data, size);
  NoteWrite(fd, at, data, n);
  return n;
}

ssize_t __wrap_pwrite(int fd, const void* data, size_t size, off_t offset) {
  const ssize_t n = __real_pwrite(fd, data, size, offset);
  NoteWrite(fd, offset, data, n);
  return n;
}

ssize_t __wrap_copy_file_range(int in, loff_t* in_at, int out, loff_t* out_at, size_t size,
                               unsigned flags) {
  const off_t from = in_at ? *in_at : ::lseek(in, 0, SEEK_CUR);
  const off_t to = out_at ? *out_at : ::lseek(out, 0, SEEK_CUR);
  const ssize_t n = __real_copy_file_range(in, in_at, out, out_at, size, flags);
  if (n > 0 && WatchedFile(out)) {
    std::string bytes(std::size_t(n), '\0');
    if (::pread(in, bytes.data(), bytes.size(), from) == n) NoteWrite(out, to, bytes.data(), n);
  }
  return n;
}

static void NoteSync(int fd) {
  if (IsWatchedFolder(fd))
    record.ops.emplace_back(Op::kSyncFolder);
  else if (const std::optional<ino_t> inode = WatchedFile(fd))
    record.ops.emplace_back(Op::kSyncFile, *inode);
}

int __wrap_fsync(int fd) {
  const int result = __real_fsync(fd);
  if (result == 0) NoteSync(fd);
  return result;
}

int __wrap_fdatasync(int fd) {
  const int result = __real_fdatasync(fd);
  if (result == 0) NoteSync(fd);
  return result;
}

int __wrap_linkat(int from_dir, const char* from, int to_dir, const char* to, int flags) {
  const int result = __real_linkat(from_dir, from, to_dir, to, flags);
  struct stat st {};
  if (result == 0 && IsWatchedFolder(to_dir) && ::fstatat(to_dir, to, &st, AT_SYMLINK_NOFOLLOW) == 0)
    record.ops.emplace_back(Op::kName, st.st_ino, to);
  return result;
}

int __wrap_renameat(int from_dir, const char* from, int to_dir, const char* to) {
  const int result = __real_renameat(from_dir, from, to_dir, to);
  if (result == 0 && IsWatchedFolder(from_dir) && IsWatchedFolder(to_dir))
    record.ops.emplace_back(Op::kRename, 0, from, to);
  return result;
}

int __wrap_unlinkat(int dir, const char* name, int flags) {
  const int result = __real_unlinkat(dir, name, flags);
  if (result == 0 && IsWatchedFolder(dir)) record.ops.emplace_back(Op::kUnlink, 0, name);
  return result;
}
}  // extern "C"

namespace {

constexpr std::size_t kSector = 512;
constexpr std::size_t kMostUncertainSectors = 12;  // 4096 states of one file at one moment

// A file as the disk may hold it: its flushed bytes and those written since.
struct File {
  std::string flushed;
  std::string now;
  std::set<std::size_t> pending;  // sectors written since the last flush
  std::set<std::size_t> sizes;    // sizes it had since the last flush
};

struct Disk {
  std::map<ino_t, File> files;
  std::map<std::string, ino_t> names;  // as flushed
  std::vector<Op> unflushed_names;

  void Apply(const Op& op) {
    switch (op.kind) {
      case Op::kNewFile:
        files[op.inode] = File();
        break;
      case Op::kWrite: {
        File& f = files[op.inode];
        const std::size_t end = std::size_t(op.offset) + op.bytes.size();
        if (f.now.size() < end) f.now.resize(end, '\0');
        f.now.replace(std::size_t(op.offset), op.bytes.size(), op.bytes);
        for (std::size_t s = std::size_t(op.offset) / kSector; s * kSector < end; ++s) f.pending.insert(s);
        f.sizes.insert(f.now.size());
        break;
      }
      case Op::kSyncFile: {
        File& f = files[op.inode];
        f.flushed = f.now;
        f.pending.clear();
        f.sizes.clear();
        break;
      }
      case Op::kSyncFolder:
        for (const Op& name_op : unflushed_names) Rename(names, name_op);
        unflushed_names.clear();
        break;
      case Op::kName:
      case Op::kRename:
      case Op::kUnlink:
        unflushed_names.push_back(op);
    }
  }

  static void Rename(std::map<std::string, ino_t>& names, const Op& op) {
    if (op.kind == Op::kName) names[op.name] = op.inode;
    if (op.kind == Op::kUnlink) names.erase(op.name);
    if (op.kind == Op::kRename) {
      const auto from = names.find(op.name);
      if (from == names.end()) return;
      const ino_t inode = from->second;
      names.erase(from);
      names[op.to] = inode;
    }
  }

  // Every content that `file` may show after a power cut now; nullopt when
  // more sectors are in doubt than are enumerated (some mixture is then torn).
  static std::optional<std::vector<std::string>> Contents(const File& f) {
    std::vector<std::size_t> doubtful;
    for (const std::size_t s : f.pending) {
      const auto part = [&](const std::string& bytes) {
        std::string sector = s * kSector < bytes.size() ? bytes.substr(s * kSector, kSector) : "";
        sector.resize(kSector, '\0');
        return sector;
      };
      if (part(f.flushed) != part(f.now)) doubtful.push_back(s);
    }
    if (doubtful.size() > kMostUncertainSectors) return std::nullopt;
    std::set<std::size_t> sizes = f.sizes;
    sizes.insert(f.flushed.size());
    std::vector<std::string> contents;
    for (const std::size_t size : sizes)
      for (std::size_t mask = 0; mask < (std::size_t{1} << doubtful.size()); ++mask) {
        std::string bytes = f.now;
        bytes.resize(std::max(bytes.size(), size), '\0');
        for (std::size_t i = 0; i < doubtful.size(); ++i)
          if (mask & (std::size_t{1} << i))
            for (std::size_t at = doubtful[i] * kSector; at < (doubtful[i] + 1) * kSector && at < bytes.size(); ++at)
              bytes[at] = at < f.flushed.size() ? f.flushed[at] : '\0';
        bytes.resize(size);
        contents.push_back(std::move(bytes));
      }
    return contents;
  }
};

struct Case {
  const char* name;
  std::optional<std::string> before;  // nullopt: no file yet
  const char* key;
  const char* value;
};

std::string TenMegabytes() {
  std::string text = "[config]\r\nr=29999\r\nc=32767\r\n[data]\r\n";
  for (int i = 1; text.size() < 10 * 1024 * 1024; ++i)
    text += std::to_string(i) + "=Quotation " + std::to_string(i) + ", long enough to fill a line.\r\n";
  return text;
}

TEST(ProfileCrashStates, EveryStateAPowerCutLeavesIsTheOldOrTheNewFile) {
  const Case cases[] = {
      {"change a value in place", "; mine\n[config]\nr=1\nc=25\n[data]\n1=a\n", "r", "2"},
      {"change a value across a sector boundary",
       "; " + std::string(495, 'p') + "\n[config]\nr=29999\n", "r", "30000"},
      {"change a value to a longer one", "[config]\nr=9\nc=25\n[data]\n1=a\n", "r", "10"},
      {"add a key", "[config]\nr=1\n[data]\n1=a\n", "t", "9"},
      {"add a section", "[data]\n1=a\n", "r", "2"},
      {"a CRLF file", "[config]\r\nr=1\r\n[data]\r\n1=a\r\n", "r", "2"},
      {"a file without a final newline", "[config]\nr=1", "r", "2"},
      {"a 10 MB file", TenMegabytes(), "r", "30000"},
      {"a new file", std::nullopt, "r", "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test_support::TempFolder dir;
    const std::string path = dir.File("tolvenar.dat");
    Disk disk;
    if (c.before) {
      test_support::WriteBytes(path, *c.before);
      struct stat st {};
      ASSERT_EQ(::stat(path.c_str(), &st), 0);
      disk.files[st.st_ino].flushed = disk.files[st.st_ino].now = *c.before;
      disk.names["tolvenar.dat"] = st.st_ino;
      record.files = {st.st_ino};
    }
    const auto edit = win::profile::SetValue(c.before.value_or(""), "config", c.key, c.value);
    ASSERT_TRUE(edit);
    std::string after = c.before.value_or("");
    after.replace(edit->begin, edit->end - edit->begin, edit->insert);

    struct stat folder {};
    ASSERT_EQ(::stat(dir.path().c_str(), &folder), 0);
    record.device = folder.st_dev;
    record.folder = folder.st_ino;
    record.ops.clear();
    record.on = true;
    const bool written = win::WritePrivateProfileString("config", c.key, c.value, path.c_str());
    record.on = false;
    ASSERT_TRUE(written);
    ASSERT_EQ(test_support::ReadBytes(path), after);

    // Before every call and after it, with every prefix of the unflushed
    // changes of names.
    int states = 0, as_new = 0;
    for (std::size_t done = 0; done <= record.ops.size(); ++done) {
      if (done > 0) disk.Apply(record.ops[done - 1]);
      for (std::size_t persisted = 0; persisted <= disk.unflushed_names.size(); ++persisted) {
        std::map<std::string, ino_t> names = disk.names;
        for (std::size_t i = 0; i < persisted; ++i) Disk::Rename(names, disk.unflushed_names[i]);
        const auto named = names.find("tolvenar.dat");
        if (named == names.end()) {
          ++states;
          EXPECT_FALSE(c.before) << "no file after call " << done;
          continue;
        }
        const auto contents = Disk::Contents(disk.files.at(named->second));
        ASSERT_TRUE(contents) << "too many sectors in doubt after call " << done;
        for (const std::string& content : *contents) {
          ++states;
          as_new += content == after;
          EXPECT_TRUE(content == after || (c.before && content == *c.before))
              << "torn after call " << done << " of " << record.ops.size() << ", with " << persisted
              << " of " << disk.unflushed_names.size() << " name changes on disk: " << content.size()
              << " bytes";
        }
      }
    }
    // The record holds the whole write: with everything on disk, the file
    // is the new one.
    std::map<std::string, ino_t> names = disk.names;
    for (const Op& op : disk.unflushed_names) Disk::Rename(names, op);
    ASSERT_TRUE(names.contains("tolvenar.dat"));
    EXPECT_EQ(disk.files.at(names.at("tolvenar.dat")).now, after);
    EXPECT_GT(as_new, 0);
    EXPECT_GT(states, as_new);
  }
}

}  // namespace
