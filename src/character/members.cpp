#include "character/members.h"

#include "character/character_window.h"
#include "character/image_store.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "core/quiet_drives.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/picture_pixels.h"
#include "ui/screen.h"

#include <algorithm>
#include <cmath>

namespace kesomaru {

namespace {
int g_scale = 1;
int g_pairSlot = -1;  // the slot pair on show, for a new scale

// The larger side of a picture in pixels; 0 for none.
int LargerSide(const ui::Picture& p) { return p ? std::max(p->width(), p->height()) : 0; }

// The whole multiple a slot's picture is drawn at in the member's cell: the member's own
// frames at the member's scale; the patrol car and the ambulance at the largest multiple
// that fits the cell (shrunk to it when even their own size does not).
int SlotMultiple(int slot, int cell) {
    if (slot < kPatrolCarSlot) return g_scale;
    const int side = LargerSide(ImageStore[slot]);
    return side > 0 ? std::max(1, cell / side) : 1;
}

// The store's picture in the member's cell; made pictures are kept, so a member crossing
// between monitors back and forth makes each size once. Drawn over the window's see-through
// colour, it leaves that colour exactly where it is not drawn.
ui::Picture InCell(int slot) {
    const ui::Picture& source = ImageStore[slot];
    if (!source) return source;
    const int cell = MemberCellPixels();
    const int k = SlotMultiple(slot, cell);
    struct Kept {
        ui::Picture source;
        int cell = 0, k = 0;
        ui::Picture picture;
    };
    static Kept kept[18];
    Kept& kp = kept[slot];
    if (kp.source != source || kp.cell != cell || kp.k != k) {
        const bool asItIs = k == 1 && source->width() == cell && source->height() == cell;
        kp = {source, cell, k, ui::KeyedFor(asItIs ? source : ui::Centred(source, cell, k), kSeeThroughKey)};
    }
    return kp.picture;
}

// The window and IconSize take the current member's cell.
void FitCell() {
    IconSize = static_cast<std::int16_t>(std::lround(ui::ToTwips(MemberCellPixels())));
    TovuriC& c = CharacterWindow();
    if (c.loaded()) c.Move(c.Left(), c.Top(), IconSize, IconSize);
}

bool CellFits() { return IconSize == static_cast<std::int16_t>(std::lround(ui::ToTwips(MemberCellPixels()))); }
}  // namespace

int MemberSide(int member) {
    if (member < 1 || member > kMemberCount) return kClassicSide;
    const int side = std::max(LargerSide(ImageStore[2 * member]), LargerSide(ImageStore[2 * member + 1]));
    return side > 0 ? side : kClassicSide;
}

int MemberCellPixels() { return MemberSide(CharaNo) * g_scale; }

ui::Picture MemberFrame(int slot, int side) {
    if (slot < ImageStore.first || slot > ImageStore.last || !ImageStore[slot]) return nullptr;
    const ui::Picture& p = ImageStore[slot];
    if (side <= 0) side = LargerSide(p);
    return ui::Centred(p, side, std::max(1, side / LargerSide(p)));
}

void SetImagePair(int slot) {
    TovuriC& c = CharacterWindow();
    g_pairSlot = slot;
    // A member of another size changes the cell first; the new pictures, made for it, and
    // the shape of the one in view are painted together.
    ui::UpdateScope update(c);
    if (!CellFits()) FitCell();
    if (slot >= 0 && slot <= 17 && ImageStore[slot]) c.CRIMG(0).SetPicture(InCell(slot));
    if (slot + 1 >= 0 && slot + 1 <= 17 && ImageStore[slot + 1]) c.CRIMG(1).SetPicture(InCell(slot + 1));
    c.ShowFrameShape();
}

int MemberScale() { return g_scale; }

void SetMemberScale(int k) {
    if (k < 1) k = 1;
    if (k == g_scale && CellFits()) return;
    g_scale = k;
    // The new size, the frames at that size and their shape in one update.
    ui::UpdateScope update(CharacterWindow());
    FitCell();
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
