#pragma once
// The user's regional decimal separator: one character, taken from the
// numeric locale of the environment ("." when it has none of one byte).
// Like a change in the desktop's regional settings, SetDecimalSeparator
// changes it for every later conversion.
namespace win {

char DecimalSeparator();
void SetDecimalSeparator(char separator);

}  // namespace win
