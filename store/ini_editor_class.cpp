#include "store/ini_editor_class.h"

#include "platform/vcl/streaming/property_setters.h"
#include "store/ini_editor.h"

void RegisterIniEditorClass() {
  using namespace vcl::setters;
  vcl::ClassInfo info{.name = "TIniEditor",
                      .create = [](vcl::TComponent* owner) { return new TIniEditor(owner); }};
  info.properties["FileName"] =
      Text<TIniEditor>([](TIniEditor& c, const std::string& s) { c.SetFileName(s); });
  info.properties["FileLocation"] = Choice<TIniEditor, TFileLocation>(
      {{"ApplicationPath", TFileLocation::ApplicationPath},
       {"WindowsPath", TFileLocation::WindowsPath},
       {"PathInFileName", TFileLocation::PathInFileName}},
      [](TIniEditor& c, TFileLocation l) { c.SetFileLocation(l); });
  vcl::RegisterClass(std::move(info));
}
