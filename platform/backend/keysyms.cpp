/*
 * Turns the two keysyms of one key press into a virtual-key code by two lookups. The keypad lookup
 * goes first, on the keysym typed with the modifiers held; when it gives 0, the lookup for the
 * rest of the keyboard takes the unmodified one. Neither keeps any state, and 0 from both means
 * the key has no code here.
 */
#include "platform/backend/keysyms.h"

#include "platform/backend/virtual_keys.h"

namespace backend {
namespace {

// The keysyms' numbers, named as X and xkbcommon name them.
namespace sym {
constexpr std::uint32_t kKp0 = 0xffb0, kKp9 = 0xffb9;
constexpr std::uint32_t kKpMultiply = 0xffaa, kKpAdd = 0xffab, kKpSeparator = 0xffac,
                        kKpSubtract = 0xffad, kKpDecimal = 0xffae, kKpDivide = 0xffaf;
constexpr std::uint32_t kKpEnter = 0xff8d, kKpSpace = 0xff80, kKpTab = 0xff89;
constexpr std::uint32_t kKpHome = 0xff95, kKpLeft = 0xff96, kKpUp = 0xff97, kKpRight = 0xff98,
                        kKpDown = 0xff99, kKpPrior = 0xff9a, kKpNext = 0xff9b, kKpEnd = 0xff9c,
                        kKpInsert = 0xff9e, kKpDelete = 0xff9f;
constexpr std::uint32_t kSmallA = 0x61, kSmallZ = 0x7a, kA = 0x41, kZ = 0x5a, k0 = 0x30,
                        k9 = 0x39, kSpace = 0x20;
constexpr std::uint32_t kF1 = 0xffbe, kF12 = 0xffc9;
constexpr std::uint32_t kBackSpace = 0xff08, kTab = 0xff09, kIsoLeftTab = 0xfe20,
                        kReturn = 0xff0d, kEscape = 0xff1b, kDelete = 0xffff;
constexpr std::uint32_t kShiftL = 0xffe1, kShiftR = 0xffe2, kControlL = 0xffe3,
                        kControlR = 0xffe4, kMetaL = 0xffe7, kMetaR = 0xffe8, kAltL = 0xffe9,
                        kAltR = 0xffea;
constexpr std::uint32_t kHome = 0xff50, kLeft = 0xff51, kUp = 0xff52, kRight = 0xff53,
                        kDown = 0xff54, kPrior = 0xff55, kNext = 0xff56, kEnd = 0xff57,
                        kInsert = 0xff63;
}  // namespace sym

// 0 doubles as "not a keypad key", which is what sends VirtualKeyOf on to MainKey, so no case here
// may give 0 for a key it knows.
int KeypadKey(std::uint32_t s) {
  // Needs the codes from vk::kNumpad0 on to run in digit order: 0xffb7 is 7 past 0xffb0 and gives
  // vk::kNumpad0 + 7.
  if (s >= sym::kKp0 && s <= sym::kKp9) return vk::kNumpad0 + static_cast<int>(s - sym::kKp0);
  switch (s) {
    case sym::kKpMultiply: return vk::kMultiply;
    case sym::kKpAdd: return vk::kAdd;
    case sym::kKpSeparator: return vk::kSeparator;
    case sym::kKpSubtract: return vk::kSubtract;
    case sym::kKpDecimal: return vk::kDecimal;
    case sym::kKpDivide: return vk::kDivide;
    case sym::kKpEnter: return vk::kReturn;
    case sym::kKpSpace: return vk::kSpace;
    case sym::kKpTab: return vk::kTab;
    // With Num Lock off the keypad gives these instead of digits; they share the codes of the main
    // navigation keys.
    case sym::kKpHome: return vk::kHome;
    case sym::kKpEnd: return vk::kEnd;
    case sym::kKpPrior: return vk::kPrior;
    case sym::kKpNext: return vk::kNext;
    case sym::kKpLeft: return vk::kLeft;
    case sym::kKpUp: return vk::kUp;
    case sym::kKpRight: return vk::kRight;
    case sym::kKpDown: return vk::kDown;
    case sym::kKpInsert: return vk::kInsert;
    case sym::kKpDelete: return vk::kDelete;
    default: return 0;
  }
}

int MainKey(std::uint32_t s) {
  // Either case gives the ASCII capital: 0x71 (q) is 16 past 0x61, so the result is 'A' + 16, 'Q'.
  if (s >= sym::kSmallA && s <= sym::kSmallZ) return 'A' + static_cast<int>(s - sym::kSmallA);
  if (s >= sym::kA && s <= sym::kZ) return 'A' + static_cast<int>(s - sym::kA);
  if (s >= sym::k0 && s <= sym::k9) return '0' + static_cast<int>(s - sym::k0);
  if (s >= sym::kF1 && s <= sym::kF12) return vk::kF1 + static_cast<int>(s - sym::kF1);
  switch (s) {
    case sym::kBackSpace: return vk::kBack;
    case sym::kTab:
    case sym::kIsoLeftTab: return vk::kTab;
    case sym::kReturn: return vk::kReturn;
    // Left and right modifiers merge into one code, so callers cannot tell the side.
    case sym::kShiftL:
    case sym::kShiftR: return vk::kShift;
    case sym::kControlL:
    case sym::kControlR: return vk::kControl;
    case sym::kAltL:
    case sym::kAltR:
    case sym::kMetaL:
    case sym::kMetaR: return vk::kMenu;
    case sym::kEscape: return vk::kEscape;
    case sym::kSpace: return vk::kSpace;
    case sym::kPrior: return vk::kPrior;
    case sym::kNext: return vk::kNext;
    case sym::kEnd: return vk::kEnd;
    case sym::kHome: return vk::kHome;
    case sym::kLeft: return vk::kLeft;
    case sym::kUp: return vk::kUp;
    case sym::kRight: return vk::kRight;
    case sym::kDown: return vk::kDown;
    case sym::kInsert: return vk::kInsert;
    case sym::kDelete: return vk::kDelete;
    default: return 0;
  }
}

}  // namespace

int VirtualKeyOf(std::uint32_t typed, std::uint32_t base) {
  // Shift+8 on a US layout types 0x2a, an asterisk, which is no keypad keysym, so the base 0x38
  // decides and gives '8'.
  if (const int keypad = KeypadKey(typed)) return keypad;
  return MainKey(base);
}

}  // namespace backend
