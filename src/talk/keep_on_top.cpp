#include "talk/keep_on_top.h"

#include "character/character_window.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"

#include <windows.h>

namespace kesomaru {

namespace {
HWND g_front = nullptr;  // the foreground window at the last look

bool Topmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
}  // namespace

void RaiseOnTop() {
    TovuriC& c = CharacterWindow();
    TovuriF& f = BalloonWindow();
    // Only a place they have now: while the preparation dialog is open they are not on top.
    if (!c.loaded() || !f.loaded() || !Topmost(c.hwnd()) || !Topmost(f.hwnd())) return;
    // A window that comes to the front without a window manager is stacked over ours by the
    // display, while the system's own order still has ours first; and asking a window that
    // is first already to go first changes nothing anywhere. So the balloon goes first, then
    // the member in front of it, then the balloon again when it is up: each of them a real
    // move to the front, which the display follows.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    SetWindowPos(f.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, keep);
    SetWindowPos(c.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, keep);
    if (f.visible()) SetWindowPos(f.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, keep);
}

void KeepOnTopWatch() {
    const HWND front = GetForegroundWindow();
    if (front == g_front) return;
    g_front = front;
    if (TopWindowCheck != 0) RaiseOnTop();
}

}  // namespace kesomaru
