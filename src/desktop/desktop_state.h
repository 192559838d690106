// The desktop's own values: the wallpaper page's colour, folder and last-read desktop
// settings, the picture types it lists, and the screen-saver proxy's watch.
#pragma once

#include "core/table.h"

#include <cstdint>
#include <string>

namespace kesomaru {

inline Table<std::int16_t, 1, 3> DesktopColor;
inline std::wstring WallPaperDir;  // stored under Browse
inline std::wstring PictureFilePattern;
// The screen-saver proxy.
inline double LastSaverCheck = 0;       // date-time; zero = due at the first clock tick
inline std::int16_t SaverActive = 0;    // Windows' ScreenSaveActive as last read; 1 = enabled
inline std::int16_t SaverTimeout = 60;  // idle seconds before the saver starts
inline std::int32_t IdleSince = 0;      // clock second the idle stretch began; 0 = none under way
// The wallpaper page: the desktop settings as last read, and screen twips per model twip.
inline std::int16_t WallTile = 0;
inline std::int16_t WallOriginX = 0;
inline std::int16_t WallOriginY = 0;
inline std::wstring WallFileName;
inline double PreviewScale = 1;

// windowsDir has no trailing backslash.
inline void WriteDesktopStartValues(const std::wstring& windowsDir) {
    DesktopColor[1] = DesktopColor[2] = DesktopColor[3] = 255;
    WallPaperDir = windowsDir;
    LastSaverCheck = 0;
}

}  // namespace kesomaru
