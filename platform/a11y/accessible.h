#pragma once
// What assistive technology (a screen reader, a magnifier) is told about the
// program's windows and controls. Each control says what it is through Node;
// the bridge, a module loaded only when assistive technology listens, tells
// AT-SPI. The module has a C++ runtime of its own, so only the types of this
// header cross between the two, and nothing throws across.
#include <poll.h>

#include <cstdint>
#include <string>

namespace a11y {

enum class Role {
  Application,
  Alert,  // a window that shows a message by itself
  Dialog,
  ToolTip,
  Panel,
  Label,
  CheckBox,
  SpinButton,
  Image,
  Separator,
  Filler,  // drawn for looks, says nothing
};

enum State : unsigned {
  kShowing = 1u << 0,
  kEnabled = 1u << 1,
  kFocusable = 1u << 2,
  kFocused = 1u << 3,
  kCheckable = 1u << 4,
  kChecked = 1u << 5,
  kActive = 1u << 6,  // the window with the keyboard focus
  kModal = 1u << 7,
  kEditable = 1u << 8,  // the user types its text
  kLastState = kEditable,
};

struct Extents {  // the program's pixels on the screen (see Description::scale)
  int x = 0, y = 0, width = 0, height = 0;
};

class Node;

struct Description {
  Role role = Role::Filler;
  std::string name;
  std::string description;
  std::string text;  // the words it shows, as a reader reads them
  int caret = -1;    // where in the text the caret stands, by character; -1 for none
  unsigned states = 0;
  bool clickable = false;  // a click on it does something (AccessibleClick)
  double value = 0, minimum = 0, maximum = 0;  // a spin button's number and limits
  Extents extents;
  double scale = 1;  // the application's: screen pixels per pixel of the extents, each way
  Node* labelled_by = nullptr;  // the label that names it
  Node* label_for = nullptr;    // a label's: the control it names
};

class Node {
 public:
  virtual Description Describe() = 0;
  virtual Node* AccessibleParent() = 0;  // nullptr for the application
  virtual int AccessibleChildCount() = 0;
  virtual Node* AccessibleChild(int index) = 0;
  // Gives the keyboard focus to it; false when it takes none.
  virtual bool AccessibleFocus() = 0;
  // Does what a click on it does; false when that is nothing.
  virtual bool AccessibleClick() = 0;

 protected:
  ~Node() = default;
};

enum class Change {
  Name,      // name, description or text
  Text,      // the user changed the text or moved its caret
  States,
  Value,
  Children,  // which children are shown
  Shown,     // a window appeared
  Hidden,    // a window went
  Focused,   // took the keyboard focus
  Gone,      // about to be freed
};

// A key pressed or released in one of the program's windows, in the
// display's terms (keysym, hardware code, modifier bits, time in ms).
struct Key {
  bool press = true;
  std::uint32_t keysym = 0;
  std::string name;  // the keysym's
  std::string text;  // what a press types
  std::uint16_t code = 0;
  std::uint32_t state = 0;
  std::uint32_t time = 0;
};

class Bridge {
 public:
  virtual void Changed(Node& node, Change change) = 0;
  // Offered before the program acts on it, as a toolkit's key snooper does:
  // true when a listener (a screen reader's own command) took it, and the
  // program must then never see it.
  virtual bool OfferKey(const Key& key) = 0;
  // The bridge's own connections, for the program's one event loop: the
  // descriptors to wait on (at most `capacity`, the count returned) and how
  // long it may wait at most; then what they woke for, handled.
  virtual int Prepare(int& timeout_ms, pollfd* fds, int capacity) = 0;
  virtual void Dispatch(const pollfd* fds, int count) = 0;
  // Leaves the accessibility bus; afterwards nothing calls the nodes.
  virtual void Stop() = 0;

 protected:
  ~Bridge() = default;
};

// The module's entry points. First the accessibility bus at `bus_address`
// is connected and greeted for the bridge, on a thread of the module's own,
// since libdbus waits there as long as the bus makes it: the descriptor
// returned turns readable once that is done, with one byte, 1 when the bus
// answered; -1 when no attempt could start (one still waits). Then, once it
// answered, the bridge for the application `root` on that bus; nullptr
// when it could not start.
using ConnectBus = int (*)(const char* bus_address);
inline constexpr char kConnectBus[] = "tolven_connect_atk_bus";
using StartBridge = Bridge* (*)(Node* root);
inline constexpr char kStartBridge[] = "tolven_start_atk_bridge";
inline constexpr char kModuleFile[] = "tolven-atk.so";

}  // namespace a11y
