#pragma once

#include <windows.h>

namespace kesomaru {

// 1 adds the program's icon to the tray, 2 removes it; other values do nothing.
void TrayIcon(int mode);
// True while the icon is in the tray.
bool TrayIconShown();
// The tray's left press: the popup menu at a screen point (pixels), shown even when the
// system refuses the program the foreground.
void TrayMenu(POINT at);

}  // namespace kesomaru
