/*
 * Reads, writes and deletes text values under HKEY_CURRENT_USER and sets the wallpaper; each
 * registry call opens its own key and closes it before returning. Callers get here through
 * desktop(), which hands out the side given to Install, or else one static real object. The two
 * writers differ only in how they obtain the key and share SetText for the rest.
 */
#include "host/desktop_settings.h"

#include <vector>

namespace kesomaru::host {

bool RealDesktopSettings::ReadUserText(const std::wstring& key, const std::wstring& name, std::wstring& value) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_QUERY_VALUE, &k) != ERROR_SUCCESS) return false;
    // Any length: the size is asked for again when the value grew in between.
    std::vector<wchar_t> buffer(256);
    LONG r = ERROR_MORE_DATA;
    DWORD type = 0, bytes = 0;
    // Starting r at ERROR_MORE_DATA lets the first pass run. A value of 1000 bytes does not fit
    // the first 512, so the buffer grows to 502 characters and the second pass reads it. If four
    // passes are not enough, r stays ERROR_MORE_DATA and the read returns false.
    for (int attempt = 0; attempt < 4 && r == ERROR_MORE_DATA; ++attempt) {
        // The query overwrites bytes with the value's size, so the capacity is set again on each
        // pass.
        bytes = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        r = RegQueryValueExW(k, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (r == ERROR_MORE_DATA) buffer.resize(bytes / sizeof(wchar_t) + 2);
    }
    RegCloseKey(k);
    if (r == ERROR_FILE_NOT_FOUND) {
        value.clear();  // no such value: empty, as Windows reads it
        return true;
    }
    if (r != ERROR_SUCCESS) return false;
    value.clear();
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // The returned length counts the NUL when there is one; the text ends at the first.
        value.assign(buffer.data(), bytes / sizeof(wchar_t));
        const std::size_t nul = value.find(L'\0');
        if (nul != std::wstring::npos) value.resize(nul);
    }
    return true;
}

namespace {

// Takes over k and closes it whether or not the write succeeds, so callers must not use it
// afterwards. The size is in bytes with the NUL: "abc" gives (3 + 1) * 2 = 8.
bool SetText(HKEY k, const std::wstring& name, const std::wstring& value) {
    const LONG r = RegSetValueExW(k, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(k);
    return r == ERROR_SUCCESS;
}

}  // namespace

bool RealDesktopSettings::WriteUserText(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    HKEY k = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &k) != ERROR_SUCCESS) return false;
    return SetText(k, name, value);
}

bool RealDesktopSettings::WriteUserTextCreating(const std::wstring& key, const std::wstring& name,
                                                const std::wstring& value) {
    HKEY k = nullptr;
    // Opens the key when it already exists, leaving its other values alone.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                        &k, nullptr) != ERROR_SUCCESS)
        return false;
    return SetText(k, name, value);
}

bool RealDesktopSettings::DeleteUserValue(const std::wstring& key, const std::wstring& name) {
    HKEY k = nullptr;
    const LONG opened = RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &k);
    if (opened == ERROR_FILE_NOT_FOUND) return true;  // no key, so no value either
    if (opened != ERROR_SUCCESS) return false;
    const LONG r = RegDeleteValueW(k, name.c_str());
    RegCloseKey(k);
    return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND;
}

bool RealDesktopSettings::SetWallpaper(const std::wstring& path, UINT flags) {
    // The system call takes a non-const pointer, hence the copy.
    std::wstring p = path;
    return SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, p.data(), flags) != FALSE;
}

namespace {
DesktopSettings* g_desktop = nullptr;
}  // namespace

DesktopSettings& desktop() {
    static RealDesktopSettings real;
    return g_desktop ? *g_desktop : real;
}

// The pointer is not owned: d must outlive its use here.
void Install(DesktopSettings* d) { g_desktop = d; }

}  // namespace kesomaru::host
