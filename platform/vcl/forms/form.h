#pragma once
// TForm: a top-level window. It composes itself and its controls into one
// off-screen buffer and hands that to the display in one copy. Its events
// are bound by name from its form description to the handlers the form
// class offers.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/vcl/controls/win_control.h"
#include "platform/vcl/graphics/pixel_buffer.h"
#include "platform/vcl/messages.h"

namespace vcl {

enum class TFormBorderStyle { bsNone, bsSingle, bsDialog };
enum TBorderIcon : unsigned { biSystemMenu = 1u << 0, biMinimize = 1u << 1, biMaximize = 1u << 2 };
using TBorderIcons = unsigned;
enum class TFormStyle { fsNormal, fsStayOnTop };
enum class TPosition { poDesigned, poScreenCenter };

using TMethod = std::variant<TNotifyEvent, TKeyEvent, TCloseEvent>;

class TForm : public TWinControl {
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

  TNotifyEvent OnCreate;
  TKeyEvent OnKeyDown;
  TCloseEvent OnClose;

  // A window without border or caption: the client area is the whole window.
  void SetClientWidth(int width) { SetWidth(width); }
  void SetClientHeight(int height) { SetHeight(height); }

  void Show();
  void Hide();
  // Asks OnClose; unless it answers caNone, the form hides, and the main
  // form's close ends the application.
  void Close();

  HWND Handle() const { return handle_; }
  void InvalidateWindow();
  bool NeedsPaint() const { return handle_ && visible_on_screen_ && dirty_; }
  // Composes the whole window and presents it.
  void PaintWindow();
  // The handler of the form class named `name`, for binding events.
  std::optional<TMethod> FindMethod(std::string_view name) const;

  // Messages for this form's window.
  virtual void WndProc(TMsg& message);

 protected:
  // Form classes offer their handlers by name before they load.
  void DefineMethod(std::string name, TMethod method);
  // Reads the form description `text` onto this form and its new
  // components, lets the form class find its components, then runs OnCreate.
  void Load(std::string_view text, const std::function<void()>& bind_components);

 private:
  void CreateHandle();
  void KeyDown(Word key, TShiftState shift);

  std::map<std::string, TMethod, std::less<>> methods_;
  HWND handle_ = 0;
  bool visible_on_screen_ = false;
  bool dirty_ = true;
  std::unique_ptr<PixelBuffer> buffer_;
};

}  // namespace vcl
