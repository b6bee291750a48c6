/*
 * Checks how a Wayland key event becomes the backend's Event: virtual key, modifiers, text, X key
 * code and keysym name. The fixture compiles a real us keymap and hands its text to Keyboard
 * through a memory file, so the tests need XKB data installed. It keeps its own copy of the keymap
 * to turn modifier names into the bits that SetModifiers takes. The last test uses a bare
 * Keyboard, with no keymap loaded.
 */
#include "platform/backend/wayland/keyboard.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <cstring>
#include <string>

#include "platform/backend/virtual_keys.h"

namespace backend::wayland {
namespace {

// A keyboard with the us keymap, handed over as a compositor does: its text
// in shared memory. `mask` gives a modifier's bit in it.
class UsKeyboard : public ::testing::Test {
 protected:
  void SetUp() override {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    xkb_rule_names names{};
    names.layout = "us";
    keymap_ = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    xkb_context_unref(context);
    ASSERT_NE(keymap_, nullptr) << "no XKB data (xkb-data)";
    char* text = xkb_keymap_get_as_string(keymap_, XKB_KEYMAP_FORMAT_TEXT_V1);
    // The size counts the terminating NUL, so the reader of the shared memory finds a complete C
    // string.
    const std::size_t size = std::strlen(text) + 1;
    const int fd = memfd_create("keymap", MFD_CLOEXEC);
    ASSERT_EQ(write(fd, text, size), static_cast<ssize_t>(size));
    std::free(text);
    keyboard_.LoadKeymap(fd, static_cast<std::uint32_t>(size));
    // The descriptor stays the test's to close, so LoadKeymap cannot count on it after returning.
    close(fd);
  }
  void TearDown() override {
    // TearDown runs even when an assertion in SetUp failed, and keymap_ is then still null.
    if (keymap_) xkb_keymap_unref(keymap_);
  }
  std::uint32_t Mask(const char* name) const {
    // The name must exist in the keymap: an unknown one yields an invalid index, far too large to
    // shift by.
    return 1u << xkb_keymap_mod_get_index(keymap_, name);
  }

  xkb_keymap* keymap_ = nullptr;
  Keyboard keyboard_;
};

TEST_F(UsKeyboard, KeysReadAsTheyDoOnX11) {
  const std::uint32_t shift = Mask(XKB_MOD_NAME_SHIFT), ctrl = Mask(XKB_MOD_NAME_CTRL),
                      num_lock = Mask(XKB_MOD_NAME_NUM);
  const struct {
    const char* what;
    std::uint32_t key, held, locked;
    int vk;
    unsigned modifiers;
    const char* text;
  } cases[] = {
      {"a", KEY_A, 0, 0, 'A', 0, "a"},
      {"Shift+8 is the 8 key, typing *", KEY_8, shift, 0, '8', kShift, "*"},
      {"Ctrl+a types nothing", KEY_A, ctrl, 0, 'A', kCtrl, ""},
      {"Ctrl+keypad *", KEY_KPASTERISK, ctrl, 0, vk::kMultiply, kCtrl, "*"},
      {"keypad 7 with Num Lock", KEY_KP7, 0, num_lock, vk::kNumpad0 + 7, 0, "7"},
      {"keypad 7 without: Home", KEY_KP7, 0, 0, vk::kHome, 0, ""},
      {"F1", KEY_F1, 0, 0, vk::kF1, 0, ""},
      {"Escape types no control character", KEY_ESC, 0, 0, vk::kEscape, 0, ""},
  };
  for (const auto& c : cases) {
    // Each row sets the whole modifier state anew, so nothing held or locked carries over to the
    // next.
    keyboard_.SetModifiers(c.held, 0, c.locked, 0);
    Event event;
    keyboard_.Describe(c.key, true, 1234, event);
    EXPECT_EQ(event.vk, c.vk) << c.what;
    EXPECT_EQ(event.modifiers, c.modifiers) << c.what;
    EXPECT_EQ(event.text, c.text) << c.what;
    // X key codes are evdev codes plus 8: KEY_A is 30 and must arrive as 38.
    EXPECT_EQ(event.key.code, c.key + 8) << c.what << ": X's key code";
    EXPECT_EQ(event.key.time, 1234u) << c.what;
  }
}

TEST_F(UsKeyboard, AReleaseTypesNothingAndNamesItsKeysym) {
  Event event;
  keyboard_.Describe(KEY_A, false, 0, event);
  EXPECT_EQ(event.vk, 'A');
  EXPECT_EQ(event.text, "");
  EXPECT_EQ(event.key.name, "a");
  EXPECT_EQ(event.key.keysym, std::uint32_t{XKB_KEY_a});
}

TEST_F(UsKeyboard, LettersRepeatAndModifiersDoNot) {
  EXPECT_TRUE(keyboard_.Repeats(KEY_A));
  EXPECT_FALSE(keyboard_.Repeats(KEY_LEFTCTRL));
}

TEST(Keyboard, WithoutAKeymapAKeyHasNoVirtualKey) {
  Keyboard keyboard;
  Event event;
  keyboard.Describe(KEY_A, true, 0, event);
  EXPECT_EQ(event.vk, 0);
  EXPECT_EQ(event.text, "");
  EXPECT_FALSE(keyboard.Repeats(KEY_A));
}

}  // namespace
}  // namespace backend::wayland
