#pragma once
// How the class library speaks to assistive technology. Every control is an
// a11y::Node and says what it is (Describe); a control that changes tells
// AccessibleChanged, which does nothing while nobody listens. The
// application's TAccessibility watches, from the first paint on and without
// waiting, whether assistive technology listens, and only then loads the
// bridge; the bridge's connections are then served by the application's own
// event loop.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/a11y/accessible.h"
#include "platform/backend/backend.h"

namespace a11y {
class Launcher;
}

namespace vcl {

class TApplication;
class TControl;

void AccessibleChanged(a11y::Node& node, a11y::Change change);
// Offers a key event from the display to assistive technology before the
// program acts on it; true when a listener took it (nobody does while no
// bridge runs).
bool KeyTakenByAssistiveTechnology(const backend::Event& event);
// The application as assistive technology sees it, while a bridge runs.
a11y::Node* AccessibleApplication();

// Texts as a reader reads them: "&" accelerators resolved (when
// `accelerators`), line breaks of any kind as "\n", blanks and breaks at the
// ends of lines and of the whole text dropped; in UTF-8, as the bridge must
// pass it on, whatever the text was written in.
std::string ReadableText(std::string_view text, bool accelerators);
// A control's own hint, as the hint window would show it.
std::string ShownHint(const TControl& control);
// What every control says of itself: showing, enabled, focus, where it
// stands on the screen, its hint as description.
a11y::Description DescribeControl(TControl& control);

class TAccessibility {
 public:
  TAccessibility(TApplication& application, std::string name);
  ~TAccessibility();
  TAccessibility(const TAccessibility&) = delete;
  TAccessibility& operator=(const TAccessibility&) = delete;

  // The application has painted: time to start watching, once.
  void Painted();
  // The event loop's wait, with the watch's or the bridge's connections
  // and the caller's `also`.
  void Wait(backend::Backend& display, std::chrono::milliseconds timeout,
            std::vector<pollfd> also);

 private:
  class Root;
  void Started(a11y::Bridge* bridge);

  std::unique_ptr<Root> root_;
  bool asked_ = false;
  std::unique_ptr<a11y::Launcher> launcher_;
  a11y::Bridge* bridge_ = nullptr;
};

}  // namespace vcl
