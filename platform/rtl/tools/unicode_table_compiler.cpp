// Writes the table of Unicode facts (unicode_table.h) from the files of the
// Unicode Character Database, as Debian's unicode-data installs them:
//   unicode_table_compiler DATA_FOLDER OUTPUT.cpp
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/unicode_table.h"

namespace {

using namespace rtl::unicode;

constexpr char32_t kCodeSpace = 0x110000;

// The scripts written left to right whose letters take their shape from
// their neighbours or combine into clusters: the text routine shapes their
// runs (right-to-left scripts are shaped anyway). Latin, Greek, Cyrillic,
// the CJK scripts and Hangul syllables are laid out character by character
// with the rasteriser's hinted advances.
const std::set<std::string, std::less<>> kShapedScripts = {
    "Ahom", "Balinese", "Batak", "Bengali", "Bhaiksuki", "Brahmi", "Buginese", "Buhid",
    "Chakma", "Cham", "Devanagari", "Dives_Akuru", "Dogra", "Grantha", "Gujarati",
    "Gunjala_Gondi", "Gurmukhi", "Hanunoo", "Javanese", "Kaithi", "Kannada", "Kawi",
    "Kayah_Li", "Khmer", "Khojki", "Khudawadi", "Lao", "Lepcha", "Limbu", "Mahajani",
    "Makasar", "Malayalam", "Marchen", "Masaram_Gondi", "Meetei_Mayek", "Modi", "Mongolian",
    "Multani", "Myanmar", "Nandinagari", "New_Tai_Lue", "Newa", "Ol_Chiki", "Oriya",
    "Pau_Cin_Hau", "Phags_Pa", "Rejang", "Saurashtra", "Sharada", "Siddham", "Sinhala",
    "Sora_Sompeng", "Soyombo", "Sundanese", "Syloti_Nagri", "Tagalog", "Tagbanwa", "Tai_Le",
    "Tai_Tham", "Tai_Viet", "Takri", "Tamil", "Telugu", "Thai", "Tibetan", "Tirhuta", "Warang_Citi",
    "Zanabazar_Square",
};

// The scripts written with blanks between words, as Latin is, and the
// characters all scripts share: lines of them break at blanks alone, unless
// the character is wide (East Asian width W or F) or an emoji by default, and
// so breaks as CJK does.
const std::set<std::string, std::less<>> kBlankSeparatedScripts = {
    "Latin", "Greek", "Cyrillic", "Armenian", "Coptic", "Braille", "Common", "Inherited",
};

// The scripts' shared characters: no script of their own.
const std::set<std::string, std::less<>> kNoScript = {"Common", "Inherited", "Unknown"};

std::string_view Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

[[noreturn]] void Fail(const std::string& message) {
  std::cerr << "unicode_table_compiler: " << message << '\n';
  std::exit(1);
}

// One data line: a code point or range, then its fields.
struct Entry {
  char32_t first;
  char32_t last;
  std::vector<std::string> fields;
};

std::vector<Entry> ReadEntries(const std::string& path) {
  std::ifstream in(path);
  if (!in) Fail("cannot read " + path);
  std::vector<Entry> entries;
  std::string line;
  while (std::getline(in, line)) {
    const std::string_view data = Trim(std::string_view(line).substr(0, line.find('#')));
    if (data.empty()) continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t semicolon; (semicolon = data.find(';', start)) != std::string_view::npos;
         start = semicolon + 1)
      fields.emplace_back(Trim(data.substr(start, semicolon - start)));
    fields.emplace_back(Trim(data.substr(start)));
    const std::string& codes = fields.front();
    const auto dots = codes.find("..");
    const auto first = char32_t(std::stoul(codes.substr(0, dots), nullptr, 16));
    const auto last =
        dots == std::string::npos ? first : char32_t(std::stoul(codes.substr(dots + 2), nullptr, 16));
    if (first > last || last >= kCodeSpace) Fail("bad range in " + path + ": " + line);
    fields.erase(fields.begin());
    entries.push_back({first, last, std::move(fields)});
  }
  return entries;
}

// Each code point's value of the property that a file gives in its first
// field; `fallback` where the file says nothing.
std::vector<std::string> ReadProperty(const std::string& path, const std::string& fallback) {
  std::vector<std::string> values(kCodeSpace, fallback);
  for (const Entry& entry : ReadEntries(path))
    for (char32_t code = entry.first; code <= entry.last; ++code) values[code] = entry.fields.at(0);
  return values;
}

// Sets `bit` on the code points a file lists with `property` (and, for a
// property with values, `value`).
void MarkBinary(const std::string& path, std::string_view property, std::string_view value,
                std::uint16_t bit, std::vector<std::uint16_t>& facts) {
  for (const Entry& entry : ReadEntries(path)) {
    if (entry.fields.at(0) != property) continue;
    if (!value.empty() && (entry.fields.size() < 2 || entry.fields[1] != value)) continue;
    for (char32_t code = entry.first; code <= entry.last; ++code) facts[code] |= bit;
  }
}

