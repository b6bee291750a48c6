#pragma once
// The program's main block: the application on a display, the quote window,
// and the message loop until the quote window has closed.
#include "platform/backend/backend.h"

int RunTolvenar(backend::Backend& display);
