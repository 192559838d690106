#include "character/menu_watch.h"

#include "host/host.h"

#include <cwchar>

namespace kesomaru {

namespace {

constexpr int kWatched[] = {VK_ESCAPE, VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
constexpr int kWatchedCount = sizeof kWatched / sizeof kWatched[0];
bool g_wasDown[kWatchedCount] = {};

// A popup menu of this thread lies under the point (the menu or one of its submenus).
bool OverOwnMenu(POINT p) {
    HWND w = WindowFromPoint(p);
    wchar_t cls[16] = {};
    if (!w || !GetClassNameW(w, cls, 16)) return false;
    return std::wcscmp(cls, L"#32768") == 0 && GetWindowThreadProcessId(w, nullptr) == GetCurrentThreadId();
}

void CALLBACK Look(HWND, UINT, UINT_PTR, DWORD) {
    host::SystemValues& system = host::system();
    for (int i = 0; i < kWatchedCount; ++i) {
        const bool down = system.KeyDown(kWatched[i]);
        // A press, not a key or button already held (the click that opened the menu).
        const bool pressed = down && !g_wasDown[i];
        g_wasDown[i] = down;
        if (!pressed) continue;
        if (kWatched[i] == VK_ESCAPE || !OverOwnMenu(system.CursorPos())) {
            EndMenu();
            return;
        }
    }
}

}  // namespace

LoneMenuWatch::LoneMenuWatch() {
    for (int i = 0; i < kWatchedCount; ++i) g_wasDown[i] = host::system().KeyDown(kWatched[i]);
    // A thread timer: the menu's own loop dispatches it while the menu is up.
    timer_ = SetTimer(nullptr, 0, 30, &Look);
}

LoneMenuWatch::~LoneMenuWatch() {
    if (timer_) KillTimer(nullptr, timer_);
}

}  // namespace kesomaru
