#pragma once
// The system's help call. Help files are HTML pages installed beside the
// executable: a help file named "C:\ANY\PATH\NAME.HLP" is the page
// "name.html" in the executable's folder, and a context number is the
// anchor of that topic in it. The page opens in the desktop's viewer
// (xdg-open, found on PATH), started without a shell and not waited for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace win {

inline constexpr unsigned HELP_CONTEXT = 0x0001;

// The page a help file stands for: an absolute path, nullopt if there is none.
std::optional<std::string> InstalledHelpPage(std::string_view help_file);
// The address handed to the viewer for a page and topic.
std::string HelpAddress(std::string_view page, std::uint32_t topic);

// True when the viewer was started. `window` is not used.
bool WinHelp(std::uint32_t window, const char* help_file, unsigned command, std::uint32_t data);

}  // namespace win
