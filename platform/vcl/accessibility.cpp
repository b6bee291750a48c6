/*
 * Connects the controls to a bridge for assistive technology and serves that bridge from the event
 * loop's wait. The first paint starts a launcher; Wait polls its descriptors until it delivers a
 * bridge or is done, and from then on polls the bridge's. Started publishes the bridge in the
 * file's two globals, through which the free functions report changes and offer keys. The rest
 * builds what a control or the application says of itself: name, hint, place on the screen and
 * states.
 */
#include "platform/vcl/accessibility.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/a11y/launcher.h"
#include "platform/rtl/text_decoding.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/win_control.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/forms/top_level_window.h"
#include "platform/vcl/graphics/pixel_buffer.h"

namespace vcl {

namespace {

// Both are null until Started sets them, and the destructor clears them again; the free functions
// below take null to mean that nobody listens.
a11y::Bridge* bridge = nullptr;
a11y::Node* application_node = nullptr;

bool Blank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

void AccessibleChanged(a11y::Node& node, a11y::Change change) {
  if (bridge) bridge->Changed(node, change);
}

bool KeyTakenByAssistiveTechnology(const backend::Event& event) {
  const bool press = event.type == backend::EventType::KeyDown;
  // Events other than key presses and releases are never offered.
  if (!bridge || (!press && event.type != backend::EventType::KeyUp)) return false;
  return bridge->OfferKey({.press = press,
                           .keysym = event.key.keysym,
                           .name = event.key.name,
                           .text = event.text,
                           .code = event.key.code,
                           .state = event.key.state,
                           .time = event.key.time});
}

a11y::Node* AccessibleApplication() { return application_node; }

std::string ReadableText(std::string_view text, bool accelerators) {
  std::string lines;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // "\r\n" and "\n\r" are one break.
      const char next = i + 1 < text.size() ? text[i + 1] : '\0';
      // Two equal characters are two breaks, so "\n\n" keeps its empty line while "\r\n" gives one
      // "\n".
      if ((next == '\r' || next == '\n') && next != c) ++i;
      lines += '\n';
    } else if (accelerators && c == '&') {
      // The character after "&" is taken as it stands: "&File" reads "File" and "&&" reads "&". A
      // lone "&" at the end disappears.
      if (i + 1 < text.size()) lines += text[++i];
    } else {
      lines += c;
    }
  }
  std::string out;
  std::size_t start = 0;
  // The last line has no break after it, so lines.size() serves as its end; start then passes the
  // size and the loop stops.
  while (start <= lines.size()) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    std::size_t a = start, b = end;
    while (a < b && Blank(lines[a])) ++a;
    while (b > a && Blank(lines[b - 1])) --b;
    // Empty lines before the first text are skipped, while those between texts stay; the loop
    // below removes the ones at the end.
    if (!out.empty() || b > a) out.append(lines, a, b - a).append("\n");
    start = end + 1;
  }
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return rtl::TextAsUtf8(out);
}

// Takes the control's own hint, not a parent's as ShowHintFor does. The application's handler
// works on a copy and may rewrite it, so the stored Hint stays as it was.
std::string ShownHint(const TControl& control) {
  if (control.Hint.empty()) return {};
  std::string text = control.Hint;
  if (Application && Application->OnShowHint) {
    bool can_show = true;
    THintInfo info{.HintControl = const_cast<TControl*>(&control)};
    Application->OnShowHint(text, can_show, info);
  }
  return ReadableText(text, false);
}

namespace {

// Where the control stands on the screen: a window's bounds are screen
// coordinates, a control's are its parent's client coordinates.
a11y::Extents ScreenExtents(const TControl& control) {
  a11y::Extents e{control.Left(), control.Top(), control.Width(), control.Height()};
  // Each step adds the parent's position and the origin of its client area. A button at 10,5 in a
  // panel at 20,30 in a window at 100,200, with client origins of 0,0, stands at 130,235. A window
  // has no parent and keeps its own bounds.
  for (const TControl* c = &control; c->Parent(); c = c->Parent()) {
    const TWinControl* parent = c->Parent();
    const TRect client = parent->ClientRect();
    e.x += parent->Left() + client.Left;
    e.y += parent->Top() + client.Top;
  }
  return e;
}

// Shown: visible itself and all the way up, in a window that is showing.
bool IsShowing(const TControl& control) {
  const TControl* c = &control;
  // The loop stops at the topmost control without asking its Visible; that one is asked for
  // Showing instead. A control that is in no window fails the cast and counts as not showing.
  for (; c->Parent(); c = c->Parent())
    if (!c->Visible()) return false;
  const auto* window = dynamic_cast<const TTopLevelWindow*>(c);
  return window && window->Showing();
}

// The label beside the control that names it, if any.
const TLabel* LabelOf(const TControl& control) {
  if (!control.Parent()) return nullptr;
  // If several labels point at the control, the first among its siblings names it.
  for (TControl* sibling : control.Parent()->Controls()) {
    const auto* label = dynamic_cast<const TLabel*>(sibling);
    if (label && label->FocusControl == &control) return label;
  }
  return nullptr;
}

}  // namespace

