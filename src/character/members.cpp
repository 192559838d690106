#include "character/members.h"

#include "character/character_window.h"
#include "character/image_store.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "core/quiet_drives.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/screen.h"

#include <cmath>

namespace kesomaru {

namespace {
int g_scale = 1;
int g_pairSlot = -1;  // the slot pair on show, for a new scale

// The store's picture at the member's scale; enlarged copies are kept, so a member
// crossing between monitors back and forth makes each size once.
ui::Picture AtScale(int slot) {
    const ui::Picture& source = ImageStore[slot];
    if (g_scale <= 1 || !source) return source;
    struct Kept {
        ui::Picture source;
        int scale = 0;
        ui::Picture picture;
    };
    static Kept kept[18];
    Kept& k = kept[slot];
    if (k.source != source || k.scale != g_scale) k = {source, g_scale, ui::ScaledNearest(source, g_scale)};
    return k.picture;
}
}  // namespace

void SetImagePair(int slot) {
    TovuriC& c = CharacterWindow();
    g_pairSlot = slot;
    // The new pictures and the shape of the one in view, painted together.
    ui::UpdateScope update(c);
    if (slot >= 0 && slot <= 17 && ImageStore[slot]) c.CRIMG(0).SetPicture(AtScale(slot));
    if (slot + 1 >= 0 && slot + 1 <= 17 && ImageStore[slot + 1]) c.CRIMG(1).SetPicture(AtScale(slot + 1));
    c.ShowFrameShape();
}

int MemberScale() { return g_scale; }

void SetMemberScale(int k) {
    if (k < 1) k = 1;
    if (k == g_scale) return;
    g_scale = k;
    IconSize = static_cast<std::int16_t>(std::lround(ui::ToTwips(32 * k)));
    TovuriC& c = CharacterWindow();
    // The new size, the frames at that size and their shape in one update.
    ui::UpdateScope update(c);
    if (c.loaded()) c.Move(c.Left(), c.Top(), IconSize, IconSize);
    if (g_pairSlot >= 0) SetImagePair(g_pairSlot);
}

void ApplyMemberSpeed() {
    WalkStep = static_cast<std::int16_t>(Members[CharaNo].SpeedMove * 100);
    const int interval = Members[CharaNo].SpeedSecnd * 10;
    CharacterWindow().Timer1.SetInterval(interval > 0 ? static_cast<UINT>(interval) : 10u);
}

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

void NextMember() {
    CharaNo = static_cast<std::int16_t>(CharaNo >= 6 ? 1 : CharaNo + 1);
    SetImagePair(2 * CharaNo);
    LowSpaceCheck();
    speech().SetText(Members[CharaNo].Message);
    CharacterWindow().Show();
    ApplyMemberSpeed();
    speech().Toggle();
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
