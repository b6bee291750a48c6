#pragma once
// The seat's keyboard as xkbcommon reads it: the compositor's keymap and
// modifier state, and what a key means in the program's terms.
#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/backend/backend.h"

namespace backend::wayland {

class Keyboard {
 public:
  Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;
  ~Keyboard();

  // The keymap the compositor sent (an XKB text in `fd`, `size` bytes).
  void LoadKeymap(int fd, std::uint32_t size);
  void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                    std::uint32_t group);

  // The key with evdev code `key`, pressed or released at `time`: its
  // virtual key, modifiers, typed text and the display's details of it.
  void Describe(std::uint32_t key, bool pressed, std::uint32_t time, Event& event) const;
  unsigned Modifiers() const;
  bool Repeats(std::uint32_t key) const;

 private:
  xkb_context* context_;
  xkb_keymap* keymap_ = nullptr;
  xkb_state* state_ = nullptr;
};

}  // namespace backend::wayland
