#pragma once
// Virtual-key codes, numbered as on Windows so the program's key handling
// reads as it was written. Letters and digits are their upper-case ASCII
// codes: 'A'..'Z' (65-90) and '0'..'9' (48-57).

namespace backend::vk {

inline constexpr int kBack = 8;
inline constexpr int kTab = 9;
inline constexpr int kReturn = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kMenu = 18;  // Alt
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPrior = 33;  // Page Up
inline constexpr int kNext = 34;   // Page Down
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kNumpad0 = 96;  // kNumpad0 + n for digit n
inline constexpr int kNumpad9 = 105;
inline constexpr int kMultiply = 106;  // numeric keypad only
inline constexpr int kAdd = 107;
inline constexpr int kSeparator = 108;
inline constexpr int kSubtract = 109;
inline constexpr int kDecimal = 110;
inline constexpr int kDivide = 111;
inline constexpr int kF1 = 112;  // kF1 + n - 1 for Fn
inline constexpr int kF4 = 115;
inline constexpr int kF12 = 123;

}  // namespace backend::vk
