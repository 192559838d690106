// The desktop settings for tests: values in memory, keys that cannot be opened, written
// or found on request, and the wallpaper calls recorded. Installs itself while it lives.
#pragma once

#include "host/desktop_settings.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace kesomaru {

class TestDesktopSettings final : public host::DesktopSettings {
public:
    TestDesktopSettings();
    ~TestDesktopSettings() override;
    TestDesktopSettings(const TestDesktopSettings&) = delete;
    TestDesktopSettings& operator=(const TestDesktopSettings&) = delete;

    // "Control Panel\desktop\TileWallpaper" -> "1"
    std::map<std::wstring, std::wstring> values;
    std::set<std::wstring> closedKeys;  // keys that cannot be opened
    std::set<std::wstring> lockedKeys;  // keys that can be read but not written
    std::set<std::wstring> missingKeys; // keys not there: read as closed, made by WriteUserTextCreating
    struct Call {
        std::wstring path;
        UINT flags = 0;
    };
    std::vector<Call> wallpapers;
    std::wstring Value(const std::wstring& key, const std::wstring& name) const;

    bool ReadUserText(const std::wstring& key, const std::wstring& name, std::wstring& value) override;
    bool WriteUserText(const std::wstring& key, const std::wstring& name, const std::wstring& value) override;
    bool WriteUserTextCreating(const std::wstring& key, const std::wstring& name, const std::wstring& value) override;
    bool DeleteUserValue(const std::wstring& key, const std::wstring& name) override;
    bool SetWallpaper(const std::wstring& path, UINT flags) override;
};

}  // namespace kesomaru
