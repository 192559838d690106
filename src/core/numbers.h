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
    // Below max + 1, a power of two a double holds exactly: a 64-bit max converts to
    // that very power, so "r <= max" would let the one value through whose cast is undefined.
    const double low = static_cast<double>(std::numeric_limits<T>::min());
    const double beyond = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!(r >= low && r < beyond)) return false;
    out = static_cast<T>(r);
    return true;
}

// The whole text as a number without a fraction inside low..high; false for anything
// else (no number, a fraction, out of range, infinite).
bool WholeIntegerIn(const std::wstring& text, int low, int high, int& out);

// An alarm time "h:mm" or "hh:mm" (ASCII digits only, spaces around allowed) as seconds
// since midnight; false for anything else, hours above 23 or minutes above 59.
bool ParseTimeHM(const std::wstring& text, int& secondsOfDay);

}  // namespace kesomaru
