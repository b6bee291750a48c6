#include "platform/rtl/translation.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

namespace rtl {
namespace {

// The environment of one case, and the C locale's messages again after it.
class Environment {
 public:
  Environment(const char* language, const char* lang) {
    Set("LANGUAGE", language);
    Set("LANG", lang);
    ::unsetenv("LC_ALL");
    ::unsetenv("LC_MESSAGES");
    StartTranslation(TOLVEN_TEST_CATALOGUES);
  }
  ~Environment() {
    ::unsetenv("LANGUAGE");
    ::unsetenv("LANG");
    std::setlocale(LC_MESSAGES, "C");
  }

 private:
  static void Set(const char* name, const char* value) {
    if (value) ::setenv(name, value, 1); else ::unsetenv(name);
  }
};

// C.UTF-8 is built into the C library, so the cases need no generated locale.
TEST(Translation, TheUsersLanguagesAsGettextReadsThem) {
  struct Case {
    const char* language;
    const char* lang;
    std::vector<std::string> languages;
  };
  const Case cases[] = {
      {nullptr, "C", {}},
      {"de", "C", {}},  // LANGUAGE counts only over a locale other than C's
      {"de", "C.UTF-8", {"de"}},
      {"fr_CA:de_AT.UTF-8@euro", "C.UTF-8", {"fr_CA", "fr", "de_AT", "de"}},
      {"es::de", "C.UTF-8", {"es", "de"}},
  };
  for (const Case& c : cases) {
    const Environment environment(c.language, c.lang);
    EXPECT_EQ(UserLanguages(), c.languages) << (c.language ? c.language : "-") << " " << c.lang;
  }
}

TEST(Translation, TextsComeFromTheCatalogueOfTheUsersLanguage) {
  {
    const Environment german("de", "C.UTF-8");
    EXPECT_STREQ(Translated("Configuration"), "Einstellungen");
    EXPECT_EQ(Translated(std::string("Help")), "Hilfe");
    EXPECT_STREQ(Translated("not a text of the program"), "not a text of the program");
    EXPECT_STREQ(Translated(""), "");  // not the catalogue's header
  }
  {
    const Environment missing_first("it:fr", "C.UTF-8");  // no Italian: French next
    EXPECT_STREQ(Translated("Help"), "Aide");
  }
  {
    const Environment english(nullptr, "C.UTF-8");
    EXPECT_STREQ(Translated("Configuration"), "Configuration");
  }
}

TEST(Translation, PrintfFillsAPatternOfAnyLength) {
  EXPECT_EQ(Printf("%s ended with status %d", "xdg-open", 3), "xdg-open ended with status 3");
  EXPECT_EQ(Printf("%s", std::string(1000, 'x').c_str()), std::string(1000, 'x'));
  EXPECT_EQ(Printf("%s", ""), "");
}

}  // namespace
}  // namespace rtl
