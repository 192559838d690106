#include "character/tray_icon.h"

#include "character/character_window.h"

#include <shellapi.h>

namespace kesomaru {

namespace {
bool g_shown = false;
}

void TrayIcon(int mode) {
    TovuriC& c = CharacterWindow();
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = c.hwnd();
    data.uID = 1;
    if (mode == 1) {
        // Tray events arrive as mouse moves over the character window, the mouse message in lParam.
        data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
        data.uCallbackMessage = WM_MOUSEMOVE;
        data.hIcon = reinterpret_cast<HICON>(SendMessageW(c.hwnd(), WM_GETICON, ICON_SMALL, 0));
        lstrcpynW(data.szTip, L"ｹｿﾏﾙ巡回中!", ARRAYSIZE(data.szTip));
        if (Shell_NotifyIconW(NIM_ADD, &data)) g_shown = true;
    } else if (mode == 2) {
        Shell_NotifyIconW(NIM_DELETE, &data);
        g_shown = false;
    }
}

bool TrayIconShown() { return g_shown; }

}  // namespace kesomaru
