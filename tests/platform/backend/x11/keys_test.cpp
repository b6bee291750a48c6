#include <gtest/gtest.h>
// After gtest: X.h defines names such as None as macros.
#include <X11/X.h>

#include "platform/backend/backend.h"
#include "platform/backend/x11/keys.h"

namespace backend::x11 {
namespace {

TEST(X11Keys, ShiftControlAndMod1AreTheModifiers) {
  EXPECT_EQ(Modifiers(0), 0u);
  EXPECT_EQ(Modifiers(ShiftMask), kShift);
  EXPECT_EQ(Modifiers(ControlMask | Mod2Mask), kCtrl);  // Mod2 is Num Lock
  EXPECT_EQ(Modifiers(Mod1Mask | LockMask | Button1Mask), kAlt);
  EXPECT_EQ(Modifiers(ShiftMask | ControlMask | Mod1Mask), kShift | kCtrl | kAlt);
}

}  // namespace
}  // namespace backend::x11
