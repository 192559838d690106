// The low-space watch: the walking character turns into the patrol car when the
// watched drive runs low, and into the ambulance below half the threshold.
#pragma once

#include <cstdint>

namespace kesomaru {

// The first slot of the pair to show for this much free space (bytes) against a
// threshold in MB; readable = false when the drive could not be read.
int LowSpacePairSlot(bool readable, std::uint64_t freeBytes, int thresholdMb, int memberNo);

// Selects the character's pair from the watched drive's free space.
void LowSpaceCheck();
// Once a minute from the clock tick while the watch is on.
void DiskSpaceCheck();

}  // namespace kesomaru
