/*
 * Checks what controls, forms and hint windows tell a screen reader about themselves. The first
 * test covers the cleaning of shown text alone; the others build small forms on a headless screen
 * and compare the fields of Describe() with what was set. The same cleaning shows again in the
 * names, texts and descriptions expected there. A Description is held by value, so after a change
 * the tests ask for a new one.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/accessibility.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls/bevel.h"
#include "platform/vcl/controls/check_box.h"
#include "platform/vcl/controls/image.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/panel.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/forms/hint_window.h"
#include "platform/vcl/samples/multi_line_hint.h"
#include "platform/vcl/samples/spin_edit.h"

namespace vcl {
namespace {

// With `accelerators`, a doubled & reads as one and a single & vanishes; without, both stay.
// "\r\n", "\n\r" and a lone "\r" each become one line feed, while "\n\n" keeps its blank line.
// Blanks round a break and at either end go: "will \n\r change\n\n" reads "will\nchange".
TEST(ReadableText, AsAReaderReadsIt) {
  struct Case {
    const char* shown;
    bool accelerators;
    const char* read;
  };
  const Case cases[] = {
      {"Plain words.", true, "Plain words."},
      {"Fish && chips, &Underlined, a lone &", true, "Fish & chips, Underlined, a lone"},
      {"Fish && chips", false, "Fish && chips"},
      {"\r\r\rShort quotation", true, "Short quotation"},
      {"Line one\r\nLine two\n\rLine three\rfour", true, "Line one\nLine two\nLine three\nfour"},
      {" Range: 3 to 60 ", false, "Range: 3 to 60"},
      {"will \n\r change\n\n", false, "will\nchange"},
      {"first\n\nafter a blank line", false, "first\n\nafter a blank line"},
      {"Ça va — 日本語", true, "Ça va — 日本語"},
      {"Caf\xE9 \x93&quoted\x94", true, "Café “quoted”"},  // Windows-1252: read as UTF-8
      {"", true, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadableText(c.shown, c.accelerators), c.read) << c.shown;
}

class Described : public ::testing::Test {
 protected:
  // Declared before the application, which is built on it and so has to be destroyed first.
  backend::HeadlessBackend screen{{800, 600}};
  TApplication application{screen};
};

TEST_F(Described, EachControlSaysWhatItIs) {
  auto* form = new TForm(&application);
  form->Caption = "Settings";
  form->SetBounds(100, 50, 300, 200);
  // The constructor's argument is the owner, SetParent decides the place in the tree: the label
  // below is owned by the form but sits in the panel, and its position counts from there.
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(5, 5, 200, 150);
  panel->SetBorderStyle(TBorderStyle::bsSingle);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  // Switched off before the bounds and the caption are set, so that the width of 100 checked below
  // is the one given here and not one fitted to the text.
  label->SetAutoSize(false);
  label->SetBounds(10, 20, 100, 16);
  label->SetCaption("&Time && tide");
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  box->SetCaption("&Cycle");
  box->SetChecked(true);
  auto* spin = new TSpinEdit(form);
  spin->SetParent(form);
  spin->MinValue = 3;
  spin->MaxValue = 60;
  spin->SetValue(17);
  spin->Hint = " Range: 3 to 60 ";
  auto* image = new TImage(form);
  image->SetParent(form);
  image->Hint = "Click to cycle through@ the available bitmaps.";
  auto* rule = new TBevel(form);
  rule->SetParent(form);
  new TMBHint(form);  // "@" breaks the hint's line, also for the description

  const a11y::Description l = label->Describe();
  EXPECT_EQ(l.role, a11y::Role::Label);
  EXPECT_EQ(l.name, "Time & tide");
  EXPECT_EQ(l.text, "Time & tide");
  // On the screen: the form's corner, the panel's place and its 1-pixel border.
  EXPECT_EQ(l.extents.x, 100 + 5 + 1 + 10);
  // Each level adds its offset: 50 + 5 + 1 + 20 = 76 down the screen, as 100 + 5 + 1 + 10 = 116
  // across it.
  EXPECT_EQ(l.extents.y, 50 + 5 + 1 + 20);
  EXPECT_EQ(l.extents.width, 100);
  EXPECT_EQ(panel->Describe().role, a11y::Role::Panel);

  const a11y::Description b = box->Describe();
  EXPECT_EQ(b.role, a11y::Role::CheckBox);
  EXPECT_EQ(b.name, "Cycle");
  // The mask leaves only the three bits in question, so other states may be set without failing
  // the test.
  EXPECT_EQ(b.states & (a11y::kCheckable | a11y::kChecked | a11y::kFocusable),
            a11y::kCheckable | a11y::kChecked | a11y::kFocusable);
  box->SetChecked(false);
  EXPECT_FALSE(box->Describe().states & a11y::kChecked);

  const a11y::Description s = spin->Describe();
  EXPECT_EQ(s.role, a11y::Role::SpinButton);
  EXPECT_EQ(s.value, 17);
  EXPECT_EQ(s.minimum, 3);
  EXPECT_EQ(s.maximum, 60);
  EXPECT_EQ(s.text, "17");
  EXPECT_EQ(s.description, "Range: 3 to 60");

  EXPECT_TRUE(b.clickable);
  EXPECT_FALSE(image->Describe().clickable);  // a picture that does nothing
  // Without an OnClick handler the image neither offers a click nor accepts one: AccessibleClick
  // returns false. Once a handler is assigned both turn true, and the handler has run by the time
  // the call returns, as the count of 1 shows.
  EXPECT_FALSE(image->AccessibleClick());
  int clicks = 0;
  image->OnClick = [&](TObject*) { ++clicks; };
  const a11y::Description i = image->Describe();
  EXPECT_TRUE(i.clickable);
  EXPECT_TRUE(image->AccessibleClick());
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(i.role, a11y::Role::Image);
  EXPECT_EQ(i.description, "Click to cycle through\nthe available bitmaps.");
  EXPECT_EQ(rule->Describe().role, a11y::Role::Separator);

  // Not yet shown; then shown, with the focus on the first control of the Tab order.
  EXPECT_FALSE(label->Describe().states & a11y::kShowing);
  // The label counts as showing only once its form is shown, though nothing about the label itself
  // changes here.
  form->Show();
  EXPECT_TRUE(label->Describe().states & a11y::kShowing);
  EXPECT_TRUE(form->ActiveControl()->Describe().states & a11y::kFocused);
  EXPECT_FALSE(label->Describe().states & a11y::kFocused);

  const a11y::Description f = form->Describe();
  EXPECT_EQ(f.role, a11y::Role::Dialog);
  EXPECT_EQ(f.name, "Settings");
  EXPECT_TRUE(f.states & a11y::kActive);

  // The tree holds what is visible, in creation order.
  ASSERT_EQ(form->AccessibleChildCount(), 5);
  // The five are panel, check box, spin edit, image and bevel. The label is not among them, since
  // it hangs below the panel, and the hint object is not in the tree.
  EXPECT_EQ(form->AccessibleChild(0), panel);
  EXPECT_EQ(panel->AccessibleChild(0), label);
  EXPECT_EQ(label->AccessibleParent(), panel);
  image->SetVisible(false);
  EXPECT_EQ(form->AccessibleChildCount(), 4);
  // With the image hidden the bevel moves up from index 4 to 3, so an index is good only until a
  // control's visibility changes.
  EXPECT_EQ(form->AccessibleChild(3), rule);
}

TEST_F(Described, ALabelNamesTheControlBesideItAndTheTextFieldSaysWhereItsCaretIs) {
  auto* form = new TForm(&application);
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetCaption("&Timer ( in seconds )");
  auto* spin = new TSpinEdit(form);
  spin->SetParent(form);
  spin->SetText("17");
  // The link is set on the label alone; the spin edit, a sibling under the same form, finds its
  // name and `labelled_by` through it. The relation has one direction, so the label itself is
  // labelled by nothing.
  label->FocusControl = spin;

  const a11y::Description s = spin->Describe();
  EXPECT_EQ(s.name, "Timer ( in seconds )");
  EXPECT_EQ(s.labelled_by, label);
  EXPECT_EQ(label->Describe().label_for, spin);
  EXPECT_TRUE(s.states & a11y::kEditable);
  // The caret stands after the two characters of "17".
  EXPECT_EQ(s.caret, 2);
  EXPECT_EQ(label->Describe().labelled_by, nullptr);

  // Moved to another parent, the control is no longer the one it names.
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  spin->SetParent(panel);
  // FocusControl is not touched by the test, yet both directions of the link are gone: it counts
  // only while label and control share a parent.
  EXPECT_EQ(spin->Describe().name, "");
  EXPECT_EQ(spin->Describe().labelled_by, nullptr);
  EXPECT_EQ(label->Describe().label_for, nullptr);
}

// The form has no caption of its own here, so its name is the application's title. Its text is
// gathered from labels further down, inside the panel, and cleaned as in the first test: the
// leading breaks go and && becomes &.
TEST_F(Described, ABorderlessFormIsAnAlertReadingItsLabels) {
  application.Title = "Tolvenar v1.0";
  auto* form = new TForm(&application);
  form->BorderStyle = TFormBorderStyle::bsNone;
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* quote = new TLabel(form);
  quote->SetParent(panel);
  quote->SetCaption("\r\r\rFish && chips");
  auto* hidden = new TLabel(form);
  hidden->SetParent(panel);
  hidden->SetCaption("not shown");
  // The form is never shown in this test, so it is the label's own visibility, not whether it is
  // on the screen, that keeps it out of the text.
  hidden->SetVisible(false);
  const a11y::Description d = form->Describe();
  EXPECT_EQ(d.role, a11y::Role::Alert);
  EXPECT_EQ(d.name, "Tolvenar v1.0");
  EXPECT_EQ(d.text, "Fish & chips");
}

TEST_F(Described, AHintWindowIsATooltipReadingItsText) {
  THintWindow* hint = application.HintWindow();
  ASSERT_NE(hint, nullptr);
  // No form is needed: activating the hint is enough for it to count as showing. The "\n\r" in the
  // text is one break, so the name has two lines with no blank one between.
  hint->ActivateHint({10, 10, 200, 60}, "Click on either side to\n\rcycle through colors.");
  const a11y::Description d = hint->Describe();
  EXPECT_EQ(d.role, a11y::Role::ToolTip);
  EXPECT_EQ(d.name, "Click on either side to\ncycle through colors.");
  EXPECT_TRUE(d.states & a11y::kShowing);
}

}  // namespace
}  // namespace vcl
