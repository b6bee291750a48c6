/*
 * Turns real numbers into decimal text and back, with the decimal separator given by the caller.
 * Writing takes digits and a power of ten from snprintf, rounds the digits itself and then picks a
 * notation. Reading copies the accepted text into C notation and leaves the conversion to
 * strtold_l.
 */
#include "store/number_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace store {
namespace {

constexpr int kSignificantDigits = 15;
constexpr std::size_t kExaminedChars = 63;
// Digits are read only while the exponent is below this, so it ends at 4999 at most and the int
// cannot overflow. "1E5000" stops at 500 with a "0" left over, which makes the whole text
// unreadable.
constexpr int kExponentReadLimit = 500;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Conversions must not depend on the process's locale.
locale_t CLocale() {
  static const locale_t c = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

std::string GeneralNumberText(long double value, char decimal_separator) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  // Negative zero ends here too and loses its sign.
  if (value == 0) return "0";

  // Far more digits than kept, so that the 16th digit decides the rounding
  // of the 15th without a second rounding in between.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.30Le", std::fabs(value));
  std::string digits;
  const char* p = buffer;
  // Only digits are kept, so the locale's decimal point in the buffer does not matter.
  for (; *p && *p != 'e'; ++p)
    if (IsDigit(*p)) digits += *p;
  // 1234.5 is printed as 1.2345...e+03, so k = 4.
  int k = std::atoi(p + 1) + 1;  // value = 0.d1d2... x 10^k

  const bool round_up = digits[kSignificantDigits] >= '5';
  digits.resize(kSignificantDigits);
  if (round_up) {
    std::size_t end = kSignificantDigits;  // the nines from here on have turned to zeros
    while (end > 0 && digits[end - 1] == '9') digits[--end] = '0';
    // Nothing but nines: 999999999999999.9 has k = 15, its fifteen kept digits turn to zeros, a 1
    // goes in front and k becomes 16, which gives "1E15".
    if (end == 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++k;
    } else {
      ++digits[end - 1];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text = value < 0 ? "-" : "";
  const int n = static_cast<int>(digits.size());
  // 0.0001 has k = -3 and stays plain; 0.00001 has k = -4 and becomes "1E-5".
  if (k >= -3 && k <= 15) {
    if (k <= 0) {
      text.append("0").append(1, decimal_separator).append(std::size_t(-k), '0').append(digits);
    } else {
      const auto whole = std::size_t(k);
      text.append(digits.substr(0, whole));
      // 1200 has the digits "12" and k = 4, so two zeros are put back.
      if (n < k) text.append(std::size_t(k - n), '0');
      if (n > k) text.append(1, decimal_separator).append(digits.substr(whole));
    }
  } else {
    text.append(1, digits[0]);
    if (n > 1) text.append(1, decimal_separator).append(digits.substr(1));
    text.append("E").append(std::to_string(k - 1));
  }
  return text;
}

std::optional<long double> ParseNumberText(std::string_view text, char decimal_separator) {
  const std::string_view s = text.substr(0, kExaminedChars);
  std::size_t i = 0;
  auto skip_spaces = [&] {
    while (i < s.size() && s[i] == ' ') ++i;
  };

  std::string plain;  // the number in C notation, for strtold
  skip_spaces();
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) plain += s[i++];
  bool digits = false;
  bool separator = false;
  for (; i < s.size() && IsDigit(s[i]); ++i) plain += s[i], digits = true;
  if (i < s.size() && s[i] == decimal_separator) {
    plain += '.';
    separator = true;
    for (++i; i < s.size() && IsDigit(s[i]); ++i) plain += s[i], digits = true;
  }
  if (!digits && !separator) return std::nullopt;
  if (!digits) plain.back() = '0';  // a lone separator reads as zero

  if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
    ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    int exponent = 0;
    while (i < s.size() && IsDigit(s[i]) && exponent < kExponentReadLimit)
      exponent = exponent * 10 + (s[i++] - '0');
    plain.append("e").append(negative ? "-" : "").append(std::to_string(exponent));
  }
  skip_spaces();
  if (i != s.size()) return std::nullopt;

  errno = 0;
  char* end = nullptr;
  const long double value = ::strtold_l(plain.c_str(), &end, CLocale());
  if (*end != '\0') return std::nullopt;
  // Underflow may set ERANGE as well, but only an infinite result is refused: a number too small
  // comes back as zero or close to it.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace store