GraphemeBreak GraphemeBreakNamed(const std::string& name) {
  static const std::array<std::pair<const char*, GraphemeBreak>, 14> kNames = {{
      {"Other", GraphemeBreak::kOther},
      {"CR", GraphemeBreak::kCR},
      {"LF", GraphemeBreak::kLF},
      {"Control", GraphemeBreak::kControl},
      {"Extend", GraphemeBreak::kExtend},
      {"ZWJ", GraphemeBreak::kZwj},
      {"Regional_Indicator", GraphemeBreak::kRegionalIndicator},
      {"Prepend", GraphemeBreak::kPrepend},
      {"SpacingMark", GraphemeBreak::kSpacingMark},
      {"L", GraphemeBreak::kL},
      {"V", GraphemeBreak::kV},
      {"T", GraphemeBreak::kT},
      {"LV", GraphemeBreak::kLV},
      {"LVT", GraphemeBreak::kLVT},
  }};
  for (const auto& [text, value] : kNames)
    if (name == text) return value;
  Fail("unknown Grapheme_Cluster_Break value " + name);
}

// The version the first line of a data file names ("# Scripts-15.0.0.txt").
std::string VersionOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  const auto dash = line.rfind('-'), dot = line.rfind(".txt");
  if (dash == std::string::npos || dot == std::string::npos || dot < dash) return "unknown";
  return line.substr(dash + 1, dot - dash - 1);
}

std::vector<std::uint16_t> Facts(const std::string& folder) {
  std::vector<std::uint16_t> facts(kCodeSpace, 0);
  const std::vector<std::string> breaks =
      ReadProperty(folder + "/auxiliary/GraphemeBreakProperty.txt", "Other");
  for (char32_t code = 0; code < kCodeSpace; ++code)
    facts[code] = std::uint16_t(GraphemeBreakNamed(breaks[code]));

  const std::string emoji = folder + "/emoji/emoji-data.txt";
  MarkBinary(emoji, "Extended_Pictographic", "", kExtendedPictographic, facts);
  MarkBinary(emoji, "Emoji_Presentation", "", kEmojiPresentation, facts);
  const std::string core = folder + "/DerivedCoreProperties.txt";
  MarkBinary(core, "Default_Ignorable_Code_Point", "", kDefaultIgnorable, facts);
  constexpr std::array<std::pair<const char*, IndicConjunct>, 3> kConjuncts = {{
      {"Linker", IndicConjunct::kLinker},
      {"Consonant", IndicConjunct::kConsonant},
      {"Extend", IndicConjunct::kExtend},
  }};
  for (const auto& [name, value] : kConjuncts)
    MarkBinary(core, "InCB", name, std::uint16_t(unsigned(value) << kIndicConjunctShift), facts);

  // Characters that start a right-to-left stretch or are laid out as part of
  // one: the strong right-to-left classes, Arabic numbers, the right-to-left
  // embedding, override and isolate.
  const std::vector<std::string> bidi =
      ReadProperty(folder + "/extracted/DerivedBidiClass.txt", "L");
  const std::set<std::string, std::less<>> right_to_left = {"R", "AL", "AN", "RLE", "RLO", "RLI"};
  const std::vector<std::string> scripts = ReadProperty(folder + "/Scripts.txt", "Unknown");
  std::set<std::string, std::less<>> shaped_scripts = kShapedScripts;
  for (char32_t code = 0; code < kCodeSpace; ++code) {
    if (right_to_left.count(bidi[code])) facts[code] |= kRightToLeft;
    if ((bidi[code] == "R" || bidi[code] == "AL") && !kNoScript.count(scripts[code]))
      shaped_scripts.insert(scripts[code]);
  }

  const std::vector<std::string> widths = ReadProperty(folder + "/EastAsianWidth.txt", "N");
  for (char32_t code = 0; code < kCodeSpace; ++code) {
    // Marks, joiners and selectors are shaped with what they belong to;
    // Hangul jamo combine into syllables; regional indicators pair into flags.
    const auto cluster = GraphemeBreak(facts[code] & kGraphemeBreakMask);
    const bool joins = cluster == GraphemeBreak::kExtend || cluster == GraphemeBreak::kZwj ||
                       cluster == GraphemeBreak::kSpacingMark || cluster == GraphemeBreak::kL ||
                       cluster == GraphemeBreak::kV || cluster == GraphemeBreak::kT ||
                       cluster == GraphemeBreak::kRegionalIndicator;
    if (joins || shaped_scripts.count(scripts[code])) facts[code] |= kShaped;
    const bool wide = widths[code] == "W" || widths[code] == "F";
    if (kBlankSeparatedScripts.count(scripts[code]) && !wide && !(facts[code] & kEmojiPresentation))
      facts[code] |= kBlanksOnly;
  }
  return facts;
}

void Write(const std::string& path, const std::string& version,
           const std::vector<std::uint16_t>& facts) {
  std::ostringstream out;
  out << "// Generated by unicode_table_compiler from the Unicode Character Database "
      << version << "; do not edit.\n"
      << "#include <iterator>\n\n#include \"platform/rtl/unicode_table.h\"\n\n"
      << "namespace rtl::unicode {\n\nconst FactRange kFactRanges[] = {\n";
  char line[64];
  for (char32_t code = 0; code < kCodeSpace; ++code) {
    if (code > 0 && facts[code] == facts[code - 1]) continue;
    std::snprintf(line, sizeof line, "    {0x%06X, 0x%04X},\n", unsigned(code), unsigned(facts[code]));
    out << line;
  }
  out << "};\nconst std::size_t kFactRangeCount = std::size(kFactRanges);\n\n"
      << "}  // namespace rtl::unicode\n";
  std::ofstream file(path);
  file << out.str();
  if (!file) Fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Fail("usage: unicode_table_compiler DATA_FOLDER OUTPUT.cpp");
  const std::string folder = argv[1];
  Write(argv[2], VersionOf(folder + "/Scripts.txt"), Facts(folder));
  return 0;
}
