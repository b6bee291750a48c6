/*
 * Answers cursor and window calls from the global Application and its windows, returning false and
 * changing nothing when either is absent.
 */
#include "platform/vcl/windows.h"

#include "platform/vcl/application.h"
#include "platform/vcl/forms/top_level_window.h"

namespace vcl {

bool GetCursorPos(TPoint* point) {
  if (!point || !Application) return false;
  *point = Application->PointerOnScreen();
  return true;
}

bool SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, unsigned flags) {
  TTopLevelWindow* target = Application ? Application->FindWindow(window) : nullptr;
  if (!target) return false;
  // SetBounds takes all four values, so SWP_NOSIZE alone keeps the present size while x and y
  // still apply.
  const int width = flags & SWP_NOSIZE ? target->Width() : cx;
  const int height = flags & SWP_NOSIZE ? target->Height() : cy;
  const int left = flags & SWP_NOMOVE ? target->Left() : x;
  const int top = flags & SWP_NOMOVE ? target->Top() : y;
  target->SetBounds(left, top, width, height);
  if (flags & SWP_SHOWWINDOW) target->ShowWindow(true);
  return true;
}

bool ShowWindow(HWND window, int command) {
  TTopLevelWindow* target = Application ? Application->FindWindow(window) : nullptr;
  if (!target) return false;
  // Read before the change, since the result is the earlier state; false can also mean no such
  // window.
  const bool was_showing = target->Showing();
  target->ShowWindow(command != SW_HIDE);
  return was_showing;
}

}  // namespace vcl
