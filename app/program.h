#pragma once
// The program's main block: the application on a display, the quote window,
// and the message loop until the quote window has closed. With
// `open_configuration` the configuration dialog opens as soon as the quote
// window shows, as Ctrl+NumPad* would open it.
#include "platform/backend/backend.h"

int RunTolvenar(backend::Backend& display, bool open_configuration = false);
