#include "app/clock_tick.h"

#include "alarm/alarm_check.h"

#include "core/state.h"
#include "sysinfo/disk_watch.h"
#include "talk/chatter.h"

namespace kesomaru {

void ClockTick() {
    // The idle check of the screen-saver proxy joins here, first, when it is built.
    if (InfoFreeSize > 0) DiskSpaceCheck();
    AlarmCheck();
    if (RandomMessage != 0) ChatterCheck();
}

}  // namespace kesomaru
