#pragma once
// Tconfig, the configuration dialog: face, frame colour, display time and
// the two cycling choices. It has no OK or Cancel: every close saves all
// five settings, applies face and colour to the quote window and restarts
// its countdown.
#include <cstdint>

#include "platform/vcl/controls/check_box.h"
#include "platform/vcl/controls/image.h"
#include "platform/vcl/controls/shape.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/samples/spin_edit.h"

class Tconfig : public vcl::TForm {
 public:
  explicit Tconfig(vcl::TComponent* owner);

  vcl::TImage* cfgbmp = nullptr;
  vcl::TShape* frameshp = nullptr;
  vcl::TImage* ConfigBmp = nullptr;
  vcl::TSpinEdit* TimerSpin = nullptr;
  vcl::TCheckBox* CycleCB = nullptr;
  vcl::TCheckBox* CycleCB2 = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void cfgbmpClick(vcl::TObject* Sender);
  void ConfigBmpClick(vcl::TObject* Sender);
  void TimerSpinChange(vcl::TObject* Sender);
  void CycleCBClick(vcl::TObject* Sender);
  void CycleCB2Click(vcl::TObject* Sender);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

 private:
  void BindComponents();
  void ShowFace();

  std::uint8_t face_index_ = 1;  // the face picked here; kept between openings
};

extern Tconfig* config;
