#pragma once
// Where a write of the data file lands, and the names of the store's own
// files beside it.
#include <optional>
#include <string>
#include <string_view>

#include "platform/rtl/result.h"
#include "platform/win/profile_fd.h"

namespace win::profile {

// The folder that holds the file to replace, and its name there.
struct WriteTarget {
  Fd folder;
  std::string name;
};

// The path itself, or the final target of its symbolic links. A link is
// followed only where the kernel's rule against links planted by others
// (fs.protected_symlinks) lets it be followed: in a sticky, world-writable
// folder only a link of the writer's own or of the folder's owner. That rule
// holds here whether or not the kernel enforces it, so that a write can never
// reach a file that the planter could not write. Fails, saying why, also for
// a dangling link and a folder that cannot be opened.
rtl::Result<WriteTarget> ResolveWriteTarget(const std::string& path);

// A hidden name beside `name`: "." name suffix, with the name shortened and
// a hash of it added where that would pass the system's limit on names, so
// that every data file's side names stay distinct and writable.
std::string SideName(std::string_view name, std::string_view suffix);

}  // namespace win::profile
