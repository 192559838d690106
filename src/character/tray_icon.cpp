#include "character/tray_icon.h"

#include "character/character_window.h"
#include "character/menu_holder.h"
#include "character/menu_watch.h"
#include "core/state.h"
#include "host/host.h"
#include "talk/balloon.h"

#include <shellapi.h>

#include <memory>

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

void TrayMenu(POINT at) {
    if (DialogOpen != 0) return;  // one opened since the press
    TovuriC& c = CharacterWindow();
    CloseBalloonIfUp();
    // The menu closes by itself on Escape or a click elsewhere only while the program has
    // the foreground. Refused it, the menu shows all the same and the watch closes it.
    const bool foreground = host::system().SetForeground(c.hwnd());
    {
        std::unique_ptr<LoneMenuWatch> watch;
        if (!foreground) watch = std::make_unique<LoneMenuWatch>();
        MenuHolder().PopupAt(at.x, at.y);
    }
    // (So that the next menu opened from the tray closes properly as well.)
    if (c.loaded()) PostMessageW(c.hwnd(), WM_USER, 0, 0);
}

}  // namespace kesomaru
