#pragma once
// How keysyms read as the program's virtual keys. Keysyms are the numbers X
// and xkbcommon share, so every backend maps its keys through this.
#include <cstdint>

namespace backend {

// `typed` is the keysym the key gives with the modifiers held (so the keypad
// follows Num Lock), `base` the one it gives with none (so Shift+8 is still
// the 8 key). 0 for a key without a virtual-key code.
int VirtualKeyOf(std::uint32_t typed, std::uint32_t base);

}  // namespace backend
