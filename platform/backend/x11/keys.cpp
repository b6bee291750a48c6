/*
 * Tests each mask separately, so other state bits drop out: Shift with Caps Lock gives just
 * kShift.
 */
#include "platform/backend/x11/keys.h"

#include <X11/X.h>

#include "platform/backend/backend.h"

namespace backend::x11 {

unsigned Modifiers(unsigned state) {
  unsigned modifiers = 0;
  if (state & ShiftMask) modifiers |= kShift;
  if (state & ControlMask) modifiers |= kCtrl;
  if (state & Mod1Mask) modifiers |= kAlt;
  return modifiers;
}

}  // namespace backend::x11
