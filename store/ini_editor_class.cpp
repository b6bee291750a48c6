/*
 * Describes TIniEditor for form descriptions: a name to create it by, and two properties whose
 * values go through its setters. With ApplicationPath, SetFileLocation finds the folder by the
 * file name held at that moment, so FileName must be set first.
 */
#include "store/ini_editor_class.h"

#include "platform/vcl/streaming/property_setters.h"
#include "store/ini_editor.h"

vcl::ClassInfo IniEditorClass() {
  using namespace vcl::setters;
  return ClassOf<TIniEditor>("TIniEditor")
      .Creatable()
      .Property("FileName",
                Text<TIniEditor>([](TIniEditor& c, const std::string& s) { c.SetFileName(s); }))
      .Property("FileLocation", Choice<TIniEditor, TFileLocation>(
                                    {{"ApplicationPath", TFileLocation::ApplicationPath},
                                     {"WindowsPath", TFileLocation::WindowsPath},
                                     {"PathInFileName", TFileLocation::PathInFileName}},
                                    [](TIniEditor& c, TFileLocation l) { c.SetFileLocation(l); }));
}
