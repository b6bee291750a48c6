#pragma once
// Where things are on this system, in the place of the Windows calls of the
// same names. Paths use "/" between folders.
#include <string>

namespace win {

// The full path of the running executable.
std::string GetModuleFileName();

// The folder that stands for the Windows folder: the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), where per-user settings live.
std::string GetWindowsDirectory();

}  // namespace win
