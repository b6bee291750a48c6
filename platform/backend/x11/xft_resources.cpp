/*
 * Turns the text of the X resource database into font rendering preferences. The text is walked
 * line by line as views into the caller's string, split at the first colon and trimmed, and the
 * names are compared exactly, case included. Lines without a colon or with other names are
 * skipped, and a value that cannot be read yields an unset preference, not a failure.
 */
#include "platform/backend/x11/xft_resources.h"

#include <optional>
#include <string>

namespace backend::x11 {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  // Blank text must leave here: past this check the second search finds a character too, so the
  // length cannot wrap.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Xrm's booleans: the first letter decides, as Xft reads them.
std::optional<bool> Boolean(std::string_view value) {
  if (value.empty()) return std::nullopt;
  switch (value[0]) {
    case '1': case 't': case 'T': case 'y': case 'Y': return true;
    case '0': case 'f': case 'F': case 'n': case 'N': return false;
    case 'o': case 'O':
      // "on" and "off" share their first letter, so the second decides; a lone "o" says nothing.
      if (value.size() > 1) return value[1] == 'n' || value[1] == 'N';
      return std::nullopt;
    default: return std::nullopt;
  }
}

fonts::RenderingPreferences::HintStyle Style(std::string_view value) {
  using Style = fonts::RenderingPreferences::HintStyle;
  if (value == "hintnone" || value == "0") return Style::kNone;
  if (value == "hintslight" || value == "1") return Style::kSlight;
  if (value == "hintmedium" || value == "2") return Style::kMedium;
  if (value == "hintfull" || value == "3") return Style::kFull;
  return Style::kUnset;
}

}  // namespace

fonts::RenderingPreferences ParseXftResources(std::string_view resources) {
  fonts::RenderingPreferences preferences;
  while (!resources.empty()) {
    const auto end = resources.find('\n');
    const std::string_view line = resources.substr(0, end);
    // When the newline is the last character, end + 1 equals the size, which substr accepts, and
    // the empty rest ends the loop.
    resources = end == std::string_view::npos ? std::string_view{} : resources.substr(end + 1);
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = Trimmed(line.substr(0, colon));
    const std::string_view value = Trimmed(line.substr(colon + 1));
    // A name given twice takes its last value, even if that one is unreadable and unsets the
    // first.
    if (name == "Xft.antialias")
      preferences.antialias = Boolean(value);
    else if (name == "Xft.hinting")
      preferences.hinting = Boolean(value);
    else if (name == "Xft.autohint")
      preferences.autohint = Boolean(value);
    else if (name == "Xft.hintstyle")
      preferences.hint_style = Style(value);
  }
  return preferences;
}

fonts::RenderingPreferences XftPreferences(Display* display) {
  const char* resources = XResourceManagerString(display);
  return resources ? ParseXftResources(resources) : fonts::RenderingPreferences{};
}

}  // namespace backend::x11
