/*
 * Checks TIniEditor against real files: how the full file name comes from name, location and
 * environment, what bytes a write leaves, and what typed reads return for present, malformed and
 * missing entries. The fixture's tests seed one file in a folder of their own, then judge the raw
 * bytes or the values read back. Two settings live outside the editor, the decimal separator and
 * the XDG_CONFIG_HOME variable, so the fixture resets the first and ConfigFolder holds the second
 * for a scope.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/win/directories.h"
#include "platform/win/intl.h"
#include "store/ini_editor.h"
#include "tests/support/temp_folder.h"

namespace {

using test_support::ReadBytes;
using test_support::TempFolder;
using test_support::WriteBytes;

// An editor on a file of the test's own folder.
class IniEditorTest : public ::testing::Test {
 protected:
  IniEditorTest() : ini(nullptr) {
    ini.SetFileName(file);
    ini.SetFileLocation(TFileLocation::PathInFileName);
    win::SetDecimalSeparator('.');
  }
  void Given(const std::string& text) { WriteBytes(file, text); }

  // The order of declaration matters: file is built from dir, and dir, being first, is destroyed
  // last, after the editor.
  TempFolder dir;
  std::string file = dir.File("test.dat");
  TIniEditor ini;
};

// Keeps the trailing slash, so "/a/b" gives "/a/" and a file name can be appended directly.
// Without a slash, rfind's npos plus 1 wraps to 0 and the result is empty.
std::string Folder(const std::string& path) { return path.substr(0, path.rfind('/') + 1); }

class ConfigFolder {  // points the user's configuration folder elsewhere
 public:
  explicit ConfigFolder(const std::string& path) { ::setenv("XDG_CONFIG_HOME", path.c_str(), 1); }
  // The variable is removed, not set back to an earlier value, so a second object must not be
  // destroyed while the first is still needed.
  ~ConfigFolder() { ::unsetenv("XDG_CONFIG_HOME"); }
};

// The rows fix these rules: backslashes in the name become slashes while those in the folder stay,
// a name starting with a slash ignores the folder, and ".INI" is added when the full name has no
// dot. A dot in the folder counts too: "/opt/MY.APP/SETTINGS" stays as it is, "/opt/cfg/SETTINGS"
// gains the extension.
TEST(IniEditorFileName, FullNameRule) {
  const std::string app = Folder(win::GetModuleFileName());
  struct Case {
    TFileLocation location;
    const char* config_folder;
    const char* file_name;
    std::string full;
  } cases[] = {
      {TFileLocation::ApplicationPath, "/x", "tolvenar.dat", app + "tolvenar.dat"},
      {TFileLocation::ApplicationPath, "/x", "\\X.DAT", app + "X.DAT"},
      {TFileLocation::ApplicationPath, "/x", "SUB\\X.DAT", app + "SUB/X.DAT"},
      {TFileLocation::ApplicationPath, "/x", "/etc/X.DAT", "/etc/X.DAT"},
      {TFileLocation::WindowsPath, "/home/u/.config", "tolvenar.dat", "/home/u/.config/tolvenar.dat"},
      {TFileLocation::WindowsPath, "/opt/cfg", "SETTINGS", "/opt/cfg/SETTINGS.INI"},
      {TFileLocation::WindowsPath, "/opt/MY.APP/", "SETTINGS", "/opt/MY.APP/SETTINGS"},
      {TFileLocation::WindowsPath, "/", "X.DAT", "/X.DAT"},
      {TFileLocation::WindowsPath, "/opt/cfg", "/abs/D", "/abs/D.INI"},
      {TFileLocation::WindowsPath, "/opt/my\\cfg", "SUB\\X.DAT", "/opt/my\\cfg/SUB/X.DAT"},
      {TFileLocation::PathInFileName, "/x", "sub/name", "sub/name.INI"},
      {TFileLocation::PathInFileName, "/x", "a.b", "a.b"},
      {TFileLocation::PathInFileName, "/x", "\\X.DAT", "/X.DAT"},
  };
  for (const Case& c : cases) {
    // Must be in place before SetFileLocation below, which reads the folder at that moment.
    ConfigFolder config(c.config_folder);
    TIniEditor ini(nullptr);
    ini.SetFileName(c.file_name);
    ini.SetFileLocation(c.location);
    EXPECT_EQ(ini.FullFileName(), c.full) << c.file_name << " in " << c.config_folder;
  }
}

TEST(IniEditorFileName, PrefixFollowsOnlyAssignmentsOfFileLocation) {
  TIniEditor ini(nullptr);
  EXPECT_EQ(ini.FileLocation(), TFileLocation::ApplicationPath);
  ini.SetFileName("tolvenar.dat");
  EXPECT_EQ(ini.FullFileName(), "tolvenar.dat");  // made in code: no prefix yet

  ini.SetFileLocation(TFileLocation::ApplicationPath);  // the same value still computes it
  EXPECT_EQ(ini.PathPrefix(), Folder(win::GetModuleFileName()));

  {
    ConfigFolder config("/first");
    ini.SetFileLocation(TFileLocation::WindowsPath);
  }
  ConfigFolder config("/second");
  EXPECT_EQ(ini.PathPrefix(), "/first/");  // never refreshed by itself
  ini.SetFileLocation(TFileLocation::WindowsPath);
  EXPECT_EQ(ini.PathPrefix(), "/second/");
  ini.SetFileName("other.dat");
  EXPECT_EQ(ini.FullFileName(), "/second/other.dat");  // a new name counts at once
}

// No location was assigned, so there is no prefix: 255 letters plus ".INI" make 259 characters,
// which are cut back to 255.
TEST(IniEditorFileName, LongNamesAreCut) {
  TIniEditor ini(nullptr);
  ini.SetFileName(std::string(300, 'n'));
  EXPECT_EQ(ini.FileName().size(), 255u);
  EXPECT_EQ(ini.FullFileName(), std::string(255, 'n'));  // ".INI" is cut off again
}

// The file does not exist yet, so the first write creates both it and the section. Later entries
// are appended in the order of the calls.
TEST_F(IniEditorTest, TypedWritesProduceTheirTexts) {
  ini.WriteBool("s", "yes", true);
  ini.WriteBool("s", "no", false);
  ini.WriteChar("s", "ch", 'x');
  ini.WriteChar("s", "nul", '\0');  // an empty value, not a removal
  ini.WriteInt("s", "neg", -42);
  ini.WriteInt("s", "min", INT32_MIN);
  ini.WriteReal("s", "real", 7.5L);
  ini.WriteStr("s", "str", "Some text");
  EXPECT_EQ(ReadBytes(file),
            "[s]\nyes=True\nno=False\nch=x\nnul=\nneg=-42\nmin=-2147483648\nreal=7.5\n"
            "str=Some text\n");
}

// Erasing the last entry leaves the section header behind. Only an empty key together with an
// empty value, or EraseSection, takes the header away.
TEST_F(IniEditorTest, EmptyValueRemovesEntryAndEmptyKeySection) {
  Given("[a]\nk=1\nj=2\n[b]\nk=3\n");
  ini.WriteStr("a", "k", "");
  EXPECT_EQ(ReadBytes(file), "[a]\nj=2\n[b]\nk=3\n");
  ini.EraseEntry("b", "k");
  EXPECT_EQ(ReadBytes(file), "[a]\nj=2\n[b]\n");
  ini.WriteStr("a", "", "");
  EXPECT_EQ(ReadBytes(file), "[b]\n");
  ini.EraseSection("b");
  EXPECT_EQ(ReadBytes(file), "");
}

TEST_F(IniEditorTest, EmptySectionKeyOrFileNameDoNothing) {
  Given("[s]\nk=1\n");
  ini.WriteStr("", "k", "2");
  ini.EraseSection("");
  ini.WriteStr("s", "", "2");  // an empty entry name with a value is not stored
  EXPECT_EQ(ini.ReadStr("s", "", "dflt"), "dflt");
  EXPECT_EQ(ini.ReadStr("", "k", "dflt"), "dflt");
  EXPECT_EQ(ReadBytes(file), "[s]\nk=1\n");

  // Without a name there is no file to use: the write is dropped and the read returns its default,
  // 9 and not 5.
  TIniEditor nameless(nullptr);
  nameless.SetFileLocation(TFileLocation::PathInFileName);
  nameless.WriteInt("s", "k", 5);
  EXPECT_EQ(nameless.ReadInt("s", "k", 9), 9);
  EXPECT_EQ(dir.Listing(), "test.dat");
}

// Section and key match regardless of case. The default is treated like a stored value: it loses
// its trailing blanks and is cut to 255 characters.
TEST_F(IniEditorTest, ReadStrAndItsDefault) {
  Given("[s]\nk=value\nlong=" + std::string(300, 'x') + "\n");
  EXPECT_EQ(ini.ReadStr("S", "K", "d"), "value");
  EXPECT_EQ(ini.ReadStr("s", "missing", "d  "), "d");
  EXPECT_EQ(ini.ReadStr("s", "long", ""), std::string(255, 'x'));
  EXPECT_EQ(ini.ReadStr("s", "missing", std::string(300, 'd')), std::string(255, 'd'));
}

// The default serves missing entries alone; a present but unrecognised or empty value is false.
// Each group is read with the opposite default, so a default returned by mistake would fail the
// test.
TEST_F(IniEditorTest, ReadBool) {
  Given("[s]\na=yes\nb=Yes\nc=TRUE\nd=true\ne=1\nf=01\ng=no\nh=on\ni=\n");
  for (const char* key : {"a", "b", "c", "d", "e"}) EXPECT_TRUE(ini.ReadBool("s", key, false)) << key;
  for (const char* key : {"f", "g", "h", "i"}) EXPECT_FALSE(ini.ReadBool("s", key, true)) << key;
  EXPECT_TRUE(ini.ReadBool("s", "missing", true));
  EXPECT_FALSE(ini.ReadBool("s", "missing", false));
}

TEST_F(IniEditorTest, ReadChar) {
  Given("[s]\nk=xyz\ne=\n");
  EXPECT_EQ(ini.ReadChar("s", "k", 'd'), 'x');
  EXPECT_EQ(ini.ReadChar("s", "e", 'd'), 'd');
  EXPECT_EQ(ini.ReadChar("s", "missing", 'd'), 'd');
}

// Fractions are cut toward zero, so -7.6 gives -7, and an exponent is accepted. Text that is no
// number under the current separator, such as "2,5", gives the default, and so does 99999999999,
// which exceeds the 32-bit range.
TEST_F(IniEditorTest, ReadInt) {
  Given("[s]\na=7.6\nb=-7.6\nc=12abc\nd=\ne=1E3\nf=2,5\ng= 42 \nh=99999999999\ni=+5\n");
  const struct {
    const char* key;
    std::int32_t expected;
  } cases[] = {{"a", 7},  {"b", -7},   {"c", 99}, {"d", 99},      {"e", 1000},
               {"f", 99}, {"g", 42},   {"h", 99}, {"missing", 99}, {"i", 5}};
  for (const auto& c : cases) EXPECT_EQ(ini.ReadInt("s", c.key, 99), c.expected) << c.key;
}

// The separator in force at the time of the call is used for writing and for reading, so a file
// written under one setting may not read back under another.
TEST_F(IniEditorTest, RealsFollowTheRegionalSeparator) {
  win::SetDecimalSeparator(',');
  ini.WriteReal("s", "r", 7.5L);
  EXPECT_EQ(ini.ReadStr("s", "r", ""), "7,5");
  EXPECT_EQ(ini.ReadReal("s", "r", 0), 7.5L);
  win::SetDecimalSeparator('.');
  EXPECT_EQ(ini.ReadReal("s", "r", 1.25L), 1.25L);  // "7,5" is no number under "."
}

// The default goes through text as well: 0.5 survives unchanged, while 1/3 comes back as
// 0.333333333333333.
TEST_F(IniEditorTest, ReadRealOfAMissingEntryIsTheDefaultAt15Digits) {
  Given("[s]\n");
  EXPECT_EQ(ini.ReadReal("s", "missing", 0.5L), 0.5L);
  EXPECT_EQ(ini.ReadReal("s", "missing", 1.0L / 3), std::stold("0.333333333333333"));
}

}  // namespace
