#pragma once
// THintWindow: the window in which the application shows a hint. The
// application makes its one hint window from the class that HintWindowClass
// names, so a program can put its own kind of hint window in its place.
//
// Shown through ActivateHint, it is a popup that never takes the focus and
// stands above every other window. Before it is composed for showing it
// holds what lies beneath it (kBeneath pixels, which the display shows
// through: the program never reads the screen), and is sent WM_ERASEBKGND:
// unless a handler answers 1, that is erased with the window's colour.
#include <cstdint>
#include <string>

#include "platform/vcl/forms/top_level_window.h"

namespace vcl {

inline constexpr std::uint32_t WS_POPUP = 0x80000000;
inline constexpr std::uint32_t WS_DISABLED = 0x08000000;
inline constexpr std::uint32_t WS_BORDER = 0x00800000;

// A window's style. (Showing what lies beneath a hint needs no class style
// here: every hint window does, see BeforeShowing.)
struct TCreateParams {
  std::uint32_t Style = 0;
};

class THintWindow : public TTopLevelWindow {
 public:
  explicit THintWindow(TComponent* owner);

  const std::string& Caption() const { return caption_; }
  // Cut to 255 characters; a different text sends CM_TEXTCHANGED.
  void SetCaption(std::string caption);

  // Shows the hint text at `rect` (screen coordinates).
  virtual void ActivateHint(TRect rect, const std::string& hint);
  // The window's kind: a disabled popup with a border.
  virtual void CreateParams(TCreateParams& params);
  // Draws the hint on Canvas(): the window's own pixels.
  virtual void Paint();
  using TTopLevelWindow::Paint;

  void WndProc(TMsg& message) override;
  a11y::Description Describe() override;
  // The class library's own handling of a message.
  void DefaultHandler(TMsg& message);

 protected:
  // Sizes the window to the text: its width + 6 by its height + 4.
  virtual void CMTextChanged(TMsg& message);
  virtual void WMEraseBkgnd(TMsg& message);
  virtual void WMShowWindow(TMsg& message);

  backend::WindowOptions Options() override;
  backend::Placement WantedPlace() override;
  void PaintContent(TCanvas& canvas) override;
  void BeforeShowing() override;
  bool ShowsBeneath() const override { return true; }

 private:
  std::string caption_;
};

// How the application makes its hint window.
using THintWindowClass = THintWindow* (*)(TComponent* owner);
THintWindow* MakeHintWindow(TComponent* owner);  // the platform's own class
extern THintWindowClass HintWindowClass;

}  // namespace vcl
