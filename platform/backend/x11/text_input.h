#pragma once
// The text that key presses type, through the X input method so that dead
// keys, compose sequences and every keyboard layout work. The input method is
// opened at the first key, not at start-up, which it would slow down.
#include <X11/Xlib.h>

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace backend::x11 {

class TextInput {
 public:
  explicit TextInput(Display* display) : display_(display) {}
  ~TextInput();
  TextInput(const TextInput&) = delete;
  TextInput& operator=(const TextInput&) = delete;

  // To be called for every event: true when the input method took it as part
  // of a longer sequence, so it is not a key press of its own.
  bool Filter(XEvent& event);
  // What the key press types, without control characters; may be empty.
  std::string Typed(XKeyEvent& press);
  void Forget(Window window);

 private:
  XIC ContextFor(Window window);

  Display* display_;
  bool tried_ = false;
  std::unique_ptr<std::remove_pointer_t<XIM>, decltype(&XCloseIM)> method_{
      nullptr, &XCloseIM};
  std::map<Window, XIC> contexts_;
};

}  // namespace backend::x11
