/*
 * Turns a path into an open folder and a plain name in it, following symbolic links one at a time,
 * and derives hidden side names for that name. Each round examines the name relative to the folder
 * already held open, so renaming a parent folder meanwhile cannot redirect the walk. The result
 * owns the folder's descriptor, and later calls can work relative to it.
 */
#include "platform/win/profile_target.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace win::profile {
namespace {

// As many links as the kernel follows in one lookup.
constexpr int kMostLinks = 40;

struct Split {
  std::string folder;
  std::string name;
};

// "/a" gives "/" and "a", and "a" gives "." and "a"; "a/" gives an empty name, which IsPlainName
// refuses.
Split SplitPath(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(path)};
  return {slash == 0 ? "/" : std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

bool IsPlainName(const std::string& name) { return !name.empty() && name != "." && name != ".."; }

// The kernel's rule: in a sticky, world-writable folder a link is followed
// only by its owner, or when the folder's owner owns it.
bool KernelWouldFollow(int folder, const struct stat& link) {
  struct stat dir {};
  if (::fstat(folder, &dir) != 0) return false;
  const bool shared = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
  return !shared || link.st_uid == ::geteuid() || link.st_uid == dir.st_uid;
}

rtl::Result<std::string> ReadLink(int folder, const std::string& name, const struct stat& link) {
  // The spare byte exposes a link that grew after it was examined: readlinkat cuts silently, so a
  // full buffer may mean lost text. A reported size of zero falls back to PATH_MAX.
  std::string text(link.st_size > 0 ? std::size_t(link.st_size) + 1 : PATH_MAX, '\0');
  const ssize_t n = ::readlinkat(folder, name.c_str(), text.data(), text.size());
  if (n <= 0) return rtl::ErrnoError("cannot read the link ", name);
  if (std::size_t(n) == text.size()) return rtl::Error{"the link " + name + " changed as it was read"};
  text.resize(std::size_t(n));
  return text;
}

}  // namespace

rtl::Result<WriteTarget> ResolveWriteTarget(const std::string& path) {
  Split at = SplitPath(path);
  if (!IsPlainName(at.name)) return rtl::Error{"no file name in " + path};
  WriteTarget target{Fd(::open(at.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
                     std::move(at.name)};
  if (!target.folder.ok()) return rtl::ErrnoError("cannot open the folder of ", path);
  for (int links = 0;; ++links) {
    struct stat st {};
    if (::fstatat(target.folder.get(), target.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // A missing file is created; a missing link target is not.
      if (errno == ENOENT && links == 0) return target;
      return rtl::ErrnoError(links == 0 ? "cannot look at " : "a link leads nowhere from ", path);
    }
    if (!S_ISLNK(st.st_mode)) return target;
    // Tested only once another link is seen, so 40 links may be followed and the 41st fails.
    if (links == kMostLinks) return rtl::Error{"too many links from " + path};
    if (!KernelWouldFollow(target.folder.get(), st))
      return rtl::Error{"a link planted by another user is not followed from " + path};
    const rtl::Result<std::string> link = ReadLink(target.folder.get(), target.name, st);
    if (!link) return link.error();
    Split next = SplitPath(*link);
    if (!IsPlainName(next.name)) return rtl::Error{"a link from " + path + " names no file"};
    // A relative folder is resolved from the link's own folder, while openat ignores that
    // descriptor for an absolute one. The old folder must stay open until the new one is.
    if (next.folder != ".") {
      Fd folder(::openat(target.folder.get(), next.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
      if (!folder.ok())
        return rtl::ErrnoError("cannot open the folder a link leads to from ", path);
      target.folder = std::move(folder);
    }
    target.name = std::move(next.name);
  }
}

std::string SideName(std::string_view name, std::string_view suffix) {
  constexpr std::size_t kLongestName = NAME_MAX;
  std::string side = ".";
  if (1 + name.size() + suffix.size() <= kLongestName) {
    side.append(name).append(suffix);
    return side;
  }
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  // Without the unsigned cast, bytes above 127 could hash differently where char is signed.
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211u;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  // With a limit of 255 and the suffix ".lock", 232 bytes of the name remain: 1 + 232 + 1 + 16 + 5
  // = 255. The suffix must not exceed 237 bytes, or the subtraction wraps.
  side.append(name.substr(0, kLongestName - 1 - 1 - 16 - suffix.size()));
  side.append("~").append(hex).append(suffix);
  return side;
}

}  // namespace win::profile
