/*
 * Checks that writing a control's property is enough to get it repainted, and that writing the
 * value it already has is not. Window sets up an application on a headless screen, with one form
 * holding a shape, a label and a check box. For each row of the table the test builds a new
 * Window, keeps the pixels shown for the control, applies both writes in turn, runs the message
 * loop and compares the pixels again.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/controls/check_box.h"
#include "platform/vcl/controls/label.h"
#include "platform/vcl/controls/shape.h"
#include "platform/vcl/forms/form.h"

namespace vcl {
namespace {

// A shown form with the controls whose looks the program changes while it
// runs; nobody calls Invalidate.
struct Window {
  Window() {
    application.CreateForm(form);
    form->SetBounds(0, 0, 120, 40);
    shape = Place<TShape>(0, 0, 12, 12);
    // Placed with no size, the label has to grow with its caption: an empty area would look the
    // same before and after a change.
    label = Place<TLabel>(20, 0, 0, 0);
    label->SetCaption("W");
    box = Place<TCheckBox>(0, 20, 100, 17);
    box->SetCaption("Cycle");
    form->Show();
    // Handles the first paint, so that a test starts with nothing left to draw.
    application.ProcessMessages();
  }

  template <class T>
  T* Place(int left, int top, int width, int height) {
    // The form owns the control, so nothing here deletes it.
    auto* control = new T(form);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
  }

  // What the display shows of `control`.
  std::vector<std::uint32_t> Shown(const TControl& control) const {
    const std::vector<std::uint32_t>& all = screen.Pixels(form->Handle());
    const int width = screen.Bounds(form->Handle()).Width();
    std::vector<std::uint32_t> area;
    // The control's position is used as a position in the window, which holds for direct children
    // of the form. Pixels run row by row: in a window 120 wide, the check box at (0, 20) starts at
    // index 20 * 120 = 2400.
    for (int y = control.Top(); y < control.Top() + control.Height(); ++y)
      for (int x = control.Left(); x < control.Left() + control.Width(); ++x)
        area.push_back(all[std::size_t(y * width + x)]);
    return area;
  }

  // Must stand before `application`, which is built from it; it is then also destroyed after it.
  backend::HeadlessBackend screen{{320, 200}};
  TApplication application{screen};
  TForm* form = nullptr;
  TShape* shape = nullptr;
  TLabel* label = nullptr;
  TCheckBox* box = nullptr;
};

// Each row sets a property to the value it has, which must not mark the
// window for painting, then to another, which must show on the display at
// the next pass of the message loop.
TEST(Repaint, AChangedPropertyShowsAndAnUnchangedOneCostsNothing) {
  struct Case {
    const char* property;
    TControl* (*control)(Window&);
    std::function<void(Window&)> same, change;
  };
  const auto shape = [](Window& w) -> TControl* { return w.shape; };
  const auto label = [](Window& w) -> TControl* { return w.label; };
  const auto box = [](Window& w) -> TControl* { return w.box; };
  // Each `same` writes the control's starting value, or for captions the one set in Window. If a
  // default changes, its row fails the check after `same`.
  const Case cases[] = {
      {"Pen->Color", shape, [](Window& t) { t.shape->Pen->Color = clBlack; },
       [](Window& t) { t.shape->Pen->Color = clBlue; }},
      {"Pen->Width", shape, [](Window& t) { t.shape->Pen->Width = 1; },
       [](Window& t) { t.shape->Pen->Width = 3; }},
      {"Pen", shape, [](Window& t) { t.shape->Pen = TPen{}; },
       [](Window& t) { t.shape->Pen = TPen{.Color = clRed, .Width = 2}; }},
      {"Brush->Color", shape, [](Window& t) { t.shape->Brush->Color = clWhite; },
       [](Window& t) { t.shape->Brush->Color = clYellow; }},
      {"Brush->Style", shape, [](Window& t) { t.shape->Brush->Style = bsSolid; },
       [](Window& t) { t.shape->Brush->Style = bsClear; }},
      {"Color", label, [](Window& t) { t.label->SetColor(clBtnFace); },
       [](Window& t) { t.label->SetColor(clLime); }},
      {"Font->Color", label, [](Window& t) { t.label->Font->Color = clWindowText; },
       [](Window& t) { t.label->Font->Color = clRed; }},
      {"Font->Style", label, [](Window& t) { t.label->Font->Style = 0; },
       [](Window& t) { t.label->Font->Style = fsUnderline; }},
      {"label Caption", label, [](Window& t) { t.label->SetCaption("W"); },
       [](Window& t) { t.label->SetCaption("M"); }},
      {"check box Caption", box, [](Window& t) { t.box->SetCaption("Cycle"); },
       [](Window& t) { t.box->SetCaption("Other"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.property);
    // A new window for each row keeps one row's change out of the next row's starting state.
    Window w;
    // With a paint already pending, the check after `same` would prove nothing.
    ASSERT_FALSE(w.form->NeedsPaint());
    const TControl& control = *c.control(w);
    const std::vector<std::uint32_t> before = w.Shown(control);
    c.same(w);
    EXPECT_FALSE(w.form->NeedsPaint());
    c.change(w);
    w.application.ProcessMessages();
    EXPECT_NE(w.Shown(control), before);
  }
}

}  // namespace
}  // namespace vcl
