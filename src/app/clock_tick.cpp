#include "app/clock_tick.h"

#include "alarm/alarm_check.h"
#include "app/full_screen_watch.h"

#include "core/state.h"
#include "desktop/screen_saver.h"
#include "sysinfo/disk_watch.h"
#include "talk/chatter.h"

namespace kesomaru {

void ClockTick() {
    FullScreenWatch();
    if (ScreenSaver != 0) SaverIdleWatch();
    if (InfoFreeSize > 0) DiskSpaceCheck();
    AlarmCheck();
    if (RandomMessage != 0) ChatterCheck();
}

}  // namespace kesomaru
