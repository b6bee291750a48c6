#pragma once
// TForm1, the quote window: a face, a speech balloon with today's quotation
// and a coloured frame, on top of everything in the middle of the screen,
// closing itself after the display time.
#include <array>
#include <cstdint>

#include "platform/vcl/controls/image.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/panel.h"
#include "platform/vcl/controls/shape.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/timer.h"
#include "store/ini_editor.h"

// What this start shows and whether it moves on, shared with the
// configuration dialog.
extern std::uint8_t FaceIndex;        // 1..23, the face picture shown
extern std::uint8_t FrameColorIndex;  // 1..7, into the frame colour table
extern std::uint8_t FaceCycling;      // 1: the next start shows the next face
extern std::uint8_t ColorCycling;     // 1: the next start shows the next colour

class TForm1 : public vcl::TForm {
 public:
  explicit TForm1(vcl::TComponent* owner);

  std::array<vcl::TImage*, 23> Images{};  // Image1 ... Image23
  vcl::TPanel* Panel1 = nullptr;
  vcl::TImage* face = nullptr;
  vcl::TImage* msgballoon = nullptr;
  vcl::TLabel* Quote = nullptr;
  vcl::TShape* Shape1 = nullptr;
  vcl::TTimer* Timer1 = nullptr;
  TIniEditor* IniEditor1 = nullptr;

  void FormCreate(vcl::TObject* Sender);
  void Timer1Timer(vcl::TObject* Sender);
  void FormKeyDown(vcl::TObject* Sender, vcl::Word& Key, vcl::TShiftState Shift);
  void FormClose(vcl::TObject* Sender, vcl::TCloseAction& Action);

 private:
  void BindComponents();
};

extern TForm1* Form1;
