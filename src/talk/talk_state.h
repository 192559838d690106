// The talk's own values: how long the balloon stays, its width, the chatter's interval,
// and the options of the properties dialog. Stored ones keep their stored names.
#pragma once

#include "core/state.h"

#include <cstdint>
#include <string>

namespace kesomaru {

// Stored.
inline std::int32_t AutoRerunTime = 10;  // seconds the balloon stays up
inline std::int16_t FukidashiType = 0;   // 0 follows the text, 1..3 fixed widths
inline std::int32_t FukidashiWidht = 1440;
inline std::int16_t RandomMessage = kTrue;
inline std::wstring RandomMsgTime = L"59";  // minutes between chatter lines
inline std::int16_t TopWindowCheck = 0;     // always on top
inline std::int16_t ScreenSaver = kTrue;    // the screen-saver proxy is on

// Run-time: when the member last chattered (a date-time; zero = due at the first tick).
inline double LastChatter = 0;

void WriteTalkStartValues();
void RepairTalkAfterLoad();

}  // namespace kesomaru
