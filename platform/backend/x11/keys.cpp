/*
 * Translates X keysyms and modifier bits into the backend's codes by range arithmetic and lookup,
 * keeping no state. VirtualKey asks the keypad table about the typed keysym, then the main table
 * about the unmodified one. Both tables answer 0 for a keysym they don't know, and that 0 is what
 * sends the lookup on.
 */
#include "platform/backend/x11/keys.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include "platform/backend/backend.h"
#include "platform/backend/virtual_keys.h"

namespace backend::x11 {
namespace {

int KeypadKey(unsigned long sym) {
  // The keypad digits are consecutive keysyms, so the offset carries over: XK_KP_7 gives kNumpad0
  // + 7.
  if (sym >= XK_KP_0 && sym <= XK_KP_9)
    return vk::kNumpad0 + static_cast<int>(sym - XK_KP_0);
  switch (sym) {
    case XK_KP_Multiply: return vk::kMultiply;
    case XK_KP_Add: return vk::kAdd;
    case XK_KP_Separator: return vk::kSeparator;
    case XK_KP_Subtract: return vk::kSubtract;
    case XK_KP_Decimal: return vk::kDecimal;
    case XK_KP_Divide: return vk::kDivide;
    case XK_KP_Enter: return vk::kReturn;
    case XK_KP_Space: return vk::kSpace;
    case XK_KP_Tab: return vk::kTab;
    // What the keypad types with Num Lock off; these share their codes with the separate
    // navigation keys in MainKey.
    case XK_KP_Home: return vk::kHome;
    case XK_KP_End: return vk::kEnd;
    case XK_KP_Prior: return vk::kPrior;
    case XK_KP_Next: return vk::kNext;
    case XK_KP_Left: return vk::kLeft;
    case XK_KP_Up: return vk::kUp;
    case XK_KP_Right: return vk::kRight;
    case XK_KP_Down: return vk::kDown;
    case XK_KP_Insert: return vk::kInsert;
    case XK_KP_Delete: return vk::kDelete;
    default: return 0;
  }
}

int MainKey(unsigned long sym) {
  // Either case gives the capital's code: XK_c is XK_a + 2, so the result is 'A' + 2, 'C'.
  if (sym >= XK_a && sym <= XK_z) return 'A' + static_cast<int>(sym - XK_a);
  if (sym >= XK_A && sym <= XK_Z) return 'A' + static_cast<int>(sym - XK_A);
  if (sym >= XK_0 && sym <= XK_9) return '0' + static_cast<int>(sym - XK_0);
  if (sym >= XK_F1 && sym <= XK_F12)
    return vk::kF1 + static_cast<int>(sym - XK_F1);
  switch (sym) {
    case XK_BackSpace: return vk::kBack;
    case XK_Tab:
    case XK_ISO_Left_Tab: return vk::kTab;
    case XK_Return: return vk::kReturn;
    case XK_Shift_L:
    case XK_Shift_R: return vk::kShift;
    case XK_Control_L:
    case XK_Control_R: return vk::kControl;
    case XK_Alt_L:
    case XK_Alt_R:
    case XK_Meta_L:
    case XK_Meta_R: return vk::kMenu;
    case XK_Escape: return vk::kEscape;
    case XK_space: return vk::kSpace;
    case XK_Prior: return vk::kPrior;
    case XK_Next: return vk::kNext;
    case XK_End: return vk::kEnd;
    case XK_Home: return vk::kHome;
    case XK_Left: return vk::kLeft;
    case XK_Up: return vk::kUp;
    case XK_Right: return vk::kRight;
    case XK_Down: return vk::kDown;
    case XK_Insert: return vk::kInsert;
    case XK_Delete: return vk::kDelete;
    default: return 0;
  }
}

}  // namespace

int VirtualKey(unsigned long typed, unsigned long base) {
  // The typed keysym must go first: keypad 8 under Num Lock types XK_KP_8, while its base is
  // XK_KP_Up, which MainKey doesn't list. On a US layout Shift+8 types an asterisk that is no
  // keypad keysym, so the base XK_8 decides.
  if (const int keypad = KeypadKey(typed)) return keypad;
  return MainKey(base);
}

// Other bits of the state, such as Caps Lock and held mouse buttons, are dropped.
unsigned Modifiers(unsigned state) {
  unsigned modifiers = 0;
  if (state & ShiftMask) modifiers |= kShift;
  if (state & ControlMask) modifiers |= kCtrl;
  if (state & Mod1Mask) modifiers |= kAlt;
  return modifiers;
}

}  // namespace backend::x11
