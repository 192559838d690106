/*
 * Asks the system for its directories and the program's place, joins paths, and passes profile
 * entries to the INI reader and writer. Reading and writing an entry both go through ProfilePath
 * first, so one name reaches the same file either way.
 */
#include "core/paths.h"

#include "core/ini_file.h"
#include "core/strings.h"

#include <windows.h>

#include <vector>

namespace kesomaru {

std::wstring WithBackslash(const std::wstring& path) {
    return !path.empty() && path.back() == L'\\' ? path : path + L"\\";
}

std::wstring JoinPath(const std::wstring& dir, const std::wstring& name) { return WithBackslash(dir) + name; }

std::wstring WindowsDir() {
    wchar_t buf[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    // On success n leaves out the ending NUL; for a buffer too small it is the size needed, and
    // buf then holds no path to use.
    if (n == 0 || n > MAX_PATH) return {};
    return std::wstring(buf, n);
}

std::wstring SystemDir() {
    wchar_t buf[MAX_PATH + 1] = {};
    const UINT n = GetSystemDirectoryW(buf, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return std::wstring(buf, n);
}

std::wstring ProgramPath() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        // A path cut short gives n equal to the buffer's size, so only a smaller n means a whole
        // path: 260 of 260 asks again with 520.
        if (n < buf.size()) return std::wstring(buf.data(), n);
        buf.resize(buf.size() * 2);  // a long path: cut short, so ask again with room
    }
}

std::wstring ProgramDir() {
    const std::wstring path = ProgramPath();
    const size_t slash = path.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return {};
    std::wstring dir = path.substr(0, slash);
    // For "C:\a.exe" the cut leaves "C:", which means the current directory of that drive; the
    // backslash makes it the root again.
    if (dir.size() == 2 && dir[1] == L':') dir += L'\\';
    return dir;
}

std::wstring CurrentDir() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return {};
    std::wstring dir(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, dir.data());
    // The first call counts the ending NUL, the second does not: "C:\Temp" gives 8, then 7.
    dir.resize(got);
    return dir;
}

std::wstring ProfilePath(const std::wstring& file) {
    // As the system's profile functions do: a bare file name lives in the Windows directory,
    // anything with a directory or drive in it is taken from the current directory on.
    if (file.find_first_of(L"\\/:") == std::wstring::npos) {
        const std::wstring w = WindowsDir();
        return w.empty() ? file : WithBackslash(w) + file;
    }
    const DWORD n = GetFullPathNameW(file.c_str(), 0, nullptr, nullptr);
    if (n == 0) return file;
    std::wstring full(n, L'\0');
    const DWORD got = GetFullPathNameW(file.c_str(), n, full.data(), nullptr);
    // The current directory can change between the two calls; when the path no longer fits, the
    // name is returned as given.
    if (got == 0 || got >= n) return file;
    full.resize(got);
    return full;
}

bool WriteProfileEntry(const std::wstring& file, const std::wstring& section, const std::wstring& key,
                       const std::wstring& value) {
    return WriteIniEntry(ProfilePath(file), section, key, value);
}

std::wstring ProfileString(int write, const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& value) {
    if (write != 0) {
        WriteProfileEntry(file, section, key, value);
        return {};
    }
    return ReadIniEntry(ProfilePath(file), section, key);
}

std::wstring SystemIniValue(const std::wstring& section, const std::wstring& key) {
    // The system's own file, read by the system's own functions.
    std::vector<wchar_t> buf(1024, L'\0');
    const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buf.data(),
                                             static_cast<DWORD>(buf.size()), L"System.ini");
    // The cut falls between characters: a double-byte one that would take bytes 255 and 256 is
    // dropped whole.
    const std::wstring v = AnsiLeftWhole(CutAtNul(std::wstring(buf.data(), n)), 255);
    return v.empty() ? std::wstring(L"unknown") : v;
}

}  // namespace kesomaru
