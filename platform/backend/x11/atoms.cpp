/*
 * Builds the name list and has the server turn it into atoms in a single request, the results
 * landing at the positions of the AtomId values.
 */
#include "platform/backend/x11/atoms.h"

#include <string>

namespace backend::x11 {

Atoms InternAtoms(Display* display) {
  const std::string compositor = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
  // Keep the order of AtomId: a name out of place gives a wrong atom without any error.
  const char* names[kAtomCount] = {
      "WM_PROTOCOLS",
      "WM_DELETE_WINDOW",
      "_MOTIF_WM_HINTS",
      "_NET_WM_STATE",
      "_NET_WM_STATE_ABOVE",
      "_NET_WM_NAME",
      "UTF8_STRING",
      "_NET_WM_ICON",
      "_NET_WM_WINDOW_TYPE",
      "_NET_WM_WINDOW_TYPE_DIALOG",
      "_NET_WM_WINDOW_TYPE_TOOLTIP",
      compositor.c_str(),
      "_COMPTON_SHADOW",
      "_NET_WM_PID",
      "_NET_WM_STATE_SKIP_TASKBAR",
      "_NET_WM_STATE_SKIP_PAGER",
      "WM_S0",
      "MANAGER",
      "_NET_SUPPORTING_WM_CHECK",
      "_NET_ACTIVE_WINDOW",
  };
  Atoms atoms{};
  // False creates names the server doesn't know yet, so a missing one doesn't come back as None.
  XInternAtoms(display, const_cast<char**>(names), kAtomCount, False,
               atoms.data());
  return atoms;
}

}  // namespace backend::x11
