#pragma once
// TTopLevelWindow: a control that is a window of the display. It keeps the
// window's pixels in one off-screen buffer, composes into it, and hands it
// to the display in one copy. Forms and hint windows are top-level windows.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/vcl/controls/win_control.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/graphics/pixel_buffer.h"
#include "platform/vcl/messages.h"

namespace vcl {

class TTopLevelWindow : public TWinControl {
 public:
  explicit TTopLevelWindow(TComponent* owner);
  ~TTopLevelWindow() override;

  // The display's window, made on first use.
  HWND Handle();
  bool Showing() const { return showing_; }

  // What the window shows, drawn on directly: the window's canvas.
  TCanvas& Canvas();
  // Something in the window changed: compose it again.
  void InvalidateWindow() { dirty_ = true; }
  bool NeedsPaint() const { return handle_ && showing_ && (dirty_ || exposed_); }
  // Composes the window if it changed, and presents it.
  void PaintWindow();

  // Maps or unmaps the window, telling it first with WM_SHOWWINDOW. It is
  // placed as WantedPlace() asks, and composed and presented before it is
  // mapped.
  void ShowWindow(bool show);
  // The display put the window at `client` (screen coordinates).
  void PlacedAt(const backend::Rect& client);

  // Messages for this window, by number.
  virtual void WndProc(TMsg& message);
  // Sends a message to this window now; returns its Result.
  LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

 protected:
  // How the display should make the window.
  virtual backend::WindowOptions Options() = 0;
  // Draws the whole window into its buffer.
  virtual void PaintContent(TCanvas& canvas) = 0;
  // Where the window wants to be as it shows: by default where its bounds
  // say.
  virtual backend::Placement WantedPlace();
  // Whether what lies beneath shows through the buffer's kBeneath pixels.
  virtual bool ShowsBeneath() const { return false; }
  // Readies the buffer before the window is composed for showing.
  virtual void BeforeShowing() {}
  void BoundsChanged() override;
  // The buffer at the window's size, what it held kept.
  PixelBuffer& Buffer();

 private:
  // Hands the buffer as it stands to the display.
  void PresentBuffer();

  HWND handle_ = 0;
  bool showing_ = false;
  bool dirty_ = true;     // the content changed
  bool exposed_ = false;  // the display needs the pixels again
  bool placing_ = false;  // taking the bounds the display reports
  std::unique_ptr<PixelBuffer> buffer_;
  std::vector<std::uint32_t> with_opacity_;  // the buffer as presented, where ShowsBeneath
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
