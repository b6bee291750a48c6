/*
 * Feeds written form descriptions to ReadForm and to a form's Load, then checks the components,
 * properties and handlers that result, or the exact error text. The two entry points differ in how
 * they fail: ReadForm returns an error with a line number, while Load throws a ProgramError that
 * also names the form. Descriptions refer to classes and handlers by name, so the classes must be
 * registered and the handlers defined before anything is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/panel.h"
#include "platform/vcl/forms/form.h"
#include "platform/vcl/streaming/form_reader.h"
#include "platform/vcl/streaming/property_setters.h"

namespace vcl {
namespace {

// A component that notes every property set on it, in order.
class TRecorder : public TComponent {
 public:
  using TComponent::TComponent;
  // Holds one "Name=value" entry for each assignment, so a repeated property shows up twice
  // instead of overwriting the first.
  std::vector<std::string> log;
};

// Makes the test classes known by name to the reader. The setters given here turn a parsed value
// into a log entry, so the log also shows how the text was decoded.
void RegisterTestClasses() {
  using namespace setters;
  RegisterClass(ClassOf<TRecorder>("TRecorder")
                    .Creatable()
                    .Property("First", Text<TRecorder>([](TRecorder& r, const std::string& s) {
                                r.log.push_back("First=" + s);
                              }))
                    .Property("Second", Number<TRecorder>([](TRecorder& r, long long n) {
                                r.log.push_back("Second=" + std::to_string(n));
                              })));
  // A broken class description: it claims a shape's properties for
  // something that is not one.
  RegisterClass(ClassOf<TRecorder>("TMislabelled", "TShape").Creatable());
}

class TTestForm : public TForm {
 public:
  // DefineMethod gives a handler the name a description can use. Created fits OnCreate and counts
  // its runs; KeyPressed has a key event's signature, so that assigning it to OnCreate must be
  // refused.
  explicit TTestForm(TComponent* owner) : TForm(owner) {
    DefineMethod("Created", TNotifyEvent([this](TObject*) { ++created; }));
    DefineMethod("KeyPressed", TKeyEvent([](TObject*, Word&, TShiftState) {}));
  }
  using TForm::Bound;
  using TForm::Load;
  int created = 0;
};

// Reads `text` onto `form`; a failure shows what the reader said.
::testing::AssertionResult Reads(TForm& form, std::string_view text) {
  // A Result tests true on success; its error may be read only after that test has failed.
  const rtl::Result<> read = ReadForm(form, text);
  if (read) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << read.error().text;
}

class FormReader : public ::testing::Test {
 protected:
  // Runs before every test of the fixture, so the same class names are registered again when
  // several tests share a process.
  void SetUp() override { RegisterTestClasses(); }
  TTestForm form{nullptr};
};

TEST_F(FormReader, PropertiesArriveInTheirStoredOrder) {
  ASSERT_TRUE(Reads(form, "object F: TTestForm\n"
                        "  object R: TRecorder\n"
                        "    Second = 2\n"
                        "    First = 'a''b'\n"
                        "    Second = -7\n"
                        "  end\n"
                        "end\n"));
  // The object is stored as R and looked up as r: component names are matched without regard to
  // case. The doubled quote in 'a''b' stands for a single one, as the log shows.
  auto* recorder = dynamic_cast<TRecorder*>(form.FindComponent("r"));
  ASSERT_NE(recorder, nullptr);
  EXPECT_EQ(recorder->log, (std::vector<std::string>{"Second=2", "First=a'b", "Second=-7"}));
  EXPECT_EQ(form.Name(), "F");
}

TEST_F(FormReader, NestedControlsAreOwnedByTheFormAndPlacedInTheirHolder) {
  ASSERT_TRUE(Reads(form, "object F: TTestForm\n"
                        "  ClientWidth = 410\n"
                        "  OnCreate = Created\n"
                        "  BorderIcons = [biSystemMenu]\n"
                        "  object P: TPanel\n"
                        "    Align = alClient\n"
                        "    object L: TLabel\n"
                        "      Left = 3\n"
                        "      Caption = 'hi'\n"
                        "    end\n"
                        "  end\n"
                        "  object R: TRecorder\n"
                        "  end\n"
                        "end\n"));
  auto* panel = dynamic_cast<TPanel*>(form.FindComponent("P"));
  auto* label = dynamic_cast<TLabel*>(form.FindComponent("L"));
  ASSERT_TRUE(panel && label);
  // Parent and owner differ for a nested control. The label sits in the panel, but the form owns
  // both, which is why FindComponent on the form finds it.
  EXPECT_EQ(label->Parent(), panel);
  EXPECT_EQ(panel->Parent(), &form);
  EXPECT_EQ(label->Owner(), &form);
  EXPECT_EQ(label->Caption(), "hi");
  // The panel has no width in the text; alClient stretches it to the form's ClientWidth of 410.
  EXPECT_EQ(panel->Width(), 410);
  EXPECT_EQ(form.BorderIcons, biSystemMenu);
  ASSERT_TRUE(form.OnCreate);
  // Reading binds the handler without running it: the count is 1 only after this explicit call.
  form.OnCreate(&form);
  EXPECT_EQ(form.created, 1);
}

TEST_F(FormReader, ErrorsNameWhatIsWrongAndWhere) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The line reported is the one holding the offending text, or the last line read when an 'end'
  // is missing. TMislabelled gets past the property lookup because it claims TShape as its parent,
  // and fails when the value is applied to an object of another type.
  const Case cases[] = {
      {"object F: TTestForm\n  object X: TNothing\n  end\nend\n", "line 2: unknown class TNothing"},
      {"object F: TTestForm\n  Colour = clRed\nend\n", "line 2: TForm has no property Colour"},
      {"object F: TTestForm\n  ClientWidth = 'wide'\nend\n",
       "line 2: ClientWidth: expected a number"},
      {"object F: TTestForm\n  BorderStyle = bsRound\nend\n",
       "line 2: BorderStyle: unknown value bsRound"},
      {"object F: TTestForm\n  OnCreate = Missing\nend\n", "line 2: OnCreate: no handler Missing"},
      {"object F: TTestForm\n  OnCreate = KeyPressed\nend\n",
       "line 2: OnCreate: handler KeyPressed does not fit the event"},
      {"object F: TTestForm\n  Caption = 'open\nend\n", "line 2: bad value for Caption"},
      {"object F: TTestForm\n  Left = 1\n", "line 2: missing 'end'"},
      {"object F TTestForm\nend\n", "line 1: expected 'object Name: TClass'"},
      {"object F: TTestForm\nend\nend\n", "line 3: text after the last 'end'"},
      {"object F: TTestForm\n  object M: TMislabelled\n    Pen.Color = clRed\n  end\nend\n",
       "line 3: Pen.Color: M is not a TShape"},
  };
  for (const Case& c : cases) {
    // A new form per case, so nothing a failed read has left behind can affect the next one.
    TTestForm fresh(nullptr);
    const rtl::Result<> read = ReadForm(fresh, c.text);
    ASSERT_FALSE(read) << c.text;
    EXPECT_EQ(read.error().text, c.error) << c.text;
  }
}

// The descriptions are compiled in, so one that does not read, or lacks a
// component the form class needs, is the program's mistake: thrown, with
// the form and the line named, before OnCreate runs.
TEST_F(FormReader, ABrokenDescriptionIsAProgramError) {
  // Returns the outcome as a string, so success and both kinds of failure compare alike. Load
  // reads the text, runs the callback that binds the components, and then fires OnCreate; a count
  // of 1 shows that the last step was reached.
  const auto load = [](std::string_view text, const char* component) {
    TTestForm fresh(nullptr);
    try {
      fresh.Load(text, [&] { fresh.Bound<TLabel>(component); });
    } catch (const rtl::ProgramError& mistake) {
      EXPECT_EQ(fresh.created, 0);
      return std::string(mistake.what());
    }
    return "loaded, created " + std::to_string(fresh.created);
  };
  EXPECT_EQ(
      load("object F: TTestForm\n  OnCreate = Created\n  object L: TLabel\n  end\nend\n", "L"),
      "loaded, created 1");
  EXPECT_EQ(load("object F: TTestForm\n  OnCreate = Created\n  Colour = 1\nend\n", "L"),
            "form F: line 3: TForm has no property Colour");
  // The text itself reads well here, so the failure comes from Bound in the callback and carries
  // no line number.
  EXPECT_EQ(load("object F: TTestForm\n  OnCreate = Created\nend\n", "L"), "form F has no L");
}

}  // namespace
}  // namespace vcl