// Fills in what controls have in common and leaves the role unset. Without a label, the name stays
// empty too.
a11y::Description DescribeControl(TControl& control) {
  a11y::Description d;
  if (const TLabel* label = LabelOf(control)) {
    d.name = ReadableText(label->Caption(), label->ShowAccelChar());
    d.labelled_by = const_cast<TLabel*>(label);
  }
  d.description = ShownHint(control);
  d.extents = ScreenExtents(control);
  if (IsShowing(control)) d.states |= a11y::kShowing;
  TForm* form = control.ParentForm();
  // This follows the form's state rather than the control's own; a control outside a form counts
  // as enabled.
  if (!form || form->Enabled()) d.states |= a11y::kEnabled;
  if (control.CanFocus()) d.states |= a11y::kFocusable;
  if (control.Focused()) d.states |= a11y::kFocused;
  return d;
}

// The application: its windows that are showing.
class TAccessibility::Root final : public a11y::Node {
 public:
  Root(TApplication& application, std::string name)
      : application_(application), name_(std::move(name)) {}

  a11y::Description Describe() override {
    a11y::Description d;
    d.role = a11y::Role::Application;
    d.name = name_;
    d.states = a11y::kShowing | a11y::kEnabled;
    d.scale = DeviceScale().Value();
    return d;
  }
  a11y::Node* AccessibleParent() override { return nullptr; }
  int AccessibleChildCount() override { return int(Showing().size()); }
  a11y::Node* AccessibleChild(int index) override {
    // The index is checked against a list made for this call, so an index from an earlier count
    // that no longer fits gives null.
    const std::vector<TTopLevelWindow*> windows = Showing();
    return index >= 0 && std::size_t(index) < windows.size() ? windows[std::size_t(index)] : nullptr;
  }
  bool AccessibleFocus() override { return false; }
  bool AccessibleClick() override { return false; }

  // Built anew on each call, in the order of the application's window table; an index therefore
  // holds just until a window shows or hides.
  std::vector<TTopLevelWindow*> Showing() const {
    std::vector<TTopLevelWindow*> out;
    for (const auto& [handle, window] : application_.Windows())
      if (window->Showing()) out.push_back(window);
    return out;
  }

 private:
  TApplication& application_;
  std::string name_;
};

TAccessibility::TAccessibility(TApplication& application, std::string name)
    : root_(std::make_unique<Root>(application, std::move(name))) {}

TAccessibility::~TAccessibility() {
  // The watch ends first. The globals are then cleared before the bridge is stopped, so changes
  // reported from that point on no longer reach it.
  launcher_.reset();
  if (!bridge_) return;
  bridge = nullptr;
  application_node = nullptr;
  bridge_->Stop();
}

void TAccessibility::Painted() {
  // The flag stays set after the launcher is gone, so later paints do not start a second watch.
  if (asked_) return;
  asked_ = true;
  launcher_ = a11y::Launcher::Start(*root_, Application->Display().Now());
}

// Waits for the display, the launcher, the bridge and the caller's descriptors together, then
// serves the launcher and the bridge. The list holds the launcher's first, then `also`, then the
// bridge's: with 2, 1 and 3 of them, the launcher gets entries 0 to 1 and the bridge 3 to 5.
void TAccessibility::Wait(backend::Backend& display, std::chrono::milliseconds timeout,
                          std::vector<pollfd> also) {
  constexpr int kBridgeFds = 32;
  std::vector<pollfd> fds;
  if (launcher_) launcher_->Prepare(fds, timeout, display.Now());
  const std::size_t launcher_fds = fds.size();
  fds.insert(fds.end(), also.begin(), also.end());  // between the watch's and the bridge's
  int bridge_fds = 0;
  if (bridge_) {
    const std::size_t at = fds.size();
    // The bridge writes straight into the vector, so room is made for the largest number first and
    // cut down to what it used.
    fds.resize(at + kBridgeFds);
    int bridge_timeout = -1;
    bridge_fds = bridge_->Prepare(bridge_timeout, fds.data() + at, kBridgeFds);
    fds.resize(at + std::size_t(bridge_fds));
    // A negative value means the bridge has no deadline of its own; otherwise it can shorten the
    // wait but not lengthen it.
    if (bridge_timeout >= 0) timeout = std::min(timeout, std::chrono::milliseconds{bridge_timeout});
  }
  display.WaitForEventOr(timeout, fds);
  // The bridge is served before the launcher, because the launcher may deliver a new bridge below,
  // which has no descriptors in this list and takes part from the next wait on.
  if (bridge_) bridge_->Dispatch(fds.data() + (fds.size() - std::size_t(bridge_fds)), bridge_fds);
  if (!launcher_) return;
  a11y::Bridge* started = launcher_->Dispatch(std::span(fds).first(launcher_fds), display.Now());
  // The launcher has done its work once it delivers a bridge, and is also dropped when it finishes
  // without one.
  if (started || launcher_->Done()) launcher_.reset();
  if (started) Started(started);
}

void TAccessibility::Started(a11y::Bridge* started) {
  bridge_ = started;
  // The globals must be set before the loop below, since AccessibleChanged drops what it is told
  // while `bridge` is null.
  bridge = bridge_;
  application_node = root_.get();
  // The windows came before the bridge: they appear to it now.
  for (TTopLevelWindow* window : root_->Showing()) AccessibleChanged(*window, a11y::Change::Shown);
}

}  // namespace vcl
