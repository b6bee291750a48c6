/*
 * Fills the dialog from the data file, the quote window and the shared cycling settings, and
 * writes the choices back as it closes. Picking a face or frame colour changes only the dialog's
 * own preview until FormClose copies it to Form1 and the file. Unticking a cycling box is
 * different: it clears the shared flag at once.
 */
#include "config/configuration_dialog.h"

#include <algorithm>

#include "app/quote_window.h"
#include "config/configuration_dialog_form.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/controls/label.h"
#include "store/data_file.h"

using namespace vcl;
namespace df = store::data_file;

Tconfig* config = nullptr;

namespace {

// Both bounds are themselves allowed: 3 and 60 pass, 2 and 61 do not.
bool OutOfRange(std::int32_t seconds) {
  return seconds < df::kMinDisplayTime || seconds > df::kMaxDisplayTime;
}

// The 1-based place of a colour in the frame colour table, 0 if none.
std::uint8_t FrameColorNumber(TColor color) {
  const auto at = std::ranges::find(df::kFrameColors, color);
  return at == df::kFrameColors.end() ? 0 : std::uint8_t(at - df::kFrameColors.begin() + 1);
}

// The dialog's values beyond 3..60 become 7.
constexpr std::int32_t kCorrectedDisplayTime = 7;

}  // namespace

Tconfig::Tconfig(TComponent* owner) : TForm(owner) {
  DefineMethod("FormCreate", TNotifyEvent([this](TObject* s) { FormCreate(s); }));
  DefineMethod("cfgbmpClick", TNotifyEvent([this](TObject* s) { cfgbmpClick(s); }));
  DefineMethod("ConfigBmpClick", TNotifyEvent([this](TObject* s) { ConfigBmpClick(s); }));
  DefineMethod("TimerSpinChange", TNotifyEvent([this](TObject* s) { TimerSpinChange(s); }));
  DefineMethod("CycleCBClick", TNotifyEvent([this](TObject* s) { CycleCBClick(s); }));
  DefineMethod("CycleCB2Click", TNotifyEvent([this](TObject* s) { CycleCB2Click(s); }));
  DefineMethod("FormClose",
               TCloseEvent([this](TObject* s, TCloseAction& a) { FormClose(s, a); }));
  // BindComponents goes in as a callback; the component pointers must be set before FormCreate
  // runs, since it uses them unchecked.
  Load(kConfigForm, [this] { BindComponents(); });
}

void Tconfig::BindComponents() {
  cfgbmp = Bound<TImage>("cfgbmp");
  frameshp = Bound<TShape>("frameshp");
  ConfigBmp = Bound<TImage>("ConfigBmp");
  TimerSpin = Bound<TSpinEdit>("TimerSpin");
  CycleCB = Bound<TCheckBox>("CycleCB");
  CycleCB2 = Bound<TCheckBox>("CycleCB2");
  Bound<TLabel>("timerlbl")->FocusControl = TimerSpin;  // the time field's name
  // A reader's summary of a dialog skips single short labels: the contact
  // lines are its description too.
  for (const char* line :
       {"techsptlbl", "orlbl", "emailbl2", "usmailbl1", "usmailbl2", "usmailbl3"})
    AccessibleDescription += (AccessibleDescription.empty() ? "" : "\n") +
                             ReadableText(Bound<TLabel>(line)->Caption(), true);
}

// Faces count from 1 and Images from 0, so face 1 is Images[0]; face_index_ must already be within
// 1..kFaceCount.
void Tconfig::ShowFace() { ConfigBmp->Picture().Assign(Form1->Images[face_index_ - 1]->Picture()); }

void Tconfig::FormCreate(TObject*) {
  face_index_ = FaceIndex;
  TimerSpin->SetValue(Form1->IniEditor1->ReadInt(df::kConfig, df::kDisplayTime, df::kDefaultDisplayTime));
  CycleCB->SetChecked(FaceCycling == 1);
  CycleCB2->SetChecked(ColorCycling == 1);
  frameshp->Pen->Color = Form1->Shape1->Pen->Color;
  // Must come before ShowFace: a face of 0 would index Images at -1.
  if (face_index_ < 1 || face_index_ > df::kFaceCount) face_index_ = 1;
  ShowFace();
}

void Tconfig::cfgbmpClick(TObject*) {
  // The 1-based number is also the 0-based index of the next colour: 3 leads to the fourth entry,
  // 7 % 7 = 0 wraps to the first. A colour not in the table gives 0 and so starts at the first
  // too.
  const std::uint8_t number = FrameColorNumber(frameshp->Pen->Color);  // 1..7
  frameshp->Pen->Color = df::kFrameColors[number % df::kFrameColors.size()];
}

void Tconfig::ConfigBmpClick(TObject*) {
  face_index_ = face_index_ >= df::kFaceCount ? 1 : face_index_ + 1;
  ShowFace();
}

void Tconfig::TimerSpinChange(TObject*) {
  // The corrected 7 is itself in range, so a change event raised by setting it would end here.
  if (OutOfRange(TimerSpin->Value())) TimerSpin->SetValue(kCorrectedDisplayTime);
}

void Tconfig::CycleCBClick(TObject*) {
  // Ticking the box changes nothing here; FormClose saves it to the file.
  if (FaceCycling == 1 && !CycleCB->Checked()) FaceCycling = 0;
}

void Tconfig::CycleCB2Click(TObject*) {
  if (ColorCycling == 1 && !CycleCB2->Checked()) ColorCycling = 0;
}

void Tconfig::FormClose(TObject*, TCloseAction&) {
  // Checked again so that the time written below is in range even if no change event corrected it.
  if (OutOfRange(TimerSpin->Value())) TimerSpin->SetValue(kCorrectedDisplayTime);
  TIniEditor& ini = *Form1->IniEditor1;
  // The five settings are one save: one wait for the lock, not five.
  const win::profile::WriteLock one_save = ini.Lock();
  ini.WriteInt(df::kConfig, df::kDisplayTime, TimerSpin->Value());
  // Becomes 0 when the frame's colour is not in the table.
  FrameColorIndex = FrameColorNumber(frameshp->Pen->Color);
  ini.WriteInt(df::kConfig, df::kFrameColor, FrameColorIndex);
  ini.WriteInt(df::kConfig, df::kFace, face_index_);
  Form1->Shape1->Pen->Color = frameshp->Pen->Color;
  Form1->face->Picture().Assign(Form1->Images[face_index_ - 1]->Picture());
  ini.WriteInt(df::kConfig, df::kFaceCycling, CycleCB->Checked() ? 1 : 0);
  ini.WriteInt(df::kConfig, df::kColorCycling, CycleCB2->Checked() ? 1 : 0);
  Form1->Timer1->SetEnabled(true);
}
