/*
 * Plays the user's desktop settings from a map in memory, so that tests never touch the real ones.
 * The sets of closed, locked and missing keys are consulted before the map and decide whether a
 * call succeeds. The destructor installs null, not whatever was installed before.
 */
#include "host/test_desktop_settings.h"

namespace kesomaru {

TestDesktopSettings::TestDesktopSettings() { host::Install(this); }
TestDesktopSettings::~TestDesktopSettings() { host::Install(static_cast<host::DesktopSettings*>(nullptr)); }

std::wstring TestDesktopSettings::Value(const std::wstring& key, const std::wstring& name) const {
    // The lookup is exact, including upper and lower case, which the Windows registry would
    // ignore.
    const auto it = values.find(key + L"\\" + name);
    return it == values.end() ? std::wstring() : it->second;
}

bool TestDesktopSettings::ReadUserText(const std::wstring& key, const std::wstring& name, std::wstring& value) {
    if (closedKeys.count(key) || missingKeys.count(key)) return false;
    // A value absent from an open key reads as "" and still returns true.
    value = Value(key, name);
    return true;
}

bool TestDesktopSettings::WriteUserText(const std::wstring& key, const std::wstring& name, const std::wstring& value) {
    if (closedKeys.count(key) || lockedKeys.count(key) || missingKeys.count(key)) return false;
    values[key + L"\\" + name] = value;
    return true;
}

bool TestDesktopSettings::WriteUserTextCreating(const std::wstring& key, const std::wstring& name,
                                                const std::wstring& value) {
    if (closedKeys.count(key) || lockedKeys.count(key)) return false;
    // From here on the key exists, so plain reads and writes of it succeed too.
    missingKeys.erase(key);
    values[key + L"\\" + name] = value;
    return true;
}

bool TestDesktopSettings::DeleteUserValue(const std::wstring& key, const std::wstring& name) {
    // Checked first: deleting from a missing key counts as done, even if the key is also closed or
    // locked.
    if (missingKeys.count(key)) return true;
    if (closedKeys.count(key) || lockedKeys.count(key)) return false;
    values.erase(key + L"\\" + name);
    return true;
}

bool TestDesktopSettings::SetWallpaper(const std::wstring& path, UINT flags) {
    wallpapers.push_back({path, flags});
    // As the system does: the path is stored for the next start.
    if (flags & SPIF_UPDATEINIFILE) values[L"Control Panel\\desktop\\Wallpaper"] = path;
    return true;
}

}  // namespace kesomaru
