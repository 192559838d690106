/*
 * Writes and reads the command text of a Run value, so that what RunValueFor stores is recognised
 * again by RunValueNamesProgram, which takes the path out with ProgramInRunValue before comparing.
 */
#include "talk/start_with_windows.h"

#include "core/strings.h"

namespace kesomaru {

namespace {

bool Blank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

std::wstring RunValueFor(const std::wstring& programPath) { return L"\"" + programPath + L"\""; }

std::wstring ProgramInRunValue(const std::wstring& value) {
    std::size_t first = 0, last = value.size();
    while (first < last && Blank(value[first])) ++first;
    while (last > first && Blank(value[last - 1])) --last;
    if (first < last && value[first] == L'"') {
        const std::size_t close = value.find(L'"', first + 1);
        // An open quote ends at the trimmed end, so "C:\a.exe without its closing quote still
        // gives C:\a.exe.
        const std::size_t end = close == std::wstring::npos || close > last ? last : close;
        return value.substr(first + 1, end - first - 1);
    }
    return value.substr(first, last - first);
}

bool RunValueNamesProgram(const std::wstring& value, const std::wstring& programPath) {
    const std::wstring named = ProgramInRunValue(value);
    // An empty path names nothing, not even a program whose own path could not be read.
    if (named.empty() || programPath.empty()) return false;
    // Compared as text only: a short path or another spelling of the same file does not match.
    return UpperText(named) == UpperText(programPath);
}

}  // namespace kesomaru
