#include "app/clock_tick.h"

#include "core/state.h"
#include "sysinfo/disk_watch.h"
#include "talk/chatter.h"

namespace kesomaru {

void ClockTick() {
    // The idle check of the screen-saver proxy (first) and the alarm check (just
    // before the chatter) join here as they are built.
    if (InfoFreeSize > 0) DiskSpaceCheck();
    if (RandomMessage != 0) ChatterCheck();
}

}  // namespace kesomaru
