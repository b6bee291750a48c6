#pragma once
// The X atoms the backend names, interned together at start-up.
#include <X11/Xlib.h>

#include <array>

namespace backend::x11 {

enum AtomId {
  kWmProtocols,
  kWmDeleteWindow,
  kMotifWmHints,
  kNetWmState,
  kNetWmStateAbove,
  kNetWmName,
  kUtf8String,
  kNetWmIcon,
  kNetWmWindowType,
  kNetWmWindowTypeDialog,
  kNetWmWindowTypeTooltip,
  kNetWmCmSelection,  // _NET_WM_CM_S<screen>: owned by a compositing manager
  kComptonShadow,     // 0 asks picom and its kin for no shadow
  kNetWmPid,
  kNetWmStateSkipTaskbar,
  kNetWmStateSkipPager,
  kWmS0,
  kManager,
  kNetSupportingWmCheck,
  kNetActiveWindow,
  kAtomCount,
};

using Atoms = std::array<Atom, kAtomCount>;

// One round trip for all of them.
Atoms InternAtoms(Display* display);

}  // namespace backend::x11
