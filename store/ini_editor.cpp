#include "store/ini_editor.h"

#include <cmath>
#include <limits>

#include "platform/rtl/short_string.h"
#include "platform/win/directories.h"
#include "platform/win/intl.h"
#include "platform/win/profile.h"
#include "store/number_text.h"

namespace {

// On this system "/" separates folders, and only a name that begins with
// one names its own root, as a drive letter does elsewhere. A leading "\"
// (a name written for the old system) is dropped behind the prefix, and the
// remaining backslashes separate folders too.
constexpr char kSeparator = '/';

bool IsAbsolute(const std::string& name) { return !name.empty() && name.front() == kSeparator; }

std::string WithSlashes(std::string name) {
  for (char& c : name)
    if (c == '\\') c = kSeparator;
  return name;
}

// The text as the platform sees it: up to its first NUL.
std::string CText(const std::string& text) { return std::string(text.c_str()); }

bool UpperEquals(const std::string& text, const char* upper) {
  std::string folded = text;
  for (char& c : folded)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return folded == upper;
}

}  // namespace

TIniEditor::TIniEditor(vcl::TComponent* owner) : vcl::TComponent(owner) {}

void TIniEditor::SetFileName(std::string value) {
  value = rtl::ShortString(value);
  if (value != file_name_) file_name_ = std::move(value);
}

void TIniEditor::SetFileLocation(TFileLocation value) {
  if (value != file_location_) file_location_ = value;
  switch (file_location_) {
    case TFileLocation::ApplicationPath:
      // The executable's folder, or for an installed program the user's own
      // folder, with a first copy of the installed sample in it.
      path_prefix_ = win::ProvideApplicationFile(file_name_);
      break;
    case TFileLocation::WindowsPath:
      path_prefix_ = win::GetWindowsDirectory();
      if (path_prefix_.empty() || path_prefix_.back() != kSeparator) path_prefix_ += kSeparator;
      break;
    case TFileLocation::PathInFileName:
      path_prefix_.clear();
      break;
  }
  path_prefix_ = rtl::ShortString(path_prefix_);
}

std::string TIniEditor::FullFileName() const {
  // Only the file name is in the rules' notation; the prefix is a real path
  // already, whose folder names may hold a backslash.
  const bool prefixed = !path_prefix_.empty() && !IsAbsolute(file_name_);
  std::string name = file_name_;
  if (prefixed && name.starts_with('\\')) name.erase(0, 1);
  std::string full = rtl::ShortString((prefixed ? path_prefix_ : std::string()) + WithSlashes(name));
  if (full.find('.') == std::string::npos) full = rtl::ShortString(full + ".INI");
  return full;
}

void TIniEditor::WriteStr(std::string Section, std::string Key, std::string Value) {
  Section = rtl::ShortString(Section);
  Key = rtl::ShortString(Key);
  Value = rtl::ShortString(Value);
  if (Section.empty() || file_name_.empty()) return;
  const std::string file = CText(FullFileName());
  const std::string section = CText(Section);
  const std::string key = CText(Key);
  if (!Value.empty()) {
    const std::string value = CText(Value);
    win::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(), file.c_str());
  } else if (!Key.empty()) {
    win::WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, file.c_str());
  } else {
    win::WritePrivateProfileString(section.c_str(), nullptr, nullptr, file.c_str());
  }
}

std::string TIniEditor::ReadStr(std::string Section, std::string Key, std::string Default) {
  Default = rtl::ShortString(Default);
  if (Section.empty() || Key.empty() || file_name_.empty()) return Default;
  const std::string file = CText(FullFileName());
  const std::string section = CText(rtl::ShortString(Section));
  const std::string key = CText(rtl::ShortString(Key));
  const std::string fallback = CText(Default);
  return win::GetPrivateProfileString(section.c_str(), key.c_str(), fallback.c_str(),
                                      file.c_str());
}

win::profile::WriteLock TIniEditor::Lock() const {
  return win::profile::WriteLock(file_name_.empty() ? std::string() : CText(FullFileName()));
}

void TIniEditor::WriteBool(std::string Section, std::string Key, bool Value) {
  WriteStr(std::move(Section), std::move(Key), Value ? "True" : "False");
}

void TIniEditor::WriteChar(std::string Section, std::string Key, char Value) {
  WriteStr(std::move(Section), std::move(Key), std::string(1, Value));
}

void TIniEditor::WriteInt(std::string Section, std::string Key, std::int32_t Value) {
  WriteStr(std::move(Section), std::move(Key), std::to_string(Value));
}

void TIniEditor::WriteReal(std::string Section, std::string Key, long double Value) {
  WriteStr(std::move(Section), std::move(Key),
           store::GeneralNumberText(Value, win::DecimalSeparator()));
}

void TIniEditor::EraseSection(std::string Section) { WriteStr(std::move(Section), "", ""); }

void TIniEditor::EraseEntry(std::string Section, std::string Key) {
  WriteStr(std::move(Section), std::move(Key), "");
}

bool TIniEditor::ReadBool(std::string Section, std::string Key, bool Default) {
  const std::string text = ReadStr(std::move(Section), std::move(Key), Default ? "True" : "False");
  return UpperEquals(text, "TRUE") || UpperEquals(text, "YES") || text == "1";
}

char TIniEditor::ReadChar(std::string Section, std::string Key, char Default) {
  const std::string text = ReadStr(std::move(Section), std::move(Key), std::string(1, Default));
  return text.empty() ? Default : text.front();
}

long double TIniEditor::ReadReal(std::string Section, std::string Key, long double Default) {
  const char separator = win::DecimalSeparator();
  const std::string text = ReadStr(std::move(Section), std::move(Key),
                                   store::GeneralNumberText(Default, separator));
  return store::ParseNumberText(text, separator).value_or(Default);
}

std::int32_t TIniEditor::ReadInt(std::string Section, std::string Key, std::int32_t Default) {
  const long double value = std::trunc(ReadReal(std::move(Section), std::move(Key), Default));
  // A number beyond the 32-bit range has no value here: the default stands.
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    return Default;
  return static_cast<std::int32_t>(value);
}
