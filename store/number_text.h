#pragma once
// Real numbers as the data file holds them.
#include <optional>
#include <string>
#include <string_view>

namespace store {

// 15 significant digits, trailing zeros dropped; plain notation for
// 0.0001 <= |value| < 1E15, otherwise scientific ("1E-5", "-2.5E20").
std::string GeneralNumberText(long double value, char decimal_separator);

// Accepts, within the first 63 characters: blanks, an optional sign, digits
// with an optional separator and fraction (at least one digit or the
// separator), an optional exponent ("E", optional sign, digits), blanks.
// nullopt for any other text and for values beyond the 80-bit range.
std::optional<long double> ParseNumberText(std::string_view text, char decimal_separator);

}  // namespace store
