#include "app/clock_tick.h"

#include "alarm/alarm_check.h"
#include "alarm/alarm_state.h"
#include "app/full_screen_watch.h"
#include "app/remote_say.h"

#include "core/state.h"
#include "desktop/screen_saver.h"
#include "host/host.h"
#include "sysinfo/disk_watch.h"
#include "talk/chatter.h"
#include "talk/keep_on_top.h"
#include "talk/talk_state.h"

#include <cwchar>

namespace kesomaru {

namespace {

// --- bench aid: an alarm every minute for the soak run (scripts/bench --soak) ---
// With KESOMARU_SOAK_ALARM=1 in the environment at start, alarm 1 is set again for the
// next minute each time it has fired, so a long run sees an alarm a minute. Unset, this
// only reads the variable once. The moved time is an ordinary setting from then on (a
// normal exit saves it): the bench runs in a prefix of its own.
bool SoakAlarmOn() {
    static const bool on = [] {
        wchar_t value[4] = {};
        return GetEnvironmentVariableW(L"KESOMARU_SOAK_ALARM", value, 4) == 1 && value[0] == L'1';
    }();
    return on;
}

void RearmSoakAlarm() {
    AlarmEntry& a = Alarms[1];
    if (a.Armed != 0) return;
    const int next = static_cast<int>(host::clock().SecondsSinceMidnight()) / 60 + 1;
    wchar_t hm[8];
    std::swprintf(hm, 8, L"%02d:%02d", next / 60 % 24, next % 60);
    a.TimeHM = hm;
    a.TimerSetType = 3;
    // "00:00" would be due at once today: the new day arms it.
    a.Armed = next < 24 * 60 ? 1 : 0;
}
// --- end of bench aid ---

}  // namespace

void ClockTick() {
    FullScreenWatch();
    KeepOnTopWatch();
    if (ScreenSaver != 0) SaverIdleWatch();
    if (InfoFreeSize > 0) DiskSpaceCheck();
    AlarmCheck();
    if (SoakAlarmOn()) RearmSoakAlarm();
    // A line another program sent while a dialog or a full-screen program held it back.
    ShowWaitingLine();
    if (RandomMessage != 0) ChatterCheck();
}

}  // namespace kesomaru
