#pragma once
// The system's help call. Help files are HTML pages, one for each topic: a
// help file named "C:\ANY\PATH\NAME.HLP" at context number N is the page
// "name-N.html", beside the executable or else in the installed program's
// data folder. A page of its own needs no "#fragment", which some viewers
// drop. The page opens in the desktop's viewer (xdg-open, found on PATH),
// started without a shell and not waited for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

inline constexpr unsigned HELP_CONTEXT = 0x0001;

// The page of a help file's topic: an absolute path, nullopt if there is none.
std::optional<std::string> InstalledHelpPage(std::string_view help_file, std::uint32_t topic);
// The address handed to the viewer for a page.
std::string HelpAddress(std::string_view page);

// True when the viewer was started. `window` is not used.
bool WinHelp(std::uint32_t window, const char* help_file, unsigned command, std::uint32_t data);

}  // namespace win
