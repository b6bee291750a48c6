#include "platform/backend/device_scale.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace backend {
namespace {

constexpr Size kSmallestScreen = {640, 480};
constexpr double kBaseDpi = 96;
// Below 1.25 the pictures would gain a doubled row every few pixels for a
// size barely larger: such settings (a dpi of 100 or 110 that states the
// screen's size) give 1.
constexpr int kSmallestFraction = ScaleFactor::kSteps * 5 / 4;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A whole number in [1, kLargestScale], nothing around it.
std::optional<int> WholeScale(std::string_view text) {
  // Checked before the conversion, since std::stoi throws on text without digits and on overflow;
  // "1.5" and "+2" fail here too.
  if (text.empty() || text.size() > 3 || !std::all_of(text.begin(), text.end(), IsDigit))
    return std::nullopt;
  const int value = std::stoi(std::string(text));
  if (value < 1 || value > kLargestScale) return std::nullopt;
  return value;
}

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Digits with at most one decimal point, as xrdb stores the resource.
std::optional<double> Decimal(std::string_view text) {
  if (text.empty() || text.size() > 12 || std::count(text.begin(), text.end(), '.') > 1 ||
      !std::all_of(text.begin(), text.end(), [](char c) { return IsDigit(c) || c == '.'; }) ||
      !std::any_of(text.begin(), text.end(), IsDigit))
    return std::nullopt;
  return std::stod(std::string(text));
}

// The value of the first "Xft.dpi:" line of the resource text.
std::optional<std::string_view> XftDpi(std::string_view resources) {
  constexpr std::string_view kName = "Xft.dpi";
  while (!resources.empty()) {
    // The last line may have no newline: npos then becomes the size, so end + 1 cannot wrap round.
    const std::size_t end = std::min(resources.find('\n'), resources.size());
    std::string_view line = Trim(resources.substr(0, end));
    resources.remove_prefix(std::min(end + 1, resources.size()));
    if (!line.starts_with(kName)) continue;
    line = Trim(line.substr(kName.size()));
    // A longer name such as "Xft.dpiX" also passes the prefix test and is dropped here.
    if (!line.starts_with(':')) continue;
    return Trim(line.substr(1));
  }
  return std::nullopt;
}

// Xft.dpi over 96 in steps of 1/120, to the nearest step.
std::optional<int> StepsOfDpi(std::string_view resources) {
  const std::optional<std::string_view> text = XftDpi(resources);
  const std::optional<double> dpi = text ? Decimal(*text) : std::nullopt;
  if (!dpi || *dpi <= 0 || *dpi > kLargestScale * kBaseDpi) return std::nullopt;
  return int(std::lround(*dpi * ScaleFactor::kSteps / kBaseDpi));
}

}  // namespace

ScaleFactor ChooseDeviceScale(std::optional<std::string_view> gdk_scale,
                              std::string_view resources, Size screen) {
  constexpr int kStep = ScaleFactor::kSteps;
  const std::optional<int> whole = gdk_scale ? WholeScale(*gdk_scale) : std::nullopt;
  const int wanted = whole ? *whole * kStep : StepsOfDpi(resources).value_or(kStep);
  const int fits = std::min(screen.width * kStep / kSmallestScreen.width,
                            screen.height * kStep / kSmallestScreen.height);
  // A whole scale stays whole, so a screen too small for it keeps the
  // pictures pixel for pixel.
  const int capped = wanted % kStep == 0 ? std::min(wanted, fits / kStep * kStep)
                                         : std::min(wanted, fits);
  return capped < kSmallestFraction ? ScaleFactor(1) : ScaleFactor::InSteps(capped);
}

}  // namespace backend
