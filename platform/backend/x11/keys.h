#pragma once
// How X keys read as the program's virtual keys and modifiers. Keysyms are
// passed as the plain numbers they are, so this needs no display.

namespace backend::x11 {

// `typed` is the keysym the key gives with the modifiers held (so the keypad
// follows Num Lock), `base` the one it gives with none (so Shift+8 is still
// the 8 key). 0 for a key without a virtual-key code.
int VirtualKey(unsigned long typed, unsigned long base);

// Shift, Control and Mod1 (Alt) of an X event's state as Modifier bits.
unsigned Modifiers(unsigned state);

}  // namespace backend::x11
