// A pointer and a keyboard for the Wayland scripts, where headless sway has
// neither: virtual devices of the compositor's seat, alive as long as this
// runs (sway loses a client's keyboard focus when a short-lived virtual
// keyboard goes), driven by lines on stdin, each answered with "ok" once
// the compositor has carried it out:
//   move X Y     the pointer to (X, Y) of the output
//   click        the left button pressed and released there
//   key CODE     the key of evdev code CODE pressed and released
//   ctrl CODE    the same, with Ctrl held
//   virtual_seat WIDTH HEIGHT   (the output's size)
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <virtual-keyboard-unstable-v1.h>
#include <wayland-client.h>
#include <wlr-virtual-pointer-unstable-v1.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

namespace {

struct Globals {
  wl_seat* seat = nullptr;
  zwlr_virtual_pointer_manager_v1* pointers = nullptr;
  zwp_virtual_keyboard_manager_v1* keyboards = nullptr;
};

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
              std::uint32_t) {
  auto& g = *static_cast<Globals*>(data);
  const auto bind = [&](const wl_interface& i) { return wl_registry_bind(registry, name, &i, 1); };
  if (std::strcmp(interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
    g.pointers = static_cast<zwlr_virtual_pointer_manager_v1*>(
        bind(zwlr_virtual_pointer_manager_v1_interface));
  else if (std::strcmp(interface, zwp_virtual_keyboard_manager_v1_interface.name) == 0)
    g.keyboards = static_cast<zwp_virtual_keyboard_manager_v1*>(
        bind(zwp_virtual_keyboard_manager_v1_interface));
  else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !g.seat)
    g.seat = static_cast<wl_seat*>(bind(wl_seat_interface));
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener = {OnGlobal, OnGlobalRemove};

// The default keymap (us), handed to the compositor in shared memory; the
// bit Ctrl has in it.
bool SendKeymap(zwp_virtual_keyboard_v1* keyboard, std::uint32_t& ctrl_mask) {
  xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  xkb_rule_names names{};
  names.layout = "us";
  xkb_keymap* keymap =
      context ? xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS) : nullptr;
  char* text = keymap ? xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1) : nullptr;
  bool sent = false;
  if (text) {
    ctrl_mask = 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    if (fd >= 0 && write(fd, text, size) == static_cast<ssize_t>(size)) {
      zwp_virtual_keyboard_v1_keymap(keyboard, WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1, fd,
                                     static_cast<std::uint32_t>(size));
      sent = true;
    }
    if (fd >= 0) close(fd);
    std::free(text);
  }
  if (keymap) xkb_keymap_unref(keymap);
  if (context) xkb_context_unref(context);
  return sent;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: virtual_seat WIDTH HEIGHT\n");
    return 2;
  }
  const auto width = static_cast<std::uint32_t>(std::atoi(argv[1]));
  const auto height = static_cast<std::uint32_t>(std::atoi(argv[2]));
  wl_display* display = wl_display_connect(nullptr);
  if (!display) {
    std::fprintf(stderr, "virtual_seat: no compositor\n");
    return 1;
  }
  Globals g;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &g);
  wl_display_roundtrip(display);
  if (!g.pointers || !g.keyboards || !g.seat) {
    std::fprintf(stderr, "virtual_seat: the compositor offers no virtual pointer or keyboard\n");
    return 1;
  }
  zwlr_virtual_pointer_v1* pointer =
      zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g.pointers, g.seat);
  zwp_virtual_keyboard_v1* keyboard =
      zwp_virtual_keyboard_manager_v1_create_virtual_keyboard(g.keyboards, g.seat);
  std::uint32_t ctrl = 0;
  if (!SendKeymap(keyboard, ctrl)) {
    std::fprintf(stderr, "virtual_seat: no keymap\n");
    return 1;
  }
  std::uint32_t time = 0;
  const auto press = [&](std::uint32_t key) {
    zwp_virtual_keyboard_v1_key(keyboard, ++time, key, WL_KEYBOARD_KEY_STATE_PRESSED);
    zwp_virtual_keyboard_v1_key(keyboard, ++time, key, WL_KEYBOARD_KEY_STATE_RELEASED);
  };
  if (wl_display_roundtrip(display) < 0) return 1;
  std::cout << "ok" << std::endl;  // the devices are there
  for (std::string command; std::cin >> command;) {
    if (command == "move") {
      std::uint32_t x = 0, y = 0;
      std::cin >> x >> y;
      zwlr_virtual_pointer_v1_motion_absolute(pointer, ++time, x, y, width, height);
      zwlr_virtual_pointer_v1_frame(pointer);
    } else if (command == "click") {
      for (const auto state : {WL_POINTER_BUTTON_STATE_PRESSED, WL_POINTER_BUTTON_STATE_RELEASED}) {
        zwlr_virtual_pointer_v1_button(pointer, ++time, BTN_LEFT, state);
        zwlr_virtual_pointer_v1_frame(pointer);
      }
    } else if (command == "key" || command == "ctrl") {
      std::uint32_t code = 0;
      std::cin >> code;
      const bool with_ctrl = command == "ctrl";
      if (with_ctrl) {
        zwp_virtual_keyboard_v1_key(keyboard, ++time, KEY_LEFTCTRL, WL_KEYBOARD_KEY_STATE_PRESSED);
        zwp_virtual_keyboard_v1_modifiers(keyboard, ctrl, 0, 0, 0);
      }
      press(code);
      if (with_ctrl) {
        zwp_virtual_keyboard_v1_key(keyboard, ++time, KEY_LEFTCTRL,
                                    WL_KEYBOARD_KEY_STATE_RELEASED);
        zwp_virtual_keyboard_v1_modifiers(keyboard, 0, 0, 0, 0);
      }
    } else {
      std::fprintf(stderr, "virtual_seat: no such command: %s\n", command.c_str());
      return 2;
    }
    if (wl_display_roundtrip(display) < 0) return 1;
    std::cout << "ok" << std::endl;
  }
  zwp_virtual_keyboard_v1_destroy(keyboard);
  zwlr_virtual_pointer_v1_destroy(pointer);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
}
