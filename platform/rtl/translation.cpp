/*
 * Finds the program's texts through gettext and works out which languages the user prefers.
 * StartTranslation sets the messages locale that both the lookups and UserLanguages depend on, so
 * it has to run first; before it the process is in the C locale and the language list is empty.
 * Printf fills in a pattern after the pattern has been translated.
 */
#include "platform/rtl/translation.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rtl {
namespace {

constexpr char kDomain[] = "tolvenar";

// "de_AT.UTF-8@euro" as "de_AT", then "de".
void AddLanguage(std::string name, std::vector<std::string>& out) {
  name = name.substr(0, name.find_first_of(".@"));
  if (name.empty() || name == "C" || name == "POSIX") return;
  // For "de" there is no "_", so substr gives the whole name again and the search for duplicates
  // drops it.
  for (const std::string& variant : {name, name.substr(0, name.find('_'))})
    if (std::find(out.begin(), out.end(), variant) == out.end()) out.push_back(variant);
}

}  // namespace

void StartTranslation(const std::string& catalogue_folder) {
  if (!std::setlocale(LC_MESSAGES, "")) return;  // a locale the system lacks: English
  ::bindtextdomain(kDomain, catalogue_folder.c_str());
  ::bind_textdomain_codeset(kDomain, "UTF-8");
}

// "" would give the catalogue's header.
const char* Translated(const char* english) {
  return *english ? ::dgettext(kDomain, english) : english;
}

std::string Translated(const std::string& english) { return Translated(english.c_str()); }

std::vector<std::string> UserLanguages() {
  std::vector<std::string> languages;
  const char* locale = std::setlocale(LC_MESSAGES, nullptr);
  // As gettext does: LANGUAGE only counts over a locale other than C's.
  if (!locale || std::strcmp(locale, "C") == 0 || std::strcmp(locale, "POSIX") == 0)
    return languages;
  if (const char* list = std::getenv("LANGUAGE")) {
    // "de_AT::en" yields "de_AT", "" and "en"; AddLanguage ignores the empty entry.
    for (const char* at = list; *at;) {
      const char* end = std::strchr(at, ':');
      const std::size_t length = end ? std::size_t(end - at) : std::strlen(at);
      AddLanguage(std::string(at, length), languages);
      at += length + (end ? 1 : 0);
    }
  }
  AddLanguage(locale, languages);
  return languages;
}

std::string Printf(const char* pattern, ...) {
  va_list arguments;
  va_start(arguments, pattern);
  va_list again;
  // The first vsnprintf, which just measures, uses up its argument list, so the second needs a
  // copy.
  va_copy(again, arguments);
  const int length = std::vsnprintf(nullptr, 0, pattern, arguments);
  va_end(arguments);
  std::string text(length > 0 ? std::size_t(length) : 0, '\0');
  // The extra byte is the string's own terminator. A negative length, a formatting error, leaves
  // the text empty.
  if (length > 0) std::vsnprintf(text.data(), text.size() + 1, pattern, again);
  va_end(again);
  return text;
}

}  // namespace rtl
