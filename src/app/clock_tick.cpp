#include "app/clock_tick.h"

#include "core/state.h"
#include "sysinfo/disk_watch.h"

namespace kesomaru {

void ClockTick() {
    // The idle check of the screen-saver proxy, the alarms and the chatter join here
    // as they are built; the disk check runs once a minute while the watch is on.
    if (InfoFreeSize > 0) DiskSpaceCheck();
}

}  // namespace kesomaru
