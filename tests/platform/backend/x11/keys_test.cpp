#include <gtest/gtest.h>
// After gtest: X.h defines names such as None as macros.
#include <X11/X.h>
#include <X11/keysym.h>

#include "platform/backend/backend.h"
#include "platform/backend/virtual_keys.h"
#include "platform/backend/x11/keys.h"

namespace backend::x11 {
namespace {

TEST(X11Keys, KeysymsReadAsWindowsVirtualKeys) {
  const struct {
    unsigned long typed, base;
    int vk;
  } cases[] = {
      {XK_KP_Multiply, XK_KP_Multiply, vk::kMultiply},  // the keypad's own key...
      {XK_asterisk, XK_8, '8'},          // ...not Shift+8 on the main keyboard
      {XK_F1, XK_F1, vk::kF1},
      {XK_F12, XK_F12, vk::kF12},
      {XK_a, XK_a, 'A'},
      {XK_A, XK_a, 'A'},                 // Shift or Caps Lock
      {XK_KP_7, XK_KP_Home, vk::kNumpad0 + 7},  // Num Lock on
      {XK_KP_Home, XK_KP_Home, vk::kHome},      // Num Lock off
      {XK_KP_Enter, XK_KP_Enter, vk::kReturn},
      {XK_ISO_Left_Tab, XK_Tab, vk::kTab},      // Shift+Tab
      {XK_Control_R, XK_Control_R, vk::kControl},
      {XK_Escape, XK_Escape, vk::kEscape},
      {XK_section, XK_section, 0},       // no virtual key of ours
      {NoSymbol, NoSymbol, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VirtualKey(c.typed, c.base), c.vk) << std::hex << "keysym 0x" << c.typed;
}

TEST(X11Keys, ShiftControlAndMod1AreTheModifiers) {
  EXPECT_EQ(Modifiers(0), 0u);
  EXPECT_EQ(Modifiers(ShiftMask), kShift);
  EXPECT_EQ(Modifiers(ControlMask | Mod2Mask), kCtrl);  // Mod2 is Num Lock
  EXPECT_EQ(Modifiers(Mod1Mask | LockMask | Button1Mask), kAlt);
  EXPECT_EQ(Modifiers(ShiftMask | ControlMask | Mod1Mask), kShift | kCtrl | kAlt);
}

}  // namespace
}  // namespace backend::x11
