#pragma once
// TForm: a top-level window. It composes itself and its controls into one
// off-screen buffer and hands that to the display in one copy. Its events
// are bound by name from its form description to the handlers the form
// class offers.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/rtl/program_error.h"
#include "platform/vcl/forms/top_level_window.h"

namespace vcl {

struct ClassInfo;

enum class TFormBorderStyle { bsNone, bsSingle, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2 };
using TBorderIcons = unsigned;
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poScreenCenter };

using TMethod = std::variant<TNotifyEvent, TKeyEvent, TCloseEvent>;

class TForm : public TTopLevelWindow {
 public:
  explicit TForm(TComponent* owner);
  ~TForm() override;

  std::string Caption;
  TFormBorderStyle BorderStyle = TFormBorderStyle::bsSingle;
  TBorderIcons BorderIcons = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FormStyle = TFormStyle::fsNormal;
  TPosition Position = TPosition::poDesigned;
  bool KeyPreview = false;
  int HelpContext = 0;
  // What assistive technology reads as the window's description.
  std::string AccessibleDescription;

  TNotifyEvent OnCreate;
  TKeyEvent OnKeyDown;
  TCloseEvent OnClose;

  // A window without border or caption: the client area is the whole window.
  void SetClientWidth(int width) { SetWidth(width); }
  void SetClientHeight(int height) { SetHeight(height); }

  void Show();
  void Hide();
  // Asks OnClose; unless it answers caNone, the form hides, and the main
  // form's close ends the application. Another form that answers caFree is
  // then released; caMinimize is refused (rtl::ProgramError): the program's
  // windows are never minimized.
  void Close();
  // Hides the form and frees it once its messages are handled (after its
  // ShowModal has returned).
  void Release();
  // Shows the form with every other form disabled, and handles messages
  // until it has closed.
  void ShowModal();
  // A disabled form takes no keys or mouse buttons.
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }

  // The control with the keyboard focus, if any.
  TControl* ActiveControl() const { return active_control_; }
  void FocusControl(TControl* control, bool by_keyboard);
  // `control`, and whatever lies inside it, is leaving the form: it no
  // longer has the focus or the mouse's capture.
  void ForgetControl(const TControl* control);

  // The handler of the form class named `name`, for binding events.
  std::optional<TMethod> FindMethod(std::string_view name) const;

  void WndProc(TMsg& message) override;
  // A form without a border shows a message by itself: an alert, whose text
  // is what its labels say; any other form is a dialog.
  a11y::Description Describe() override;

 protected:
  // Form classes offer their handlers by name before they load.
  void DefineMethod(std::string name, TMethod method);
  // The component of that name and class that loading made; a description
  // without it is the program's mistake (rtl::ProgramError), which names it.
  template <class T>
  T* Bound(std::string_view name) const {
    T* found = dynamic_cast<T*>(FindComponent(name));
    if (!found) throw rtl::ProgramError("form " + Name() + " has no " + std::string(name));
    return found;
  }
  // Reads the form description `text` onto this form and its new
  // components, lets the form class find its components, then runs OnCreate.
  // A description that does not read is an rtl::ProgramError naming its line.
  void Load(std::string_view text, const std::function<void()>& bind_components);

 protected:
  backend::WindowOptions Options() override;
  backend::Placement WantedPlace() override;
  void PaintContent(TCanvas& canvas) override;

 private:
  HWND Owner();
  void HandleKeyDown(Word key, TShiftState shift, bool repeat);
  void HandleKeyPress(char key);
  void MouseButton(const TMsg& message, bool down);
  void SelectNext(bool forward);
  // What the window manager and assistive technology call the window.
  std::string Title() const;

  std::map<std::string, TMethod, std::less<>> methods_;
  bool enabled_ = true;
  bool modal_ = false;
  bool release_after_modal_ = false;
  TControl* active_control_ = nullptr;
  TControl* mouse_capture_ = nullptr;
};

// The stored properties of a form, for the description read onto it.
ClassInfo FormClass();

}  // namespace vcl
