// The desktop's own settings under HKEY_CURRENT_USER ("Control Panel\desktop",
// "Control Panel\Colors", the Run key that starts programs at log-on) and the system's
// wallpaper call: outside the program, so behind their own side of the seam. Tests
// install a side that keeps values in memory.
#pragma once

#include <windows.h>

#include <string>

namespace kesomaru::host {

class DesktopSettings {
public:
    virtual ~DesktopSettings() = default;
    // A text value of a key under HKEY_CURRENT_USER, of any length; a missing value reads
    // as empty (a value of another type too). False when the key cannot be opened or the
    // value cannot be read (value untouched).
    virtual bool ReadUserText(const std::wstring& key, const std::wstring& name, std::wstring& value) = 0;
    // Writes a text value (REG_SZ); false when the key cannot be opened or written.
    virtual bool WriteUserText(const std::wstring& key, const std::wstring& name, const std::wstring& value) = 0;
    // The same, creating the key first when it is missing (a fresh profile may lack the
    // Run key). The desktop's keys are written only where they exist: a key made up by a
    // mistyped name would hide the mistake.
    virtual bool WriteUserTextCreating(const std::wstring& key, const std::wstring& name,
                                       const std::wstring& value) = 0;
    // Removes a value: true when it is gone or never was (the key missing too); false
    // when the key cannot be opened or the value not removed.
    virtual bool DeleteUserValue(const std::wstring& key, const std::wstring& name) = 0;
    // SystemParametersInfo(SPI_SETDESKWALLPAPER, 0, path, flags); false when refused.
    virtual bool SetWallpaper(const std::wstring& path, UINT flags) = 0;
};

class RealDesktopSettings final : public DesktopSettings {
public:
    bool ReadUserText(const std::wstring& key, const std::wstring& name, std::wstring& value) override;
    bool WriteUserText(const std::wstring& key, const std::wstring& name, const std::wstring& value) override;
    bool WriteUserTextCreating(const std::wstring& key, const std::wstring& name, const std::wstring& value) override;
    bool DeleteUserValue(const std::wstring& key, const std::wstring& name) override;
    bool SetWallpaper(const std::wstring& path, UINT flags) override;
};

DesktopSettings& desktop();
void Install(DesktopSettings* d);  // nullptr restores the real side

}  // namespace kesomaru::host
