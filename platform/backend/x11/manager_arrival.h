#pragma once
// A window manager started after the program (at a login both start
// together) takes the program's windows on and then focuses a window of its
// own: the keyboard would stay away from the program until a click. So its
// arrival is watched for on the root window, and the program's active
// window asks for the focus once more, as a newly mapped window does.
#include <X11/Xlib.h>

#include "platform/backend/x11/atoms.h"

namespace backend::x11 {

// What the root window must report for ArrivalOfManager to see: the
// MANAGER message (sent to the root's structure listeners) and property changes.
inline constexpr long kManagerArrivalMask = StructureNotifyMask | PropertyChangeMask;

// Whether a root event tells that a window manager has just started: it
// announces that it owns WM_S0, or it sets _NET_SUPPORTING_WM_CHECK.
bool ArrivalOfManager(const XEvent& root_event, const Atoms& atoms);

// Asks the window manager to activate `window`, as an application asks for
// a window of its own (_NET_ACTIVE_WINDOW with the application as source).
void AskToActivate(Display* display, const Atoms& atoms, Window window);

}  // namespace backend::x11
