#pragma once
// Where things are on this system, in the place of the Windows calls of the
// same names. Paths use "/" between folders.
#include <string>
#include <string_view>

namespace win {

// The full path of the running executable; without /proc, from the path it
// was started by.
std::string GetModuleFileName();

// The folder that stands for the Windows folder: the user's configuration
// folder ($XDG_CONFIG_HOME, else ~/.config), where per-user settings live.
std::string GetWindowsDirectory();

// The folder (ending in "/") of a file that the program keeps beside its
// executable. A copied or per-user install keeps it there: when the file is
// there already, or when the folder is the user's to write and is not an
// installed program's. An installed program (one with its data folder,
// share/tolvenar/, beside its bin/) and one in a folder the user may not
// write keep it in the user's own data folder, $XDG_DATA_HOME/tolvenar/
// (else ~/.local/share/tolvenar/). Looks only; changes nothing.
std::string ApplicationFileFolder(std::string_view file_name);

// The same folder, and where it is the user's data folder, the user's copy
// of the installed sample is made there (folders included) unless the user
// has the file already. The copy appears whole or not at all; when it
// cannot be made, one line on stderr says why.
std::string ProvideApplicationFile(std::string_view file_name);

// Whether `path`, a missing file, is the user's copy of an installed sample
// that a start has yet to make: it is never to be made from nothing, which
// would stand in the sample's place for good.
bool AwaitsCopyOfSample(const std::string& path);

// The installed program's own files (help pages, samples): share/tolvenar/
// beside the executable's bin/ folder, found from where the executable is,
// so that an unpacked package works wherever it lies. Ends in "/".
std::string InstalledDataFolder();

// Where the program's message catalogues are, found from the executable's
// place as well: "locale" beside it (a copied install, the build tree),
// else the installed program's share/locale/ beside bin/.
std::string CatalogueFolder();

}  // namespace win
