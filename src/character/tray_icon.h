#pragma once

namespace kesomaru {

// 1 adds the program's icon to the tray, 2 removes it; other values do nothing.
void TrayIcon(int mode);
// True while the icon is in the tray.
bool TrayIconShown();

}  // namespace kesomaru
