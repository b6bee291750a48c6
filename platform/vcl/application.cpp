/*
 * Runs the program's event loop: it turns display events into window messages, fires timers and
 * hints, deletes released forms and paints what changed. HandleMessages does one such round
 * without blocking, and Wait then sleeps until an event, a descriptor or the next deadline. Run
 * repeats the two until the application is terminated. Key events go to assistive technology
 * first, and those it takes produce no messages. Hints follow the mouse through HintMouseMessage,
 * which sets a deadline that FireDueTimers checks along with the timers. The constructor and
 * destructor set and clear the global Application, which TScreen needs to find the display.
 */
#include "platform/vcl/application.h"

#include <algorithm>
#include <cstdio>

#include "platform/backend/fonts/font.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/forms/hint_window.h"
#include "platform/vcl/forms/notice_window.h"
#include "platform/vcl/text/text_layout.h"
#include "platform/vcl/hooks.h"
#include "platform/vcl/windows.h"
#include "platform/vcl/timer.h"
#include "platform/rtl/translation.h"
#include "platform/win/help.h"

namespace vcl {

TApplication* Application = nullptr;
TScreen Screen;

int TScreen::Width() const { return Application->Display().ScreenSize().width; }
int TScreen::Height() const { return Application->Display().ScreenSize().height; }

namespace {

TShiftState ShiftOf(unsigned modifiers) {
  TShiftState shift = 0;
  if (modifiers & backend::kShift) shift |= ssShift;
  if (modifiers & backend::kCtrl) shift |= ssCtrl;
  if (modifiers & backend::kAlt) shift |= ssAlt;
  return shift;
}

UINT ButtonMessage(int button, bool down) {
  switch (button) {
    case 1:
      return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
    case 2:
      return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    // Whatever is neither button 1 nor button 2 counts as the right one.
    default:
      return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
  }
}

// Hints stand below the cursor's arrow.
constexpr int kCursorHeight = 20;

// The keys that type a control character, as the system translates them.
int ControlCharacter(int vk) {
  switch (vk) {
    case vk::kBack:
    case vk::kTab:
    case vk::kReturn:
    case vk::kEscape:
      return vk;
    default:
      return 0;
  }
}

// The messages an event from the display stands for.
std::vector<TMsg> MessagesOf(const backend::Event& event) {
  // One event can give no message, one or several. A key press gives WM_KEYDOWN first, so that a
  // window sees the key before the characters it types.
  TMsg m{.hwnd = event.window, .shift = ShiftOf(event.modifiers)};
  const TPoint at{event.pos.x, event.pos.y};
  switch (event.type) {
    case backend::EventType::KeyDown: {
      std::vector<TMsg> out;
      // As the system marks a repeat: bit 30, the key was down before.
      const LPARAM state = event.repeat ? kKeyWasDown : 0;
      if (event.vk != 0) out.push_back({m.hwnd, WM_KEYDOWN, WPARAM(event.vk), state, m.shift});
      // One message goes out for each byte, so a character of two UTF-8 bytes arrives as two
      // WM_CHAR. The cast keeps bytes above 127 from turning negative.
      for (const char c : event.text)
        out.push_back({m.hwnd, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 0, m.shift});
      // With Ctrl or Alt held, the key gives its WM_KEYDOWN but not the control character.
      if (const int code = ControlCharacter(event.vk); code && !(m.shift & (ssCtrl | ssAlt)))
        out.push_back({m.hwnd, WM_CHAR, WPARAM(code), 0, m.shift});
      return out;
    }
    case backend::EventType::KeyUp:
      // A key without a virtual key code has no release message either; its press may still have
      // typed text.
      if (event.vk == 0) return {};
      return {{m.hwnd, WM_KEYUP, WPARAM(event.vk), 0, m.shift}};
    case backend::EventType::MouseMove:
      return {{m.hwnd, WM_MOUSEMOVE, 0, 0, m.shift, at}};
    case backend::EventType::ButtonDown:
      return {{m.hwnd, ButtonMessage(event.button, true), 0, 0, m.shift, at}};
    case backend::EventType::ButtonUp:
      return {{m.hwnd, ButtonMessage(event.button, false), 0, 0, m.shift, at}};
    case backend::EventType::Paint:
      return {{m.hwnd, WM_PAINT, 0, 0, m.shift}};
    case backend::EventType::CloseRequest:
      return {{m.hwnd, WM_CLOSE, 0, 0, m.shift}};
    case backend::EventType::FocusGained:
      return {{m.hwnd, WM_SETFOCUS, 0, 0, m.shift}};
    case backend::EventType::FocusLost:
      return {{m.hwnd, WM_KILLFOCUS, 0, 0, m.shift}};
    case backend::EventType::MouseLeave:
      return {{m.hwnd, CM_MOUSELEAVE, 0, 0, m.shift}};
    case backend::EventType::Moved:
      // Follow has already given the window its new place, so there is nothing left to send.
      return {};
  }
  return {};
}

}  // namespace

TApplication::TApplication(backend::Backend& display) : TComponent(nullptr), display_(display) {
  Application = this;
  SetDeviceScale(display.Scale());
  SetShowHint(true);
}

TApplication::~TApplication() {
  accessibility_.reset();  // the bridge goes before what it shows
  SetShowHint(false);  // hides a showing hint the usual way, then frees the window
  DestroyComponents();  // the forms still use the display
  // Cleared after the components are destroyed, so that code running in their destructors still
  // finds the application.
  Application = nullptr;
  SetDeviceScale(1);
}

// Keeps the hint window in step with the setting: it is made when hints are turned on and deleted
// when they are turned off. Setting the same value again does nothing, so a second window is never
// made over the first.
void TApplication::SetShowHint(bool show) {
  if (show == show_hint_) return;
  show_hint_ = show;
  if (show) {
    hint_window_ = HintWindowClass(this);
    hint_window_->SetColor(HintColor);
  } else {
    // This comes before the delete because it still asks the window whether it is showing.
    CancelHint();
    delete hint_window_;
    hint_window_ = nullptr;
  }
}

// Drops a hint that is waiting as well as one that shows. It may be called when there is neither,
// or no hint window.
void TApplication::CancelHint() {
  hint_control_ = nullptr;
  hint_due_.reset();
  if (hint_window_ && hint_window_->Showing()) vcl::ShowWindow(hint_window_->Handle(), vcl::SW_HIDE);
}

namespace {

// A control shows hints by its own ShowHint, or by its parent's.
bool ShowsHint(const TControl* control) {
  // The climb ends at the first control that does not follow its parent, or at the topmost one,
  // whose own ShowHint then counts whatever its ParentShowHint says.
  for (; control; control = control->Parent())
    if (!control->ParentShowHint || !control->Parent()) return control->ShowHint;
  return false;
}

// A control's hint, or the nearest one up its parents.
const std::string* HintOf(const TControl* control) {
  for (; control; control = control->Parent())
    if (!control->Hint.empty()) return &control->Hint;
  return nullptr;
}

}  // namespace

// Keeps track of the control the mouse is on and sets the time its hint is due. Null means that
// there is none and ends the current hint.
void TApplication::HintMouseMessage(TControl* control) {
  if (control == hint_control_) {
    // The hint waits for the mouse to rest: each move starts the pause anew.
    if (hint_due_) hint_due_ = display_.Now() + std::chrono::milliseconds(HintPause);
    return;
  }
  // The old control's hint goes even if the new one has none to show.
  CancelHint();
  if (!show_hint_ || !control || !ShowsHint(control) || !HintOf(control)) return;
  hint_control_ = control;
  hint_due_ = display_.Now() + std::chrono::milliseconds(HintPause);
}

// Drops the application's pointers to a control that is going away. The hint may belong to a
// control inside it, hence the test with IsWithin; the list of released forms would otherwise
// delete it a second time.
void TApplication::ForgetControl(const TControl* control) {
  if (hint_control_ && hint_control_->IsWithin(control)) CancelHint();
  std::erase(released_, control);  // freed before its turn
}

// Puts the deletion off until HandleMessages has dispatched its events, so a form may be released
// from within its own message handler. A form already in the list is not added again, as it would
// be deleted twice.
void TApplication::ReleaseForm(TForm* form) {
  TControl* control = form;
  if (std::ranges::find(released_, control) == released_.end()) released_.push_back(control);
}

void TApplication::ShowHintFor(TControl* control) {
  // Clearing the time first makes the hint come once for each rest of the mouse, even when the
  // handler refuses it or there is nothing to show.
  hint_due_.reset();
  const std::string* hint = HintOf(control);
  if (!hint_window_ || !hint) return;
  const TPoint cursor = PointerOnScreen();
  // These are defaults: the handler may change the place, the greatest width and the colour along
  // with the text, and what it leaves behind is used below.
  THintInfo info{.HintControl = control,
                 .HintPos = {cursor.X, cursor.Y + kCursorHeight},
                 .HintMaxWidth = display_.ScreenSize().width,
                 .HintColor = HintColor,
                 .CursorPos = cursor};
  std::string text = *hint;
  bool can_show = true;
  if (OnShowHint) OnShowHint(text, can_show, info);
  if (!can_show || text.empty()) return;
  hint_window_->SetColor(info.HintColor);
  // DrawText with DT_CALCRECT measures the wrapped text and draws nothing; the result is then
  // moved to the hint's place and widened for the margins. With the cursor at 100,50 and a text of
  // 300 by 16, the hint runs from 100,70 to 406,88.
  TRect rect{0, 0, info.HintMaxWidth, 0};
  hint_window_->Canvas().DrawText(text, rect, DT_CALCRECT | DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  rect = Offset(rect, info.HintPos.X, info.HintPos.Y);
  rect.Right += 6;
  rect.Bottom += 2;
  hint_window_->ActivateHint(rect, text);
}

// The pointer is kept relative to the window it was last seen in, so that window's corner is
// added: 15,30 in a window at 200,100 is 215,130. If the window is gone, the position is returned
// as it was stored.
TPoint TApplication::PointerOnScreen() const {
  const TTopLevelWindow* window = FindWindow(pointer_.Window);
  if (!window) return pointer_.Pos;
  return {window->Left() + pointer_.Pos.X, window->Top() + pointer_.Pos.Y};
}

// Takes note of where the pointer and the windows are before the event's messages go out, so that
// handlers asking for PointerOnScreen get the position of the event they are handling.
void TApplication::Follow(const backend::Event& event) {
  switch (event.type) {
    case backend::EventType::MouseMove:
    case backend::EventType::ButtonDown:
    case backend::EventType::ButtonUp:
      pointer_ = {event.window, {event.pos.x, event.pos.y}};
      break;
    case backend::EventType::Moved:
      if (TTopLevelWindow* window = FindWindow(event.window)) window->PlacedAt(event.area);
      break;
    default:
      break;
  }
}

void TApplication::EndHintOnInput(const TMsg& message) {
  if (message.message == WM_KEYDOWN || IsButtonPress(message.message)) CancelHint();
}

TTopLevelWindow* TApplication::FindWindow(HWND window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second;
}

void TApplication::RemoveTimer(TTimer* timer) { std::erase(timers_, timer); }

// Collects one layout job for each visible label with a caption and hands them over together as a
// single task. Labels without text are left out, and with no jobs at all nothing is started.
void TApplication::PrepareFirstPaint(const TForm& form) {
  std::vector<std::function<void()>> layouts;
  for (TComponent* component : form.Components())
    if (const auto* label = dynamic_cast<const TLabel*>(component);
        label && label->Visible() && !label->Caption().empty())
      layouts.push_back(label->FirstLayout());
  if (layouts.empty()) return;
  backend::fonts::PrepareInBackground([layouts = std::move(layouts)] {
    for (const std::function<void()>& layout : layouts) layout();
  });
}

void TApplication::Run() {
  if (!main_form_) return;
  main_form_->Show();
  for (TTimer* timer : timers_) timer->Restart();
  // This condition is never met, so the loop ends through terminated_ alone.
  HandleMessagesUntil([] { return false; });
  // A notice that still shows is read to its end.
  if (!notice_ || !notice_->Showing()) return;
  // While this is set HandleMessages takes no events and the loop ends after one round, so the
  // notice could not be read or closed.
  terminated_ = false;
  HandleMessagesUntil([this] { return !notice_->Showing(); });
}

// Handles what is pending before the first test, and tests before it waits, so that a condition
// met by the last message does not have to sit through another wait.
void TApplication::HandleMessagesUntil(const std::function<bool()>& done) {
  for (;;) {
    HandleMessages();
    if (terminated_ || done()) return;
    Wait();
  }
}

void TApplication::Wait() {
  // A help viewer's failure wakes the wait, to be told at once.
  std::vector<pollfd> also;
  // A negative descriptor means that there is nothing to watch.
  if (const int failed_help = win::FailedHelpViewerDescriptor(); failed_help >= 0)
    also.push_back({failed_help, POLLIN, 0});
  if (accessibility_) {
    accessibility_->Wait(display_, TimeToNextTimer(), also);
  } else {
    display_.WaitForEventOr(TimeToNextTimer(), also);
  }
}

void TApplication::ListenForAssistiveTechnology(std::string name) {
  accessibility_ = std::make_unique<TAccessibility>(*this, std::move(name));
}

void TApplication::ProcessMessages() { HandleMessages(); }

// One round of work that does not wait. Released forms are deleted after the events, when no
// handler called from this loop is still running, and painting comes last, so that several changes
// in a round cost one paint and deleted forms are not painted.
void TApplication::HandleMessages() {
  for (const rtl::Error& failure : win::TakeFailedHelpViewers()) TellHelpFailed(failure);
  FireDueTimers();
  // A handler may end the program; the events left over then stay with the display.
  while (!terminated_) {
    std::optional<backend::Event> event = display_.PollEvent();
    if (!event) break;
    Follow(*event);
    // A screen reader hears each key first, and keeps its own commands.
    if (!KeyTakenByAssistiveTechnology(*event))
      for (TMsg& message : MessagesOf(*event)) {
        // The hooks get the message itself, not a copy, and run before the hint and the window see
        // it.
        vcl::RunGetMessageHooks(message);
        EndHintOnInput(message);
        Dispatch(message);
      }
    // A display that is never quiet must not hold the timers up.
    FireDueTimers();
  }
  while (!released_.empty()) {
    // The form leaves the list before it is deleted. Its destructor may release or forget other
    // forms, so the list is looked at afresh each time instead of being iterated.
    TControl* form = released_.back();
    released_.pop_back();
    delete form;
  }
  PaintChangedWindows();
}

void TApplication::Dispatch(TMsg& message) {
  // The window is looked up for each message, because an earlier message of the same event may
  // have closed it; a message for an unknown window is dropped.
  const auto found = windows_.find(message.hwnd);
  if (found != windows_.end()) found->second->WndProc(message);
}

void TApplication::FireDueTimers() {
  // The time is read once for the whole pass, so a timer that falls due while another's handler
  // runs waits for the next pass.
  const std::chrono::milliseconds now = display_.Now();
  if (hint_due_ && *hint_due_ <= now) ShowHintFor(hint_control_);
  // A handler may add or remove timers: go over a copy, checking each.
  const std::vector<TTimer*> timers = timers_;
  // The search has to stay the first test: a timer that an earlier handler removed may already be
  // freed, and the search compares its pointer without touching the timer.
  for (TTimer* timer : timers)
    if (std::ranges::find(timers_, timer) != timers_.end() && timer->Running() &&
        timer->Due() <= now)
      timer->Fire();
}

// Gives how long Wait may sleep: until the nearest timer or hint, at most a minute. With the clock
// at 5000 ms, a timer due at 5200 gives 200, and one that was due at 4900 gives 0 rather than a
// negative wait.
std::chrono::milliseconds TApplication::TimeToNextTimer() const {
  std::chrono::milliseconds wait{60'000};
  const std::chrono::milliseconds now = display_.Now();
  for (const TTimer* timer : timers_)
    if (timer->Running())
      wait = std::min(wait, std::max(std::chrono::milliseconds{0}, timer->Due() - now));
  if (hint_due_) wait = std::min(wait, std::max(std::chrono::milliseconds{0}, *hint_due_ - now));
  return wait;
}

// Paints the windows that ask for it and reports once, after the last of them, if there was a
// paint. The loop walks the window table itself, so painting must leave that table alone.
void TApplication::PaintChangedWindows() {
  bool painted = false;
  for (const auto& [handle, window] : windows_)
    if (window->NeedsPaint()) {
      window->PaintWindow();
      painted = true;
    }
  if (painted) WindowPainted();
}

void TApplication::WindowPainted() {
  if (accessibility_) accessibility_->Painted();
}

// Reports a viewer that could not be started at once; one that fails later is picked up at the
// start of HandleMessages. Without a help file the call does nothing.
void TApplication::HelpContext(int context) {
  if (HelpFile.empty()) return;
  if (rtl::Result<> opened = win::OpenHelp(HelpFile, std::uint32_t(context)); !opened)
    TellHelpFailed(opened.error());
}

// Tells of the failure twice, on the error stream and in a notice window. The pattern is
// translated before the reason is filled in, since the catalogue knows the text with its "%s" and
// not the finished sentence.
void TApplication::TellHelpFailed(const rtl::Error& why) {
  using rtl::Translated;
  std::fprintf(stderr, "tolven: %s\n",
               rtl::Printf(Translated("the help cannot be shown: %s"), why.text.c_str()).c_str());
  // Made at the first failure and used again for later ones, so a new failure replaces the text
  // instead of opening another window.
  if (!notice_) notice_ = new TNoticeWindow(this);
  notice_->ShowNotice(Translated("Help"),
                      rtl::Printf(Translated("The help cannot be shown: %s.\n\n"
                                             "A key or a click closes this message."),
                                  why.text.c_str()));
}

void TApplication::SetIcon(const IndexedImage& icon) { icon_.LoadFromIndexed(icon); }

// Gives a view of the icon's own pixels rather than a copy, so it should not be kept across a
// SetIcon. Without an icon there is no view.
std::optional<backend::PixelView> TApplication::Icon() const {
  if (icon_.Empty()) return std::nullopt;
  const PixelBuffer& pixels = icon_.Pixels();
  return backend::PixelView{pixels.Row(0), pixels.DeviceWidth(), pixels.DeviceHeight(),
                            pixels.DeviceWidth()};
}

}  // namespace vcl
