/*
 * Turns evdev key codes and the compositor's modifier masks into the program's key events through
 * xkbcommon. LoadKeymap builds the keymap and the state, SetModifiers updates that state, and
 * Describe, Modifiers and Repeats read from them. Until a keymap has loaded, Describe fills in
 * only modifiers, key code and time, Modifiers gives 0 and Repeats gives false.
 */
#include "platform/backend/wayland/keyboard.h"

#include <sys/mman.h>

#include <string>

#include "platform/backend/keysyms.h"

namespace backend::wayland {
namespace {

// evdev codes are X key codes less 8.
xkb_keycode_t KeyCode(std::uint32_t key) { return key + 8; }

}  // namespace

Keyboard::Keyboard() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

Keyboard::~Keyboard() {
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  if (context_) xkb_context_unref(context_);
}

// Leaves `fd` open: closing it is the caller's task.
void Keyboard::LoadKeymap(int fd, std::uint32_t size) {
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (text == MAP_FAILED || !context_) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(context_, static_cast<const char*>(text),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1,
                                                  XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A text that does not compile leaves the previous keymap and state in use.
  if (!keymap) return;
  if (state_) xkb_state_unref(state_);
  if (keymap_) xkb_keymap_unref(keymap_);
  keymap_ = keymap;
  // The state belongs to its keymap, so both are replaced together. The new one has no modifiers
  // held until the next SetModifiers.
  state_ = xkb_state_new(keymap_);
}

void Keyboard::SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                            std::uint32_t group) {
  // The compositor has already worked out the modifiers, so the state is given masks, not key
  // presses. The two zeros are the depressed and latched layouts; `group` goes in as the locked
  // one.
  if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

void Keyboard::Describe(std::uint32_t key, bool pressed, std::uint32_t time, Event& event) const {
  event.modifiers = Modifiers();
  event.key.code = static_cast<std::uint16_t>(KeyCode(key));
  event.key.time = time;
  if (!state_) return;
  const xkb_keycode_t code = KeyCode(key);
  const xkb_keysym_t typed = xkb_state_key_get_one_sym(state_, code);
  const xkb_keysym_t* base_syms = nullptr;
  // Level 0 is the key without Shift: on a US layout Shift+1 types an exclamation mark while the
  // base symbol is 1. VirtualKeyOf gets both, and the typed symbol twice when the key has no base
  // one.
  const int base_count = xkb_keymap_key_get_syms_by_level(
      keymap_, code, xkb_state_key_get_layout(state_, code), 0, &base_syms);
  event.vk = VirtualKeyOf(typed, base_count > 0 ? base_syms[0] : typed);
  event.key.keysym = typed;
  event.key.state = xkb_state_serialize_mods(state_, XKB_STATE_MODS_EFFECTIVE);
  char name[64];
  if (typed != XKB_KEY_NoSymbol && xkb_keysym_get_name(typed, name, sizeof name) > 0)
    event.key.name = name;
  // Only a press carries text; a release ends here with the key's details alone.
  if (!pressed) return;
  char utf8[64];
  const int length = xkb_state_key_get_utf8(state_, code, utf8, sizeof utf8);
  std::string text(utf8, length > 0 ? static_cast<std::size_t>(length) : 0);
  // Control characters are keys, not text, as on X11.
  std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
  event.text = std::move(text);
}

unsigned Keyboard::Modifiers() const {
  if (!state_) return 0;
  const auto active = [this](const char* name) {
    // The answer is negative for a modifier the keymap does not know, which must not count as
    // active.
    return xkb_state_mod_name_is_active(state_, name, XKB_STATE_MODS_EFFECTIVE) > 0;
  };
  unsigned modifiers = 0;
  if (active(XKB_MOD_NAME_SHIFT)) modifiers |= kShift;
  if (active(XKB_MOD_NAME_CTRL)) modifiers |= kCtrl;
  if (active(XKB_MOD_NAME_ALT)) modifiers |= kAlt;
  return modifiers;
}

bool Keyboard::Repeats(std::uint32_t key) const {
  return keymap_ && xkb_keymap_key_repeats(keymap_, KeyCode(key));
}

}  // namespace backend::wayland
