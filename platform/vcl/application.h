#pragma once
// TApplication: the program's one application object. It owns the forms and
// the display, and runs the message loop: events from the display become
// window messages, which go to the form they are for; timers tick from the
// display's clock; windows that changed are composed and presented before
// the loop waits.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/vcl/component.h"
#include "platform/vcl/graphics/bitmap.h"
#include "platform/vcl/graphics/color.h"
#include "platform/vcl/graphics/geometry.h"
#include "platform/vcl/messages.h"

namespace vcl {

class TAccessibility;
class TControl;
class TForm;
class THintWindow;
class TNoticeWindow;
class TTimer;
class TTopLevelWindow;

// What a hint is about to show, for OnShowHint to change.
struct THintInfo {
  TControl* HintControl = nullptr;
  TPoint HintPos{};        // screen point of the hint's top-left corner
  int HintMaxWidth = 0;    // pixels the text may take before it wraps
  TColor HintColor = clInfoBk;
  TPoint CursorPos{};      // the cursor on the screen
};

// Where the pointer was at the last event that told it: the window it was
// in (0 before any) and its place in that window's client area.
struct TPointerPlace {
  HWND Window = 0;
  TPoint Pos{};
};
using TShowHintEvent =
    std::function<void(std::string& HintStr, bool& CanShow, THintInfo& HintInfo)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(backend::Backend& display);
  ~TApplication() override;

  std::string Title;
  std::string HelpFile;
  TColor HintColor = clInfoBk;
  // Milliseconds the mouse rests on a control before its hint shows.
  int HintPause = 500;
  TShowHintEvent OnShowHint;

  // Whether hints show: turning it off frees the hint window, turning it on
  // makes one from HintWindowClass.
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool show);
  THintWindow* HintWindow() const { return hint_window_; }
  // Ends the hint showing now, if any, and forgets its control.
  void CancelHint();
  // The mouse moved over `control` of one of the forms, or (nullptr) left
  // them.
  void HintMouseMessage(TControl* control);
  // A control that goes takes its coming or showing hint with it.
  void ForgetControl(const TControl* control);

  const TPointerPlace& Pointer() const { return pointer_; }
  // The same on the screen, from where its window stands.
  TPoint PointerOnScreen() const;

  // Makes a form owned by the application; the first one is the main form.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    if (!main_form_) {
      main_form_ = reference;
      PrepareFirstPaint(*reference);
    }
  }
  TForm* MainForm() const { return main_form_; }

  // Shows the main form and handles messages until it has closed.
  void Run();
  void Terminate() { terminated_ = true; }
  bool Terminated() const { return terminated_; }
  // Handles every message that is pending, without waiting.
  void ProcessMessages();
  // Handles messages, waiting for them, until `done` or the end of the run.
  void HandleMessagesUntil(const std::function<bool()>& done);

  // Opens the help file at a topic (HELP_CONTEXT). Where no page or viewer
  // can show it, or the viewer ends in failure, says so on stderr and in a
  // notice on the screen, which waits for nothing.
  void HelpContext(int context);
  // The notice on the screen, once one has been needed.
  TNoticeWindow* Notice() const { return notice_; }

  // After the first paint, asks whether assistive technology listens, and
  // if so shows it the application, named `name`, and its windows.
  void ListenForAssistiveTechnology(std::string name);

  // The icon keeps its own size whatever the device scale: the display
  // offers it in the sizes a desktop asks for.
  void SetIcon(const IndexedImage& icon);
  std::optional<backend::PixelView> Icon() const;

  // The layer's own business.
  backend::Backend& Display() { return display_; }
  void RegisterWindow(HWND window, TTopLevelWindow* control) { windows_[window] = control; }
  void UnregisterWindow(HWND window) { windows_.erase(window); }
  TTopLevelWindow* FindWindow(HWND window) const;
  const std::map<HWND, TTopLevelWindow*>& Windows() const { return windows_; }
  void AddTimer(TTimer* timer) { timers_.push_back(timer); }
  void RemoveTimer(TTimer* timer);
  // Frees `form` once the messages of this round are handled, when none of
  // its code is running any more.
  void ReleaseForm(TForm* form);
  // A window shows new content (painted, or shown with what it was composed
  // of): the first such moment is when assistive technology is asked after.
  void WindowPainted();

 private:
  // One round: the due timers, the pending events, then painting.
  void HandleMessages();
  // The main form is painted first: the layouts of its shown labels run on
  // another thread while the program goes on to its other forms and to
  // showing this one.
  static void PrepareFirstPaint(const TForm& form);
  void ShowHintFor(TControl* control);
  // What an event tells of the pointer and of where a window went.
  void Follow(const backend::Event& event);
  void TellHelpFailed(const rtl::Error& why);
  void EndHintOnInput(const TMsg& message);
  void Dispatch(TMsg& message);
  void FireDueTimers();
  void PaintChangedWindows();
  std::chrono::milliseconds TimeToNextTimer() const;
  void Wait();

  backend::Backend& display_;
  TForm* main_form_ = nullptr;
  bool terminated_ = false;
  std::map<HWND, TTopLevelWindow*> windows_;
  std::vector<TTimer*> timers_;
  TBitmap icon_{1};
  bool show_hint_ = false;
  THintWindow* hint_window_ = nullptr;
  TControl* hint_control_ = nullptr;
  std::optional<std::chrono::milliseconds> hint_due_;
  std::vector<TControl*> released_;  // forms, as the controls they are
  TPointerPlace pointer_;
  std::unique_ptr<TAccessibility> accessibility_;
  TNoticeWindow* notice_ = nullptr;  // owned as a component
};

// The display's size, as the class library's Screen object tells it.
struct TScreen {
  int Width() const;
  int Height() const;
};
extern TScreen Screen;

// The application object while one exists.
extern TApplication* Application;

}  // namespace vcl
