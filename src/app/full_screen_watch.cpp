#include "app/full_screen_watch.h"

#include "alarm/alarm_check.h"
#include "character/character_window.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "core/state.h"
#include "host/displays.h"
#include "talk/balloon.h"
#include "ui/screen.h"

#include <vector>

namespace kesomaru {

namespace {

void GoQuiet(TovuriC& c) {
    FullScreenQuiet = 1;
    CloseBalloonIfUp();
    // Hidden where it stands: the place it comes back to, and the one stored meanwhile.
    c.Timer1.SetEnabled(false);
    c.Hide();
}

void ComeBack(TovuriC& c) {
    FullScreenQuiet = 0;
    c.Show();
    c.Timer1.SetEnabled(true);
    ShowDeferredAlarm();
}

}  // namespace

void FullScreenWatch() {
    TovuriC& c = CharacterWindow();
    if (!c.loaded()) return;
    host::Displays& d = host::displays();
    SetFullScreenMonitors(FullScreenFlags(PatrolMonitors(), d.Foreground(), d.NotificationState(), ui::TwipsPerPixel()));
    const std::vector<PatrolMonitor> walkable = WalkableMonitors(PatrolMonitors(), AllMonitors != 0);
    const bool ownsMember = MemberMonitor().fullScreen;
    // Nowhere to walk, or standing in place where a full-screen program is.
    const bool quiet = walkable.empty() || (ownsMember && StayInPlace());
    if (quiet) {
        if (FullScreenQuiet == 0) GoQuiet(c);
        return;
    }
    if (FullScreenQuiet != 0) ComeBack(c);
    if (ownsMember) {
        // Off to a row on a monitor no full-screen program owns.
        CloseBalloonIfUp();
        EnterRow(walkable, RandomRowTop());
    }
}

}  // namespace kesomaru
