#pragma once
// The system's window calls that the program makes on its own windows,
// which are the class library's.
#include "platform/vcl/graphics/geometry.h"
#include "platform/vcl/messages.h"

namespace vcl {

inline constexpr HWND HWND_TOPMOST = HWND(-1);
inline constexpr unsigned SWP_NOSIZE = 0x0001;
inline constexpr unsigned SWP_NOMOVE = 0x0002;
inline constexpr unsigned SWP_NOACTIVATE = 0x0010;
inline constexpr unsigned SWP_SHOWWINDOW = 0x0040;
inline constexpr int SW_HIDE = 0;

// The mouse cursor's hot spot on the screen.
bool GetCursorPos(TPoint* point);
// Moves, sizes and shows a window of the application. Every window of the
// application that is shown stands above the others already.
bool SetWindowPos(HWND window, HWND insert_after, int x, int y, int cx, int cy, unsigned flags);
bool ShowWindow(HWND window, int command);

}  // namespace vcl
