#include "core/paths.h"

#include "core/strings.h"

#include <windows.h>

#include <vector>

namespace kesomaru {

std::wstring WithBackslash(const std::wstring& path) {
    // Only the last byte counts: a double-byte character ending in 0x5C passes as a backslash.
    const std::string bytes = ToAnsi(path);
    if (!bytes.empty() && bytes.back() == '\\') return path;
    return path + L"\\";
}

std::wstring WindowsDir() {
    wchar_t buf[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    if (n == 0 || n > MAX_PATH) return {};
    return std::wstring(buf, n);
}

std::wstring ProgramDir() {
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return {};
        if (n < buf.size()) {
            std::wstring path(buf.data(), n);
            const size_t slash = path.find_last_of(L"\\/");
            if (slash == std::wstring::npos) return {};
            std::wstring dir = path.substr(0, slash);
            if (dir.size() == 2 && dir[1] == L':') dir += L'\\';
            return dir;
        }
        buf.resize(buf.size() * 2);
    }
}

std::wstring CurrentDir() {
    const DWORD n = GetCurrentDirectoryW(0, nullptr);
    if (n == 0) return {};
    std::wstring dir(n, L'\0');
    const DWORD got = GetCurrentDirectoryW(n, dir.data());
    dir.resize(got);
    return dir;
}

std::wstring ProfileString(int write, const std::wstring& file, const std::wstring& section, const std::wstring& key,
                           const std::wstring& value) {
    if (write != 0) {
        // A new file starts as UTF-16 with its byte-order mark: the system then keeps the
        // entries as Unicode, so Japanese text reads back the same on any display language.
        const HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            const BYTE bom[2] = {0xFF, 0xFE};
            DWORD written = 0;
            WriteFile(h, bom, sizeof bom, &written, nullptr);
            CloseHandle(h);
        }
        WritePrivateProfileStringW(section.c_str(), key.c_str(), value.c_str(), file.c_str());
        return {};
    }
    std::vector<wchar_t> buf(1024, L'\0');
    const DWORD n = GetPrivateProfileStringW(section.c_str(), key.c_str(), L"", buf.data(),
                                             static_cast<DWORD>(buf.size()), file.c_str());
    // Entries have always been read through a 255-byte buffer.
    return AnsiLeft(CutAtNul(std::wstring(buf.data(), n)), 255);
}

std::wstring SystemIniValue(const std::wstring& section, const std::wstring& key) {
    const std::wstring v = ProfileString(0, L"System.ini", section, key);
    return v.empty() ? std::wstring(L"unknown") : v;
}

}  // namespace kesomaru
