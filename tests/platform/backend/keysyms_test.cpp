#include "platform/backend/keysyms.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "platform/backend/virtual_keys.h"

namespace backend {
namespace {

TEST(Keysyms, ReadAsWindowsVirtualKeys) {
  const struct {
    std::uint32_t typed, base;
    int vk;
  } cases[] = {
      {0xffaa, 0xffaa, vk::kMultiply},      // KP_Multiply: the keypad's own key...
      {0x2a, 0x38, '8'},                    // ...not asterisk, Shift+8 on the main keyboard
      {0xffbe, 0xffbe, vk::kF1},
      {0xffc9, 0xffc9, vk::kF12},
      {0x61, 0x61, 'A'},                    // a
      {0x41, 0x61, 'A'},                    // A: Shift or Caps Lock
      {0xffb7, 0xff95, vk::kNumpad0 + 7},   // KP_7 over KP_Home: Num Lock on
      {0xff95, 0xff95, vk::kHome},          // KP_Home: Num Lock off
      {0xff8d, 0xff8d, vk::kReturn},        // KP_Enter
      {0xfe20, 0xff09, vk::kTab},           // ISO_Left_Tab: Shift+Tab
      {0xffe4, 0xffe4, vk::kControl},       // Control_R
      {0xff1b, 0xff1b, vk::kEscape},
      {0xa7, 0xa7, 0},                      // section: no virtual key of ours
      {0, 0, 0},                            // NoSymbol
  };
  for (const auto& c : cases)
    EXPECT_EQ(VirtualKeyOf(c.typed, c.base), c.vk) << std::hex << "keysym 0x" << c.typed;
}

}  // namespace
}  // namespace backend
