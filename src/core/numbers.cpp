/*
 * Parses numbers by hand, one character at a time, so the locale plays no part, and rounds halves
 * to even. One scanner reads a number from a position and returns where it ended; the general
 * readers skip leading blanks first, then judge by that end whether the text qualifies. The
 * clock-time reader does its own strict parsing.
 */
#include "core/numbers.h"

#include <cmath>
#include <cwctype>

namespace kesomaru {

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n'; }

// Scans a decimal number at text[pos]; returns the position after it, or pos when there is none.
size_t ScanNumber(const std::wstring& text, size_t pos, double& value) {
    size_t i = pos;
    bool negative = false;
    if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    double v = 0;
    size_t digits = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') { v = v * 10 + (text[i++] - L'0'); ++digits; }
    // The point is taken only with a digit on either side: "5." and ".5" pass, a lone "." does
    // not.
    if (i < text.size() && text[i] == L'.') {
        size_t j = i + 1;
        double scale = 0.1;
        size_t fractionDigits = 0;
        while (j < text.size() && text[j] >= L'0' && text[j] <= L'9') {
            v += (text[j++] - L'0') * scale;
            scale /= 10;
            ++fractionDigits;
        }
        if (digits + fractionDigits > 0) { i = j; digits += fractionDigits; }
    }
    if (digits == 0) return pos;
    // An exponent mark without digits stays unread: "2e" yields 2 and ends at the "e", so
    // WholeNumber refuses it while LeadingNumber accepts it.
    if (i < text.size() && (text[i] == L'e' || text[i] == L'E')) {
        size_t j = i + 1;
        bool negExp = false;
        if (j < text.size() && (text[j] == L'+' || text[j] == L'-')) negExp = text[j++] == L'-';
        int e = 0;
        size_t expDigits = 0;
        // Stopping once e reaches 10000 keeps it at 99999 at most, so the int cannot overflow.
        while (j < text.size() && text[j] >= L'0' && text[j] <= L'9' && e < 10000) { e = e * 10 + (text[j++] - L'0'); ++expDigits; }
        if (expDigits > 0) { v *= std::pow(10.0, negExp ? -e : e); i = j; }
    }
    value = negative ? -v : v;
    return i;
}

}  // namespace

bool LeadingNumber(const std::wstring& text, double& value) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return ScanNumber(text, i, value) != i;
}

bool WholeNumber(const std::wstring& text, double& value) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    const size_t end = ScanNumber(text, i, value);
    if (end == i) return false;
    // By now value is already written, so "12x" returns false but leaves 12 in it.
    for (size_t j = end; j < text.size(); ++j)
        if (!IsBlank(text[j])) return false;
    return true;
}

bool WholeIntegerIn(const std::wstring& text, int low, int high, int& out) {
    double v = 0;
    // Compared as doubles before any conversion: 1e300 or NaN never reach the cast.
    if (!WholeNumber(text, v) || !(v >= low && v <= high) || std::floor(v) != v) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseTimeHM(const std::wstring& text, int& secondsOfDay) {
    const size_t first = text.find_first_not_of(L' ');
    if (first == std::wstring::npos) return false;
    const std::wstring t = text.substr(first, text.find_last_not_of(L' ') - first + 1);
    // Digits are tested by hand: a full-width or other script's digit must not pass.
    auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    const size_t colon = t.find(L':');
    // A missing colon is npos and fails here too; the size check then demands exactly two minute
    // digits, so "7:05" gives 25500 and "7:5" is refused.
    if (colon != 1 && colon != 2) return false;
    if (t.size() != colon + 3) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (i != colon && !digit(t[i])) return false;
    const int h = colon == 1 ? t[0] - L'0' : (t[0] - L'0') * 10 + (t[1] - L'0');
    const int m = (t[colon + 1] - L'0') * 10 + (t[colon + 2] - L'0');
    if (h > 23 || m > 59) return false;
    secondsOfDay = h * 3600 + m * 60;
    return true;
}

double RoundHalfEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff < 0.5) return lower;
    if (diff > 0.5) return lower + 1;
    // Reached only on an exact half: 2.5 gives 2, 3.5 gives 4, and -2.5 has the odd floor -3, so
    // it gives -2.
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace kesomaru
