// The low-space watch: once a minute the walking member's pair is chosen again from the
// watched drive's free space (the patrol car when it runs low, the ambulance below half).
#pragma once

#include "character/members.h"  // LowSpaceCheck, LowSpacePairSlot: the choice itself

namespace kesomaru {

// Once a minute from the clock tick while the watch is on.
void DiskSpaceCheck();

}  // namespace kesomaru
