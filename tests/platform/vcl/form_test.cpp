#include <gtest/gtest.h>

#include "platform/backend/headless/headless_backend.h"
#include "platform/vcl/application.h"
#include "platform/vcl/forms/form.h"

namespace vcl {
namespace {

// Two monitors side by side, the right one primary: a centred form stands in
// the middle of that one, not across the seam.
TEST(Form, ScreenCentreIsThePrimaryMonitorsMiddle) {
  backend::HeadlessBackend screen({2048, 768}, {1024, 0, 2048, 768});
  TApplication application(screen);
  TForm* form = nullptr;
  application.CreateForm(form);
  form->SetBounds(0, 0, 410, 164);
  form->Position = TPosition::poScreenCenter;
  form->Show();
  EXPECT_EQ(screen.Bounds(form->Handle()), (backend::Rect{1331, 302, 1741, 466}));
}

}  // namespace
}  // namespace vcl
