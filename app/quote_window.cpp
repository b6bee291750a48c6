/*
 * Shows one quotation and moves the data file on to the next. The constructor names the handlers,
 * loads the form description and binds the controls; FormCreate then reads the settings, fills the
 * window and stores the next quotation number. The countdown or Escape closes the window, and
 * FormClose stores the face and colour if they cycle. Those two indexes and their switches are
 * globals that the configuration dialog shares.
 */
#include "app/quote_window.h"

#include <string>

#include "app/quote_window_form.h"
#include "config/configuration_dialog.h"
#include "platform/rtl/utf8.h"
#include "platform/vcl/application.h"
#include "platform/vcl/events.h"
#include "platform/rtl/translation.h"
#include "store/data_file.h"

using namespace vcl;
namespace df = store::data_file;

std::uint8_t FaceIndex = 0;
std::uint8_t FrameColorIndex = 0;
std::uint8_t FaceCycling = 0;
std::uint8_t ColorCycling = 0;

TForm1* Form1 = nullptr;

namespace {

// Shorter quotations start lower in the balloon.
int LeadingCarriageReturns(std::size_t characters) {
  if (characters == 0) return 0;
  // The bounds are inclusive: 90 characters get three returns, 91 get two, and 226 or more get
  // none.
  if (characters <= 90) return 3;
  if (characters <= 180) return 2;
  if (characters <= 225) return 1;
  return 0;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner) {
  DefineMethod("FormCreate", TNotifyEvent([this](TObject* s) { FormCreate(s); }));
  DefineMethod("Timer1Timer", TNotifyEvent([this](TObject* s) { Timer1Timer(s); }));
  DefineMethod("FormKeyDown",
               TKeyEvent([this](TObject* s, Word& k, TShiftState sh) { FormKeyDown(s, k, sh); }));
  DefineMethod("FormClose",
               TCloseEvent([this](TObject* s, TCloseAction& a) { FormClose(s, a); }));
  // FormCreate works through the pointers that BindComponents sets, so the binding has to be done
  // before it runs.
  Load(kQuoteWindowForm, [this] { BindComponents(); });
}

void TForm1::BindComponents() {
  // Slot i holds the control named i + 1, which is why a face index of 1 reads Images[0].
  for (std::size_t i = 0; i < Images.size(); ++i)
    Images[i] = Bound<TImage>("Image" + std::to_string(i + 1));
  Panel1 = Bound<TPanel>("Panel1");
  face = Bound<TImage>("face");
  msgballoon = Bound<TImage>("msgballoon");
  Quote = Bound<TLabel>("Quote");
  Shape1 = Bound<TShape>("Shape1");
  Timer1 = Bound<TTimer>("Timer1");
  IniEditor1 = Bound<TIniEditor>("IniEditor1");
}

void TForm1::FormCreate(TObject*) {
  int returns = 0;
  {
    // Copies started at once show consecutive quotations.
    const win::profile::WriteLock one_start_at_a_time = IniEditor1->Lock();
    Application->HintColor = clAqua;
    std::int16_t quote_number = std::int16_t(IniEditor1->ReadInt(df::kConfig, df::kQuoteNumber, df::kDefaultQuoteNumber));
    FaceCycling = std::uint8_t(IniEditor1->ReadInt(df::kConfig, df::kFaceCycling, df::kDefaultCycling));
    ColorCycling = std::uint8_t(IniEditor1->ReadInt(df::kConfig, df::kColorCycling, df::kDefaultCycling));
    const std::int32_t display_time = IniEditor1->ReadInt(df::kConfig, df::kDisplayTime, df::kDefaultDisplayTime);
    // Seconds to milliseconds, kept to 16 bits: 65 is the largest count that passes whole, as
    // 65000. The unsigned product keeps a large setting clear of signed overflow.
    Timer1->SetInterval(std::uint16_t(std::uint32_t(display_time) * 1000u));
    const std::int16_t quote_count = std::int16_t(IniEditor1->ReadInt(df::kConfig, df::kQuoteCount, df::kDefaultQuoteCount));

    FrameColorIndex = std::uint8_t(IniEditor1->ReadInt(df::kConfig, df::kFrameColor, df::kDefaultFrameColor));
    // Stepping comes before the range check, so the check also does the wrapping: with seven
    // colours, a stored 7 becomes 8 and then 1. A stored value out of range ends at 1 too, which
    // keeps the table lookup in bounds.
    if (ColorCycling == 1) ++FrameColorIndex;
    if (FrameColorIndex < 1 || FrameColorIndex > df::kFrameColors.size()) FrameColorIndex = 1;
    Shape1->Pen->Color = df::kFrameColors[FrameColorIndex - 1];

    FaceIndex = std::uint8_t(IniEditor1->ReadInt(df::kConfig, df::kFace, df::kDefaultFace));
    if (FaceCycling == 1) ++FaceIndex;
    // Also guards Images, so kFaceCount must not exceed that array's 23 slots.
    if (FaceIndex < 1 || FaceIndex > df::kFaceCount) FaceIndex = 1;
    face->Picture().Assign(Images[FaceIndex - 1]->Picture());

    Quote->SetCaption(IniEditor1->ReadStr(df::kData, std::to_string(quote_number),
                                          rtl::Translated(df::kMissingQuote)));
    returns = LeadingCarriageReturns(rtl::CharacterCount(Quote->Caption()));
    Quote->SetVisible(true);

    ++quote_number;
    // With five quotations, 5 is followed by 1. A stored 9 is still looked up above, shows the
    // missing-quotation text if it has no entry, and leads back to 1.
    if (quote_number > quote_count) quote_number = 1;
    // Written under the same lock as the read; released in between, two starts could take the same
    // number.
    IniEditor1->WriteInt(df::kConfig, df::kQuoteNumber, quote_number);
  }
  // The count suits Latin widths: Chinese or Japanese characters, twice as
  // wide, would run past the balloon's bottom, so the text starts higher
  // (at the top at most) where it would not fit below all the returns.
  // Measured once the data file is done with: laying text out sets up the
  // fonts, which may end the start.
  if (returns > 0) {
    // The caption has no returns in front yet, so this is the text's own height. With returns 13
    // high, text 100 and a label of 130, three need 139 and two need 126, so two remain.
    const int text_height = Quote->TextHeight(Quote->Caption());
    const int return_height = Quote->TextHeight("\r");
    while (returns > 0 && returns * return_height + text_height > Quote->Height()) --returns;
  }
  if (returns > 0) Quote->SetCaption(std::string(std::size_t(returns), '\r') + Quote->Caption());
}

void TForm1::Timer1Timer(TObject*) {
  // Stopped before closing, so no further tick can ask for a second close.
  Timer1->SetEnabled(false);
  Close();
}

void TForm1::FormKeyDown(TObject*, Word& Key, TShiftState Shift) {
  // Shift is compared whole: Ctrl+Shift with the key does not match. RunTolvenar's opener calls
  // this handler with the same values for --config.
  if (Shift == ssCtrl && Key == vk::kMultiply) {
    // Keeps the countdown from closing the window beneath the modal dialog; nothing in this
    // handler starts it again.
    Timer1->SetEnabled(false);
    config->ShowModal();
  } else if (Shift == 0 && Key == vk::kEscape) {
    // Dismissed from the keyboard: the same close as the countdown's end.
    Timer1Timer(this);
  }
}

void TForm1::FormClose(TObject*, TCloseAction&) {
  // With neither cycling, the file is left alone and no lock is taken. The switches are read as
  // they stand at closing, so one changed while the window was open counts.
  if (FaceCycling != 1 && ColorCycling != 1) return;
  const win::profile::WriteLock one_save = IniEditor1->Lock();  // one wait at most
  // Stores the index shown, not the next one: FormCreate does the stepping at the next start.
  if (FaceCycling == 1) IniEditor1->WriteInt(df::kConfig, df::kFace, FaceIndex);
  if (ColorCycling == 1) IniEditor1->WriteInt(df::kConfig, df::kFrameColor, FrameColorIndex);
}
