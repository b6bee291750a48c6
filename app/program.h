#pragma once
// The program's main block: the application on a display, the quote window,
// and the message loop until the quote window has closed.
#include "platform/backend/backend.h"

struct RunOptions {
  // The configuration dialog opens as soon as the quote window shows, as
  // Ctrl+NumPad* would open it.
  bool open_configuration = false;
  // Assistive technology that listens is shown the windows.
  bool accessible = false;
};

int RunTolvenar(backend::Backend& display, RunOptions options = {});
