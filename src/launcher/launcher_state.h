// The launcher's own values: its twenty slots and the bar's width and icon size, stored
// under the names they have always had.
#pragma once

#include "core/table.h"

#include <cstdint>
#include <string>

namespace kesomaru {

struct LauncherEntry {
    std::wstring App;
    std::wstring Dir;
    std::wstring Icon;
};

constexpr int kLauncherCount = 20;

inline Table<LauncherEntry, 1, kLauncherCount> Launchers;
inline std::int32_t LauncherWidth = 2500;
inline std::int16_t LauncherSize = 2;

// The first four slots start with Windows' own programs; windowsDir has no trailing backslash.
void WriteLauncherStartValues(const std::wstring& windowsDir);

}  // namespace kesomaru
