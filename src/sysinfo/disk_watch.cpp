#include "sysinfo/disk_watch.h"

#include "character/members.h"
#include "core/state.h"
#include "host/host.h"
#include "sysinfo/quiet_drives.h"

namespace kesomaru {

int LowSpacePairSlot(bool readable, std::uint64_t freeBytes, int thresholdMb, int memberNo) {
    const int own = 2 * memberNo;
    if (!readable || thresholdMb <= 0) return own;
    const std::uint64_t threshold = static_cast<std::uint64_t>(thresholdMb) * 1048576u;
    if (freeBytes >= threshold) return own;
    return freeBytes * 2 < threshold ? 16 : 14;
}

void LowSpaceCheck() {
    std::uint64_t freeBytes = 0;
    bool readable = false;
    {
        QuietDriveErrors quiet;
        readable = host::disks().DiskFreeBytes(InfoFreeDisk, freeBytes);
    }
    SetImagePair(LowSpacePairSlot(readable, freeBytes, InfoFreeSize, CharaNo));
}

void DiskSpaceCheck() {
    const double now = ToSerial(host::clock().Now());
    constexpr double kOneMinute = 1.0 / (24 * 60);
    if (LastDiskCheck + kOneMinute > now) return;
    LowSpaceCheck();
    LastDiskCheck = now;
}

}  // namespace kesomaru
