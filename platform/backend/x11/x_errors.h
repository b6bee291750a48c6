#pragma once
// What the program does with the X server's refusals. Some are expected and
// harmless: a request about a window that went away meanwhile (another
// client's, looked at for the stacking), the focus given to a window that
// was unmapped meanwhile, a capture of the screen the server will not give.
// Any other is a fault of the program's: it is reported on stderr once for
// each error and request, and the program goes on (Xlib's default handler
// would end it).
#include <X11/Xlib.h>

namespace backend::x11 {

bool IsHarmlessXError(const XErrorEvent& error);

// For every connection of the process.
void InstallXErrorHandler();

}  // namespace backend::x11
