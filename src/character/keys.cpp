#include "character/keys.h"

#include "character/character_window.h"
#include "character/monitors.h"
#include "character/menu_holder.h"
#include "character/members.h"
#include "character/menu_watch.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "character/walk.h"
#include "core/numbers.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/screen.h"

#include <algorithm>
#include <memory>

namespace kesomaru {

void MemberClick(int button) {
    if (button == 1) {
        speech().Toggle();
    } else if (button == 2) {
        const MenuCommand move = SpecialMoveCommand(Members[CharaNo].TokuiWaza);
        if (move != MenuCommand::None) MenuHolder().RunCommandSoon(move);
    }
}

namespace {

// The tray's left press: the popup menu at a screen point (pixels). The menu closes by
// itself on Escape or a click elsewhere only while the program has the foreground; refused
// it, the menu shows all the same and the watch closes it.
void TrayMenu(POINT at) {
    if (AnyDialogOpen()) return;  // one opened since the press
    TovuriC& c = CharacterWindow();
    speech().CloseIfUp();
    const bool foreground = host::system().SetForeground(c.hwnd());
    {
        std::unique_ptr<LoneMenuWatch> watch;
        if (!foreground) watch = std::make_unique<LoneMenuWatch>();
        MenuHolder().PopupAt(at.x, at.y);
    }
    // (So that the next menu opened from the tray closes properly as well.)
    if (c.loaded()) PostMessageW(c.hwnd(), WM_USER, 0, 0);
}

}  // namespace

void TrayEvent(int message) {
    if (AnyDialogOpen()) return;
    if (message == WM_LBUTTONDOWN) {
        const POINT p = host::system().CursorPos();
        MenuHolder().RunSoon([p] { TrayMenu(p); });
    } else if (message == WM_RBUTTONDOWN) {
        MenuHolder().RunCommandSoon(MenuCommand::LauncherAtPointer);
    }
}

int MovementDirection(int vk) {
    switch (vk) {
    case VK_LEFT: case '4': case VK_NUMPAD4: return 0;
    case VK_UP: case '8': case VK_NUMPAD8: return 1;
    case VK_RIGHT: case '6': case VK_NUMPAD6: return 2;
    case VK_DOWN: case '2': case VK_NUMPAD2: return 3;
    default: return -1;
    }
}

void CharacterKeyDown(int vk) {
    TovuriC& c = CharacterWindow();
    double top = c.Top(), left = c.Left();
    if (vk == VK_RETURN) {
        speech().Toggle();
    } else {
        const int direction = MovementDirection(vk);
        if (direction < 0) return;
        // The screen; with every monitor patrolled, the monitor the member stands on.
        Area area{0, 0, ui::ScreenWidth(), ui::ScreenHeight()};
        if (AllMonitors != 0) area = MemberMonitor().area;
        // A cell taller than the room below keeps its bottom on the screen.
        const double right = area.right - IconSize, bottom = area.bottom - std::max(1020.0, static_cast<double>(IconSize));
        bool clamped = false;
        switch (direction) {
        case 0:
            if (left == area.left) return;
            left -= IconSize;
            if (left < area.left) left = area.left, clamped = true;
            break;
        case 1:
            if (top == area.top) return;
            top -= IconSize;
            if (top < area.top) top = area.top, clamped = true;
            break;
        case 2:
            if (left == right) return;
            left += IconSize;
            if (left > right) left = right, clamped = true;
            break;
        default:
            if (top == bottom) return;
            top += IconSize;
            if (top > bottom) top = bottom, clamped = true;
            break;
        }
        if (clamped) {
            // Out of view until the next walk tick (a standing member takes them back below).
            ui::UpdateScope update(c);
            c.CRIMG(0).SetLeft(OffCellLeft());
            c.CRIMG(1).SetLeft(OffCellLeft());
            c.ShowFrameShape();
        }
    }
    // Only a member that stays in place takes the new place; a walking one goes on walking.
    if (!StayInPlace()) return;
    // The window is where it stands: moved there, nothing under it read.
    ui::UpdateScope update(c);
    c.Move(left, top);
    c.CRIMG(0).SetLeft(0);
    c.CRIMG(1).SetLeft(0);
    FrameFlip(FramePhase[1]);
    TickStamp = static_cast<std::int32_t>(RoundHalfEven(host::clock().SecondsSinceMidnight()));
}

}  // namespace kesomaru
