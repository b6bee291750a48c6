/*
 * Drives a spin edit and a hint rewriter through their public calls on a headless screen, with no
 * real window or input. The spin edit tests share a fixture that puts two edits on a form, focuses
 * the first and logs its text after every change, so a test can compare both the final text and
 * the changes that led to it. The hint test calls the application's OnShowHint directly, which
 * works once a TMBHint has been constructed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/virtual_keys.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/samples/multi_line_hint.h"
#include "platform/vcl/samples/spin_edit.h"

namespace vcl {
namespace {

namespace vk = backend::vk;

// A spin edit of 3..60 on a form of its own, with every change noted.
class SpinEditTest : public ::testing::Test {
 protected:
  SpinEditTest() {
    application.CreateForm(form);
    spin = new TSpinEdit(form);
    spin->SetParent(form);
    spin->MinValue = 3;
    spin->MaxValue = 60;
    spin->SetValue(10);
    other = new TSpinEdit(form);  // somewhere for the focus to go
    other->SetParent(form);
    // Attached after SetValue(10), so the setup's own change stays out of the log that tests
    // compare in full.
    spin->OnChange = [this](TObject*) { changes.push_back(spin->Text()); };
    form->FocusControl(spin, true);
  }
  void Type(const std::string& keys) {
    for (char c : keys) {
      char key = c;
      spin->KeyPress(key);
    }
  }

  // Declared ahead of the application, which is constructed with a reference to it.
  backend::HeadlessBackend screen;
  TApplication application{screen};
  TForm* form = nullptr;
  TSpinEdit* spin = nullptr;
  TSpinEdit* other = nullptr;
  std::vector<std::string> changes;
};

TEST_F(SpinEditTest, ValueReadsTheTextAsAWholeNumberOrMinValue) {
  struct Case {
    const char* text;
    std::int32_t value;
  };
  // 2147483648 is one more than a 32-bit signed integer holds, so it counts as no number and gives
  // MinValue. 99 exceeds MaxValue yet comes back as is: reading does not clamp.
  const Case cases[] = {{"42", 42}, {"+5", 5}, {"-7", -7}, {"", 3}, {"-", 3}, {"4a", 3},
                        {"2147483648", 3}, {"99", 99}};
  for (const Case& c : cases) {
    spin->SetText(c.text);
    EXPECT_EQ(spin->Value(), c.value) << c.text;
  }
}

TEST_F(SpinEditTest, WritingValueClampsAndEveryTextChangeRunsOnChange) {
  spin->SetValue(100);
  spin->SetValue(1);
  spin->SetValue(1);  // the same text: no change
  Word up = vk::kUp;
  spin->KeyDown(up, 0);
  EXPECT_EQ(changes, (std::vector<std::string>{"60", "3", "4"}));
}

TEST_F(SpinEditTest, TypingTakesDigitsSignsAndControlKeysAndBeepsAtTheRest) {
  // The second Backspace finds the text already empty, so it neither beeps nor logs a change.
  Type("\b\b5x-\r");  // the text "10" was selected on entry: Backspace takes it
  EXPECT_EQ(spin->Text(), "5-");
  EXPECT_EQ(screen.BeepCount(), 2);  // "x" and Enter
  EXPECT_EQ(changes, (std::vector<std::string>{"", "5", "5-"}));
}

// The buttons stand 2 pixels inside the right edge, 15 wide, one over the other.
TEST_F(SpinEditTest, ClicksOnTheButtonsAsDrawnStepTheValue) {
  spin->SetBounds(0, 0, 50, 24);
  struct Case {
    int x, y;
    const char* text;
  };
  // The buttons cover x from 50 - 2 - 15 = 33 to 47, so 32 just misses them. The cases share one
  // edit and build on each other: 10, 11, 12, 11, and the miss leaves 11.
  const Case cases[] = {{33, 5, "11"}, {47, 5, "12"}, {33, 18, "11"}, {32, 5, "11"}};
  for (const Case& c : cases) {
    spin->MouseDown(1, 0, {c.x, c.y});
    EXPECT_EQ(spin->Text(), c.text) << c.x << "," << c.y;
  }
}

TEST_F(SpinEditTest, LeavingTheFieldClampsANumberOutOfRange) {
  Type("99");
  EXPECT_EQ(spin->Text(), "99");
  form->FocusControl(other, true);
  EXPECT_EQ(spin->Text(), "60");
}

TEST(MBHint, RewritesTheCommandCharacters) {
  backend::HeadlessBackend screen;
  TApplication application(screen);
  TLabel control(nullptr);
  // The "#" command takes its colour from the hinted control's Tag.
  control.Tag = int(clLime);
  TMBHint hint(nullptr);
  ASSERT_TRUE(application.OnShowHint);

  struct Case {
    std::string in, out;
    TColor colour;
    int max_width;
  };
  const Case cases[] = {
      {"one@two", "one\n\rtwo", clInfoBk, 640},
      {"#green", "green", clLime, 640},
      {"&narrow", "narrow", clInfoBk, 150},
      {std::string(300, 'x') + "@", std::string(255, 'x'), clInfoBk, 640},
  };
  for (const Case& c : cases) {
    std::string text = c.in;
    bool can_show = true;
    THintInfo info{.HintControl = &control, .HintMaxWidth = 640, .HintColor = clInfoBk};
    application.OnShowHint(text, can_show, info);
    EXPECT_EQ(text, c.out);
    EXPECT_EQ(info.HintColor, c.colour);
    EXPECT_EQ(info.HintMaxWidth, c.max_width);
    EXPECT_TRUE(can_show);
  }
  hint.Active = false;
  std::string untouched = "a@b";
  bool can_show = true;
  THintInfo info;
  application.OnShowHint(untouched, can_show, info);
  EXPECT_EQ(untouched, "a@b");
}

}  // namespace
}  // namespace vcl
