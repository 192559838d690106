#include "core/path_checks.h"

#include "core/strings.h"

namespace kesomaru {

namespace {

bool IsSlash(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool NamesDevice(const std::wstring& path) {
    if (path.size() >= 4 && IsSlash(path[0]) && IsSlash(path[3]) &&
        ((IsSlash(path[1]) && (path[2] == L'.' || path[2] == L'?')) || (path[1] == L'?' && path[2] == L'?')))
        return true;
    // The last component ("C:NUL" has a drive before it) up to its first dot or colon,
    // trailing blanks aside.
    const size_t slash = path.find_last_of(L"\\/");
    std::wstring name = UpperText(slash == std::wstring::npos ? path : path.substr(slash + 1));
    if (slash == std::wstring::npos && name.size() >= 2 && name[1] == L':') name = name.substr(2);
    name = name.substr(0, name.find_first_of(L".:"));
    while (!name.empty() && name.back() == L' ') name.pop_back();
    static const wchar_t* const kReserved[] = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const wchar_t* r : kReserved)
        if (name == r) return true;
    // COM1..COM9, LPT1..LPT9, and the superscript digits the system counts as well.
    if (name.size() == 4 && (name.compare(0, 3, L"COM") == 0 || name.compare(0, 3, L"LPT") == 0)) {
        const wchar_t d = name[3];
        return (d >= L'1' && d <= L'9') || d == 0xB9 || d == 0xB2 || d == 0xB3;
    }
    return false;
}

std::wstring RemoteHost(const std::wstring& path) {
    if (path.size() < 3 || !IsSlash(path[0]) || !IsSlash(path[1]) || IsSlash(path[2])) return {};
    if (NamesDevice(path)) return {};
    const size_t end = path.find_first_of(L"\\/", 2);
    return path.substr(2, end == std::wstring::npos ? std::wstring::npos : end - 2);
}

}  // namespace kesomaru
