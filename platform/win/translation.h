#pragma once
// The program's own texts in the user's language, through gettext. English
// is the source and shows wherever a catalogue lacks a text. The catalogue
// of the domain "tolvenar" is looked up relative to the executable, so a
// copied install speaks the language too: "locale/" beside it (a copied
// install, the build tree), else the installed program's share/locale/.
#include <string>
#include <vector>

namespace win {

// Takes the user's language from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, as gettext reads them); once, before the first text.
// Only the messages' category changes: numbers and letters keep theirs.
void StartTranslation();

// `english` in the user's language, or itself.
const char* Translated(const char* english);
std::string Translated(const std::string& english);

// The languages the user asked for, most wanted first, each also without
// its country ("de_AT", "de"); none for the C locale's English.
std::vector<std::string> UserLanguages();

// printf into a string, for patterns that are translated.
std::string Printf(const char* pattern, ...) __attribute__((format(printf, 1, 2)));

}  // namespace win
