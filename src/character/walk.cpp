#include "character/walk.h"

#include "character/character_window.h"
#include "character/members.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/screen.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kesomaru {

namespace {

// Lets pending window events run; false when the character window was closed meanwhile
// (the tick then ends at once and touches nothing more).
bool LetEventsRun(int times) {
    for (int i = 0; i < times; ++i) ui::DoEvents();
    return CharacterWindow().loaded();
}

// The row goes on over the next monitor, or a new row begins, and the member takes the
// size of the monitor it walks onto.
void WalkOnAcrossMonitors(TovuriC& c) {
    const double from = c.Left();
    RowPlace next = AcrossRow(WalkablePatrolMonitors(), from, c.Top(), IconSize);
    if (next.rowOver) {
        EnterRow(WalkablePatrolMonitors(), RandomRowTop());
        if (AutoChaingChara != 0) RandomMember();
        return;
    }
    if (next.left != from) {
        // Over a gap: just before the next monitor's edge, at that monitor's size.
        c.SetLeft(next.left);
        FitMemberScale();
        next = AcrossRow(WalkablePatrolMonitors(), from, c.Top(), IconSize);
        if (!next.rowOver) c.SetLeft(next.left);
        return;
    }
    FitMemberScale();
}

}  // namespace

void EnterRow(std::vector<PatrolMonitor> walkable, double top) {
    // (A copy: moving the window may let a display change read the monitors again.)
    TovuriC& c = CharacterWindow();
    const PatrolMonitor* first = RowFirst(walkable, top, IconSize);
    if (!first) {
        c.Move(-c.Width(), top);
        FitMemberScale();
        return;
    }
    // Out of sight first, then the size of the monitor the row begins on (just left of
    // it the member is still over another monitor, or none), then in just before its edge.
    c.Move(first->area.left - c.Width(), top);
    SetMemberScale(SpriteScale(first->dpi));
    c.SetLeft(first->area.left - c.Width());
}

void FitMemberScale() {
    // The monitor under the cell's middle decides, so the size changes at the crossing.
    const Area cell = MemberCell();
    const double mid = cell.left + cell.width() / 2;
    const std::vector<PatrolMonitor>& all = PatrolMonitors();
    int dpi = MemberMonitor().dpi;
    for (const PatrolMonitor& m : all)
        if (mid >= m.area.left && mid < m.area.right && cell.top >= m.area.top && cell.top < m.area.bottom) dpi = m.dpi;
    SetMemberScale(SpriteScale(dpi));
}

bool StayInPlace() { return StopCheck != 0; }

void DisplayChanged() {
    RefreshPatrolMonitors();
    TovuriC& c = CharacterWindow();
    if (!c.loaded()) return;
    const bool all = AllMonitors != 0;
    const std::vector<PatrolMonitor> walkable = WalkableMonitors(PatrolMonitors(), all);
    if (walkable.empty()) return;  // a full-screen program has them all; the watch brings it back later
    if (StayInPlace()) {
        // Left where no monitor shows it: onto the nearest one, whole.
        const Area cell = MemberCell();
        const int nearest = NearestMonitor(walkable, cell);
        const PatrolMonitor& m = walkable[static_cast<std::size_t>(nearest < 0 ? 0 : nearest)];
        SetMemberScale(SpriteScale(m.dpi));
        const Area inside = KeepInside({cell.left, cell.top, cell.left + IconSize, cell.top + IconSize}, m.area);
        if (inside.left != cell.left || inside.top != cell.top) c.Move(inside.left, inside.top);
        return;
    }
    if (!all) SetMemberScale(SpriteScale(MemberMonitor().dpi));
    const bool onARow = std::any_of(walkable.begin(), walkable.end(),
                                    [&](const PatrolMonitor& m) { return RowOn(m, c.Top(), IconSize); });
    if (!onARow) {
        // Its row went with the monitor or the old resolution: a new row from its start.
        speech().CloseIfUp();
        const double top = RandomRowTop();
        if (all) EnterRow(walkable, top);
        else c.Move(-c.Width(), top);
    } else if (all) {
        FitMemberScale();
    }
}

double SecondsSinceTickStamp(double now) {
    double elapsed = now - TickStamp;
    // The clock went past midnight since the stamp: count on across it.
    if (elapsed < -43200) elapsed += 86400;
    return elapsed;
}

void FrameFlip(std::int16_t& flag) {
    TovuriC& c = CharacterWindow();
    // The other frame and its shape in one update: painted together when it ends.
    ui::UpdateScope update(c);
    if (flag == 1) {
        flag = 0;
        c.CRIMG(0).SetTop(0);
        c.CRIMG(1).SetTop(OffCellBelow());
    } else {
        flag = 1;
        c.CRIMG(1).SetTop(0);
        c.CRIMG(0).SetTop(OffCellBelow());
    }
    c.FlipFrameShape();
}

std::int16_t SnappedStep(std::int16_t step) {
    // The nearest whole number of pixels: at 96 dpi (15 twips a pixel) 100 becomes 105 and
    // 200 becomes 195; at other scales a step of a fraction of a pixel would make the
    // member's pace uneven, a pixel more at every other tick.
    const int tpp = ui::TwipsPerPixel();
    const long pixels = std::lround(static_cast<double>(step) / tpp);
    return static_cast<std::int16_t>(std::clamp<long>(pixels * tpp, -32768, 32767));
}

double RandomRowTop() {
    if (AllMonitors != 0) {
        // Rows over the whole desktop: any row that fits on one of the monitors.
        const std::vector<double> tops =
            RowTops(WalkablePatrolMonitors(), IconSize, RowLimitBelow());
        if (!tops.empty()) {
            host::clock().Randomize();
            std::size_t i = static_cast<std::size_t>(static_cast<double>(tops.size()) * host::clock().Rnd());
            if (i >= tops.size()) i = tops.size() - 1;
            return tops[i];
        }
    }
    return RandomRowTop(ui::ScreenHeight());
}

std::int16_t RandomRowTop(double screenHeight) {
    host::clock().Randomize();
    const double limit = RowLimit(screenHeight);
    // A screen too low for any row would never end the draw: take the first row.
    if (limit < 0) return 0;
    for (;;) {
        const int r = static_cast<int>(RowCount * host::clock().Rnd()) + 1;
        const double top = static_cast<double>(r - 1) * IconSize;
        if (top <= limit) return static_cast<std::int16_t>(top);
    }
}

void WalkTick() {
    if (FullScreenQuiet != 0) return;  // out of sight until the full-screen program ends
    if (!LetEventsRun(1)) return;
    if (TalkMode == 1) {
        speech().TalkingTick();
        return;
    }
    if (StayInPlace()) {
        StandTick();
        return;
    }
    TovuriC& c = CharacterWindow();
    // The window is shaped like its frame: nothing under it is read, it just moves on and
    // the desktop shows through wherever the member is not drawn.
    ui::UpdateScope update(c);
    WalkStep = SnappedStep(WalkStep);
    c.SetLeft(c.Left() + WalkStep);
    if (AllMonitors != 0) {
        WalkOnAcrossMonitors(c);
    } else if (c.Left() > ui::ScreenWidth()) {
        c.Move(-c.Width(), RandomRowTop());
        if (AutoChaingChara != 0) RandomMember();
    }
    c.CRIMG(0).SetLeft(0);
    c.CRIMG(1).SetLeft(0);
    FrameFlip(FramePhase[0]);
}

void StandTick() {
    // The member stands where its window is (a key move or a display change puts it
    // elsewhere); standing it only flips its frames.
    FrameFlip(FramePhase[1]);
}

}  // namespace kesomaru
