#include "app/program.h"

#include "app/quote_window.h"
#include "balloon/Balloon.h"
#include "config/Cnfg.h"
#include "assets/pictures.h"
#include "platform/vcl/application.h"
#include "platform/vcl/streaming/standard_classes.h"

namespace {

std::optional<vcl::IndexedImage> CompiledPicture(std::string_view name) {
  const assets::IndexedPicture* picture = assets::FindPicture(name);
  if (!picture) return std::nullopt;
  return vcl::IndexedImage{picture->width, picture->height, assets::kPalette, picture->pixels};
}

}  // namespace

int RunTolvenar(backend::Backend& display, bool accessible) {
  vcl::SetPictureSource(CompiledPicture);
  vcl::TApplication application(display);
  if (accessible) application.ListenForAssistiveTechnology("Tolvenar");
  const BalloonModule balloons;
  if (const std::optional<vcl::IndexedImage> icon = CompiledPicture("icon"))
    application.SetIcon(*icon);
  vcl::Application->Title = "Tolvenar v1.0";
  vcl::Application->HelpFile = "C:\\TOLVENRG\\TOLVENAR.HLP";
  vcl::Application->CreateForm(Form1);
  vcl::Application->CreateForm(config);
  vcl::Application->Run();
  Form1 = nullptr;  // both freed with the application
  config = nullptr;
  return 0;
}
