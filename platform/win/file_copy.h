#pragma once
// A copy of a file under a new name that appears whole or not at all: a
// crash, a full disk or a second copy of the program at the same moment
// leaves either no file or the complete copy, and never replaces a file
// that is there already.
#include <string>

#include "platform/rtl/result.h"

namespace win {

// Fails, saying why, when `to` could not be made; succeeds also when another
// process made it first. `to` gets mode 0666 less the umask.
rtl::Result<> CopyToNewFile(const std::string& from, const std::string& to);

}  // namespace win
