#pragma once
// The system's help call. Help files are HTML pages, one for each topic: a
// help file named "C:\ANY\PATH\NAME.HLP" at context number N is the page
// "name-N.html", beside the executable or else in the installed program's
// data folder, in the user's language where a folder of that language
// ("de/name-N.html") holds it. A page of its own needs no "#fragment", which
// some viewers drop. The page opens in the desktop's viewer (xdg-open,
// found on PATH), started without a shell and not waited for.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/result.h"

namespace win {

inline constexpr unsigned HELP_CONTEXT = 0x0001;

// The page of a help file's topic: an absolute path, nullopt if there is none.
std::optional<std::string> InstalledHelpPage(std::string_view help_file, std::uint32_t topic);
// The address handed to the viewer for a page.
std::string HelpAddress(std::string_view page);

// Opens a topic's page in the viewer; fails, saying why in the user's
// words, when there is no page or the viewer cannot be started.
rtl::Result<> OpenHelp(std::string_view help_file, std::uint32_t topic);
// The viewers that have ended in failure since the last call, each as what
// the user is told. Never waits; its descriptor (-1 before the first viewer
// started) turns readable when one has, for an event loop to wait on.
std::vector<rtl::Error> TakeFailedHelpViewers();
int FailedHelpViewerDescriptor();

// True when the viewer was started. `window` is not used.
bool WinHelp(std::uint32_t window, const char* help_file, unsigned command, std::uint32_t data);

}  // namespace win
