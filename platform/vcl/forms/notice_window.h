#pragma once
// TNoticeWindow: a short message of the program's own, for something the
// user should know and need not answer (the help that cannot be shown). A
// small window above the others, just below the main form, that a key (but
// F1) or a click closes, and that closes itself after kSeconds. Nothing
// waits for it: the main form's countdown goes on, and the application runs
// on after the main form has closed only while a notice still shows.
#include <string>

#include "platform/vcl/forms/form.h"

namespace vcl {

class TLabel;
class TTimer;

class TNoticeWindow : public TForm {
 public:
  static constexpr int kSeconds = 15;

  explicit TNoticeWindow(TComponent* owner);

  // Shows `text` under the title `caption`, from now for the full time; a
  // notice that shows already takes the new text.
  void ShowNotice(std::string caption, std::string text);
  const std::string& Text() const;

  void WndProc(TMsg& message) override;
  a11y::Description Describe() override;

 protected:
  // The focus goes back to the form the user was in: a modal dialog, if one
  // is open, else the main form.
  backend::WindowOptions Options() override;

 private:
  TLabel* label_;
  TTimer* timer_;
};

}  // namespace vcl
