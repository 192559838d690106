#include "character/members.h"

#include "character/character_window.h"
#include "character/image_store.h"
#include "core/state.h"
#include "host/host.h"
#include "sysinfo/disk_watch.h"
#include "talk/balloon.h"

namespace kesomaru {

void SetImagePair(int slot) {
    TovuriC& c = CharacterWindow();
    if (slot >= 0 && slot <= 17 && ImageStore[slot]) c.CRIMG(0).SetPicture(ImageStore[slot]);
    if (slot + 1 >= 0 && slot + 1 <= 17 && ImageStore[slot + 1]) c.CRIMG(1).SetPicture(ImageStore[slot + 1]);
}

void ApplyMemberSpeed() {
    WalkStep = static_cast<std::int16_t>(Members[CharaNo].SpeedMove * 100);
    const int interval = Members[CharaNo].SpeedSecnd * 10;
    CharacterWindow().Timer1.SetInterval(interval > 0 ? static_cast<UINT>(interval) : 10u);
}

void NextMember() {
    CharaNo = static_cast<std::int16_t>(CharaNo >= 6 ? 1 : CharaNo + 1);
    SetImagePair(2 * CharaNo);
    LowSpaceCheck();
    SetBalloonText(Members[CharaNo].Message);
    CharacterWindow().Show();
    ApplyMemberSpeed();
    ShowBalloon();
}

void RandomMember() {
    if (JunbiWindow == -1) return;
    host::clock().Randomize();
    CharaNo = static_cast<std::int16_t>(static_cast<int>(6 * host::clock().Rnd()) + 1);
    if (CharaNo > 6) CharaNo = 6;
    SetImagePair(2 * CharaNo);
    LowSpaceCheck();
    ApplyMemberSpeed();
}

}  // namespace kesomaru
