#pragma once
// How X key events read as the program's modifiers (keysyms: keysyms.h).

namespace backend::x11 {

// Shift, Control and Mod1 (Alt) of an X event's state as Modifier bits.
unsigned Modifiers(unsigned state);

}  // namespace backend::x11
