#include "app/program.h"

#include "app/quote_window.h"
#include "balloon/balloon_hint.h"
#include "config/configuration_dialog.h"
#include "assets/pictures.h"
#include "platform/vcl/application.h"
#include "platform/vcl/events.h"
#include "platform/vcl/timer.h"
#include "platform/vcl/controls/image.h"
#include "platform/vcl/streaming/class_registry.h"
#include "store/ini_editor_class.h"

namespace {

std::optional<vcl::IndexedImage> CompiledPicture(std::string_view name) {
  const assets::IndexedPicture* picture = assets::FindPicture(name);
  if (!picture) return std::nullopt;
  return vcl::IndexedImage{picture->width, picture->height, assets::kPalette, picture->pixels};
}

// The program's own classes, beside the library's, for its form descriptions.
void RegisterProgramClasses() {
  static const bool registered = [] {
    vcl::RegisterClass(IniEditorClass());
    vcl::RegisterClass(BalloonHintClass());
    return true;
  }();
  (void)registered;
}

}  // namespace

int RunTolvenar(backend::Backend& display, RunOptions options) {
  RegisterProgramClasses();
  vcl::SetPictureSource(CompiledPicture);
  vcl::TApplication application(display);
  if (options.accessible) application.ListenForAssistiveTechnology("Tolvenar");
  const BalloonModule balloons;
  if (const std::optional<vcl::IndexedImage> icon = CompiledPicture("icon"))
    application.SetIcon(*icon);
  vcl::Application->Title = "Tolvenar v1.0";
  vcl::Application->HelpFile = "C:\\TOLVENRG\\TOLVENAR.HLP";
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(config);
  // The first tick comes once the quote window is shown, which the dialog
  // needs as its owner; the key handler then does all that the keys do.
  vcl::TTimer opener(nullptr);
  opener.SetInterval(1);
  opener.SetEnabled(options.open_configuration);
  opener.OnTimer = [&opener](vcl::TObject*) {
    opener.SetEnabled(false);
    vcl::Word key = vcl::vk::kMultiply;
    Form1->FormKeyDown(Form1, key, vcl::ssCtrl);
  };
  vcl::Application->Run();
  Form1 = nullptr;  // both freed with the application
  config = nullptr;
  return 0;
}
