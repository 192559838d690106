// Reading numbers out of stored texts.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

namespace kesomaru {

// The decimal number at the start of a text (after leading blanks): sign, digits,
// fraction, exponent. False when the text does not start with one.
bool LeadingNumber(const std::wstring& text, double& value);

// The whole text (blanks around it allowed) as a decimal number; false otherwise.
bool WholeNumber(const std::wstring& text, double& value);

double RoundHalfEven(double value);

// Rounds to the nearest integer, a half to the even neighbour; false when the result
// lies outside T's range.
template <typename T>
bool RoundToInteger(double value, T& out) {
    const double r = RoundHalfEven(value);
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min()) &&
          r <= static_cast<double>(std::numeric_limits<T>::max())))
        return false;
    out = static_cast<T>(r);
    return true;
}

// An alarm time "h:mm" or "hh:mm" (ASCII digits only, spaces around allowed) as seconds
// since midnight; false for anything else, hours above 23 or minutes above 59.
bool ParseTimeHM(const std::wstring& text, int& secondsOfDay);

}  // namespace kesomaru
