// The values only the program as a whole keeps: the member's stored place, the lock
// password, and two stored options nothing else reads.
#pragma once

#include "core/state.h"

#include <cstdint>
#include <string>

namespace kesomaru {

// Kept in 32 bits: twips on a wide screen pass 32767, and an overflow here would
// make every later setting fall back to its start value at each start.
inline std::int32_t CharaTop = 0;
inline std::int32_t CharaLeft = 0;
inline std::wstring LockPassWord;
inline std::int16_t ShowinTaskbar = kTrue;  // stored and kept; nothing reads it
inline std::int16_t OpeningTitle = 0;       // set by hand only: 1 starts without the splash

}  // namespace kesomaru
