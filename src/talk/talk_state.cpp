/*
 * Sets the talk's values to their defaults and, after a load, puts unusable ones back in range.
 */
#include "talk/talk_state.h"

#include "core/numbers.h"

namespace kesomaru {

void WriteTalkStartValues() {
    AutoRerunTime = 10;
    FukidashiType = 0;
    FukidashiWidht = 1440;
    RandomMessage = kTrue;
    RandomMsgTime = L"59";
    TopWindowCheck = 0;
    ScreenSaver = kTrue;
    LastChatter = 0;
}

void RepairTalkAfterLoad() {
    if (AutoRerunTime < 0) AutoRerunTime = 0;
    FukidashiWidht = FukidashiType == 2 ? 2200 : FukidashiType == 3 ? 3000 : 1440;
    double minutes = 0;
    if (!LeadingNumber(RandomMsgTime, minutes)) minutes = 0;
    // Both ends fall back to 59, not to the nearer limit: 5 becomes "59", never "10".
    if (minutes < 10 || minutes > 59) RandomMsgTime = L"59";
}

}  // namespace kesomaru
