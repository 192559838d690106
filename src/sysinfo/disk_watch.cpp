/*
 * Limits the low-space choice to one run a minute; LastDiskCheck counts in days, so a minute is
 * 1/1440.
 */
#include "sysinfo/disk_watch.h"

#include "core/state.h"
#include "host/host.h"
#include "sysinfo/sysinfo_state.h"

namespace kesomaru {

void DiskSpaceCheck() {
    const double now = ToSerial(host::clock().Now());
    constexpr double kOneMinute = 1.0 / (24 * 60);
    if (LastDiskCheck + kOneMinute > now) return;
    LowSpaceCheck();
    LastDiskCheck = now;
}

}  // namespace kesomaru
