#pragma once
// The program's main block: the application on a display, the quote window,
// and the message loop until the quote window has closed.
#include "platform/backend/backend.h"

// With `accessible`, assistive technology that listens is shown the windows.
int RunTolvenar(backend::Backend& display, bool accessible = false);
