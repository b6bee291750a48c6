#pragma once
// A copy of a file under a new name that appears whole or not at all: a
// crash, a full disk or a second copy of the program at the same moment
// leaves either no file or the complete copy, and never replaces a file
// that is there already.
#include <string>

namespace win {

// False when `to` could not be made; true also when another process made it
// first. `to` gets mode 0666 less the umask.
bool CopyToNewFile(const std::string& from, const std::string& to);

}  // namespace win
