/*
 * Runs a top-level form: loads it from its description, shows and closes it, and turns window
 * messages into focus, key and mouse calls on its controls. WndProc is the entry for input; keys
 * go to the form's own handler first, then to built-in shortcuts, then to the control with the
 * focus. Two raw pointers, the focused control and the one holding the mouse, are shared by these
 * paths and must be cleared through ForgetControl when a control leaves. ShowModal, Hide and
 * Release depend on each other: hiding is what ends the modal loop, and a release asked for during
 * it waits until the loop is over.
 */
#include "platform/vcl/forms/form.h"

#include <algorithm>
#include <vector>

#include "platform/rtl/program_error.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/graphics/canvas.h"
#include "platform/vcl/streaming/form_reader.h"
#include "platform/vcl/streaming/property_setters.h"

namespace vcl {

// A new form is hidden, so nothing appears before Show; the size is a default that stays until a
// description or a caller sets another.
TForm::TForm(TComponent* owner) : TTopLevelWindow(owner) {
  SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() = default;

// A name offered twice keeps the later handler, so a derived class can replace one its base
// defined.
void TForm::DefineMethod(std::string name, TMethod method) {
  methods_.insert_or_assign(std::move(name), std::move(method));
}

// Hands out a copy of the handler. The map's transparent comparator lets the string_view be looked
// up without building a string.
std::optional<TMethod> TForm::FindMethod(std::string_view name) const {
  const auto found = methods_.find(name);
  if (found == methods_.end()) return std::nullopt;
  return found->second;
}

void TForm::Load(std::string_view text, const std::function<void()>& bind_components) {
  // The descriptions are compiled in: one that does not read is the program's mistake.
  if (const rtl::Result<> read = ReadForm(*this, text); !read)
    throw rtl::ProgramError("form " + Name() + ": " + read.error().text);
  // Binding comes after reading, since the components exist only then, and before OnCreate, whose
  // handler may already use the bound components.
  bind_components();
  if (OnCreate) OnCreate(this);
}

backend::WindowOptions TForm::Options() {
  backend::WindowOptions options;
  options.kind = BorderStyle == TFormBorderStyle::bsNone ? backend::WindowKind::Borderless
                                                         : backend::WindowKind::Dialog;
  // The display wants edges, not a size: Left 10 with Width 320 gives a right edge of 330.
  options.bounds = {Left(), Top(), Left() + Width(), Top() + Height()};
  options.stay_on_top = FormStyle == TFormStyle::fsStayOnTop;
  options.title = Title();
  options.icon = Application->Icon();
  options.owner = Owner();
  return options;
}

// Another form than the main one is the main form's dialog: centred, it
// stands over it.
HWND TForm::Owner() {
  // The main form itself gets 0, as does a form made while there is no main form; without the
  // second test the main form would be its own owner.
  TForm* main = Application->MainForm();
  return main && main != this ? main->Handle() : 0;
}

backend::Placement TForm::WantedPlace() {
  // Only poScreenCenter is placed here. With an owner the form is centred over that window,
  // otherwise on the primary monitor.
  if (Position != TPosition::poScreenCenter) return TTopLevelWindow::WantedPlace();
  const HWND owner = Owner();
  if (!owner) return {.anchor = backend::Placement::Anchor::PrimaryMonitor};
  return {.anchor = backend::Placement::Anchor::OverOwner, .owner = owner};
}

std::string TForm::Title() const {
  // A borderless form has no caption to show, so it goes by the application's title.
  return BorderStyle == TFormBorderStyle::bsNone ? Application->Title : Caption;
}

void TForm::Show() {
  SetVisible(true);
  // Only a form without a focused control picks one, the first in Tab order; a form shown again
  // keeps the focus where it was.
  if (!active_control_) SelectNext(true);
  ShowWindow(true);
}

void TForm::ShowModal() {
  // Only forms that were still enabled are recorded, so nested modal forms undo just their own
  // work. If B runs over A, and C over B, C disables B alone; when C returns B is enabled again,
  // while A waits for B.
  std::vector<TForm*> disabled;
  for (TComponent* component : Application->Components())
    if (auto* form = dynamic_cast<TForm*>(component); form && form != this && form->enabled_) {
      form->enabled_ = false;
      disabled.push_back(form);
      AccessibleChanged(*form, a11y::Change::States);
    }
  modal_ = true;
  Show();
  // Visible turns false in Hide, which both Close and Release call. An OnClose that answers caNone
  // therefore keeps the loop running.
  Application->HandleMessagesUntil([this] { return !Visible(); });
  modal_ = false;
  for (TForm* form : disabled) {
    form->enabled_ = true;
    AccessibleChanged(*form, a11y::Change::States);
  }
  // This comes last because the function still uses the form's members after the loop; Release
  // only left a flag for it.
  if (release_after_modal_) Application->ReleaseForm(this);
}

// The new control is recorded before the old one's DoExit runs, so an exit handler that asks for
// ActiveControl already sees the new one. Choosing the same control again sends no events, and
// null just takes the focus away.
void TForm::FocusControl(TControl* control, bool by_keyboard) {
  if (control == active_control_) return;
  TControl* previous = active_control_;
  active_control_ = control;
  if (previous) {
    previous->DoExit();
    previous->Invalidate();
    AccessibleChanged(*previous, a11y::Change::States);
  }
  if (control) {
    control->DoEnter(by_keyboard);
    control->Invalidate();
    AccessibleChanged(*control, a11y::Change::Focused);
  }
}

// Tests with IsWithin, so removing a panel also drops a focused control deep inside it. No DoExit
// is sent: the pointers are simply cleared.
void TForm::ForgetControl(const TControl* control) {
  if (active_control_ && active_control_->IsWithin(control)) active_control_ = nullptr;
  if (mouse_capture_ && mouse_capture_->IsWithin(control)) mouse_capture_ = nullptr;
}

void TForm::SelectNext(bool forward) {
  std::vector<TControl*> order;
  CollectFocusable(order);
  if (order.empty()) return;
  const auto at = std::ranges::find(order, active_control_);
  std::size_t next = 0;
  // Steps round the list and wraps at both ends: of three controls, forward from 2 gives (2 + 1) %
  // 3 = 0, and back from 0 gives (0 + 3 - 1) % 3 = 2. Adding the size first keeps the unsigned
  // index from going below zero. A focus that is not in the list starts at 0 in either direction.
  if (at != order.end()) {
    const std::size_t here = std::size_t(at - order.begin());
    next = forward ? (here + 1) % order.size() : (here + order.size() - 1) % order.size();
  }
  FocusControl(order[next], true);
}

void TForm::Hide() {
  SetVisible(false);
  if (Showing()) ShowWindow(false);
}

void TForm::Close() {
  TCloseAction action = TCloseAction::caHide;
  if (OnClose) OnClose(this, action);
  if (action == TCloseAction::caNone) return;
  const bool main = Application->MainForm() == this;
  // Checked before Hide, so a refused form stays as it was. The main form skips this test: for it,
  // every answer but caNone hides it and ends the application.
  if (!main && action == TCloseAction::caMinimize)
    throw rtl::ProgramError("form " + Name() +
                            ": closing by minimizing (caMinimize) is not supported");
  Hide();
  if (main)
    Application->Terminate();
  else if (action == TCloseAction::caFree)
    Release();
}

void TForm::Release() {
  Hide();
  // A modal form is still inside its own ShowModal here, so the release is left to the end of that
  // call.
  if (modal_)
    release_after_modal_ = true;
  else
    Application->ReleaseForm(this);
}

void TForm::PaintContent(TCanvas& canvas) {
  // The whole window is filled first, as the controls are painted over it and need not cover it
  // all.
  canvas.Brush.Style = bsSolid;
  canvas.Brush.Color = Color();
  canvas.FillRect({0, 0, Width(), Height()});
  PaintTree(canvas);
}

void TForm::HandleKeyDown(Word key, TShiftState shift, bool repeat) {
  if (KeyPreview && OnKeyDown) OnKeyDown(this, key, shift);
  // OnKeyDown takes the key by reference and may set it to 0, which swallows it: neither the
  // shortcuts below nor the focused control then sees it.
  if (key == 0) return;
  if (key == vk::kF1 && shift == 0 && HelpContext != 0) {
    // A held F1 asks for the help once: each request opens a viewer.
    if (!repeat) Application->HelpContext(HelpContext);
  } else if (key == vk::kF4 && shift == ssAlt && (BorderIcons & biSystemMenu)) {
    Close();  // the system menu's Close, also where no window manager offers it
  } else if (key == vk::kTab && (shift & ~ssShift) == 0) {
    // Only Shift may accompany Tab here. Ctrl+Tab leaves the ssCtrl bit after masking and goes to
    // the focused control instead.
    SelectNext((shift & ssShift) == 0);
  } else if (active_control_) {
    active_control_->KeyDown(key, shift);
  }
}

void TForm::HandleKeyPress(char key) {
  if (key == '\t' || !active_control_) return;  // Tab moves the focus instead
  active_control_->KeyPress(key);
}

void TForm::MouseButton(const TMsg& message, bool down) {
  // Buttons are numbered 1 for left, 2 for middle and 3 for right.
  const int button = message.message == WM_LBUTTONDOWN || message.message == WM_LBUTTONUP ? 1
                     : message.message == WM_RBUTTONDOWN || message.message == WM_RBUTTONUP ? 3
                                                                                          : 2;
  const TPoint at = message.pos;
  if (down) {
    TPoint inside;
    TControl* target = ControlAt(at, inside);
    if (!target) return;
    // The focus moves before the press is delivered, so the control left behind has had its DoExit
    // by the time MouseDown runs.
    if (target->FocusedByMouse()) FocusControl(target, false);
    mouse_capture_ = target;
    target->MouseDown(button, message.shift, inside);
    return;
  }
  TControl* target = mouse_capture_;
  mouse_capture_ = nullptr;
  // A release with no recorded press is dropped, for instance when the pressed control has left
  // the form in between.
  if (!target) return;
  // The release goes to the control that had the press, in its coordinates.
  TPoint origin{0, 0};
  // Sums each control's place and its parent's client offset up to the form. A button at Left 10
  // in a panel at Left 20 with a 2-pixel border gives 10 + 2 + 20 = 32, if the form's client area
  // starts at 0; a release at X 40 then arrives as 8.
  for (TControl* c = target; c && c != this; c = c->Parent()) {
    const TRect client = c->Parent()->ClientRect();
    origin.X += c->Left() + client.Left;
    origin.Y += c->Top() + client.Top;
  }
  target->MouseUp(button, message.shift, {at.X - origin.X, at.Y - origin.Y});
}

void TForm::WndProc(TMsg& message) {
  switch (message.message) {
    case WM_KEYDOWN:
      if (enabled_) HandleKeyDown(Word(message.wParam), message.shift, message.lParam & kKeyWasDown);
      break;
    case WM_CHAR:
      if (enabled_) HandleKeyPress(char(message.wParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (enabled_) MouseButton(message, true);
      break;
    case WM_MOUSEMOVE:
      if (enabled_) {
        TPoint inside;
        TControl* control = ControlAt(message.pos, inside);
        Application->HintMouseMessage(control ? control : this);
      }
      break;
    case CM_MOUSELEAVE:
      Application->HintMouseMessage(nullptr);  // over none of ours: no hint
      break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      // Not tied to enabled_: a press may have opened a modal form that disabled this one, and the
      // capture must still be given up.
      MouseButton(message, false);
      break;
    case WM_CLOSE:
      if (enabled_) Close();
      break;
    default:
      TTopLevelWindow::WndProc(message);
      break;
  }
}


namespace {

// Walks depth first in the order of Controls, one line for each label with text. A hidden holder
// is skipped with everything in it. Labels "Saving" and "Please wait" give "Saving\nPlease wait".
void CollectTexts(const TWinControl& parent, std::string& out) {
  for (TControl* control : parent.Controls()) {
    if (!control->Visible()) continue;
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      const std::string text = label->Describe().text;
      if (!text.empty()) out += (out.empty() ? "" : "\n") + text;
    } else if (auto* holder = dynamic_cast<TWinControl*>(control)) {
      CollectTexts(*holder, out);
    }
  }
}

}  // namespace

// The border style decides the role, and only a borderless form gathers its labels into the text.
a11y::Description TForm::Describe() {
  a11y::Description d = TControl::Describe();
  d.name = Title();
  if (!AccessibleDescription.empty()) d.description = AccessibleDescription;
  if (Showing() && enabled_) d.states |= a11y::kActive;
  if (modal_) d.states |= a11y::kModal;
  if (BorderStyle == TFormBorderStyle::bsNone) {
    d.role = a11y::Role::Alert;
    CollectTexts(*this, d.text);
  } else {
    d.role = a11y::Role::Dialog;
  }
  return d;
}

ClassInfo FormClass() {
  using namespace setters;
  // Each entry ties a stored name to a setter on the form, and the tables list the value names
  // they map. The client sizes set the size of the whole window, and numbers are narrowed to int.
  return ClassOf<TForm>("TForm", "TControl")
      .Property("ClientWidth",
                Number<TForm>([](TForm& f, long long n) { f.SetClientWidth(int(n)); }))
      .Property("ClientHeight",
                Number<TForm>([](TForm& f, long long n) { f.SetClientHeight(int(n)); }))
      .Property("Caption", Text<TForm>([](TForm& f, const std::string& s) { f.Caption = s; }))
      .Property("BorderStyle", Choice<TForm, TFormBorderStyle>(
                                   {{"bsNone", TFormBorderStyle::bsNone},
                                    {"bsSingle", TFormBorderStyle::bsSingle},
                                    {"bsDialog", TFormBorderStyle::bsDialog}},
                                   [](TForm& f, TFormBorderStyle s) { f.BorderStyle = s; }))
      .Property("BorderIcons", Flags<TForm>({{"biSystemMenu", biSystemMenu},
                                             {"biMinimize", biMinimize},
                                             {"biMaximize", biMaximize}},
                                            [](TForm& f, unsigned s) { f.BorderIcons = s; }))
      .Property("FormStyle",
                Choice<TForm, TFormStyle>(
                    {{"fsNormal", TFormStyle::fsNormal}, {"fsStayOnTop", TFormStyle::fsStayOnTop}},
                    [](TForm& f, TFormStyle s) { f.FormStyle = s; }))
      .Property("Position",
                Choice<TForm, TPosition>({{"poDesigned", TPosition::poDesigned},
                                          {"poScreenCenter", TPosition::poScreenCenter}},
                                         [](TForm& f, TPosition s) { f.Position = s; }))
      .Property("KeyPreview", Bool<TForm>([](TForm& f, bool b) { f.KeyPreview = b; }))
      .Property("HelpContext", Number<TForm>([](TForm& f, long long n) { f.HelpContext = int(n); }))
      .Property("OnCreate", Handler(&TForm::OnCreate))
      .Property("OnKeyDown", Handler(&TForm::OnKeyDown))
      .Property("OnClose", Handler(&TForm::OnClose));
}

}  // namespace vcl
