#pragma once
// The program's own texts in the user's language, through gettext. English
// is the source and shows wherever a catalogue lacks a text; the catalogues
// are those of the domain "tolvenar".
#include <string>
#include <vector>

namespace rtl {

// Takes the user's language from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as gettext reads them) and the catalogues from
// `catalogue_folder` (".../locale", holding de/LC_MESSAGES/tolvenar.mo);
// once, before the first text. Only the messages' category changes:
// numbers and letters keep theirs.
void StartTranslation(const std::string& catalogue_folder);

// Marks a text kept in a constant for the catalogues; it is translated
// where it is shown.
constexpr const char* ForTranslation(const char* english) { return english; }

// `english` in the user's language, or itself.
const char* Translated(const char* english);
std::string Translated(const std::string& english);

// The languages the user asked for, most wanted first, each also without
// its country ("de_AT", "de"); none for the C locale's English.
std::vector<std::string> UserLanguages();

// printf into a string, for patterns that are translated.
std::string Printf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace rtl
