#include "character/walk.h"

#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/members.h"
#include "character/menu_holder.h"
#include "core/state.h"
#include "host/host.h"
#include "talk/balloon.h"
#include "ui/screen.h"

#include <cmath>

namespace kesomaru {

namespace {

// Lets pending window events run; false when the character window was closed meanwhile
// (the tick then ends at once and touches nothing more).
bool LetEventsRun(int times) {
    for (int i = 0; i < times; ++i) ui::DoEvents();
    return CharacterWindow().loaded();
}

// Puts the window's own area of the fresh screen copy back to the background the
// window already shows, so the member's icon never ends up in its own background.
void RestoreOwnArea(TovuriC& c) {
    const ui::Picture& back = c.Image1.picture();
    HDC src = back ? back->BitmapDC() : nullptr;
    if (!src) return;
    const int w = ui::ToPixels(c.ScaleWidth()), h = ui::ToPixels(c.ScaleHeight());
    BitBlt(c.Picture3.dc(), 0, 0, w, h, src, -ui::ToPixels(c.Image1.left()), -ui::ToPixels(c.Image1.top()), SRCCOPY);
}

}  // namespace

bool StayInPlace() { return StayInPlaceMarked(); }

double SecondsSinceTickStamp(double now) {
    double elapsed = now - TickStamp;
    // The clock went past midnight since the stamp: count on across it.
    if (elapsed < -43200) elapsed += 86400;
    return elapsed;
}

void FrameFlip(std::int16_t& flag) {
    TovuriC& c = CharacterWindow();
    if (flag == 1) {
        flag = 0;
        c.CRIMG(0).SetTop(0);
        c.CRIMG(1).SetTop(1000);
    } else {
        flag = 1;
        c.CRIMG(1).SetTop(0);
        c.CRIMG(0).SetTop(1000);
    }
}

std::int16_t SnappedStep(std::int16_t step) {
    switch (step) {
    case 100: case 400: case 700: case 1000: return static_cast<std::int16_t>(step + 5);
    case 200: case 500: case 800: return static_cast<std::int16_t>(step - 5);
    default: return step;
    }
}

std::int16_t RandomRowTop() { return RandomRowTop(ui::ScreenHeight()); }

std::int16_t RandomRowTop(double screenHeight) {
    host::clock().Randomize();
    const double limit = screenHeight - 1200;
    // A screen too low for any row would never end the draw: take the first row.
    if (limit < 0) return 0;
    for (;;) {
        const int r = static_cast<int>(RowCount * host::clock().Rnd()) + 1;
        const double top = static_cast<double>(r - 1) * IconSize;
        if (top <= limit) return static_cast<std::int16_t>(top);
    }
}

void WalkTick() {
    if (!LetEventsRun(1)) return;
    if (TalkMode == 1) {
        TalkingTick();
        return;
    }
    if (StayInPlace()) {
        StandTick();
        return;
    }
    TovuriC& c = CharacterWindow();
    c.BeginUpdate();
    ui::Image& showing = c.CRIMG(FramePhase[0] == 1 ? 1 : 0);
    showing.SetLeft(-700);
    c.CaptureBackground();
    RestoreOwnArea(c);
    c.Image1.SetPicture(c.Picture3.Image());
    c.Image1.SetLeft(-WalkStep);
    WalkStep = SnappedStep(WalkStep);
    c.SetLeft(c.Left() + WalkStep);
    showing.SetLeft(0);
    if (c.Left() > ui::ScreenWidth()) {
        c.Move(-c.Width(), RandomRowTop());
        if (AutoChaingChara != 0) RandomMember();
    }
    c.CRIMG(0).SetLeft(0);
    c.CRIMG(1).SetLeft(0);
    FrameFlip(FramePhase[0]);
    // The window moved with its old picture: show the new one at once, so the background
    // never stands a step off the desktop.
    c.EndUpdate();
}

void StandTick() {
    TovuriC& c = CharacterWindow();
    const double now = host::clock().SecondsSinceMidnight();
    if (SecondsSinceTickStamp(now) > 1) {
        TickStamp = static_cast<std::int32_t>(std::lround(now));
        TovuriZ& z = AuxiliaryWindow();
        z.Move(c.Left(), c.Top(), c.Width(), c.Height());
        c.SetLeft(-IconSize);
        if (!LetEventsRun(4)) return;
        c.Image1.SetLeft(0);
        c.CRIMG(0).SetLeft(-700);
        c.CRIMG(1).SetLeft(-700);
        c.CaptureBackgroundAt(z.hwnd());
        c.Image1.SetPicture(c.Picture3.Image());
        c.CRIMG(0).SetLeft(0);
        c.CRIMG(1).SetLeft(0);
        if (!LetEventsRun(4)) return;
    }
    if (AuxiliaryWindowLoaded()) c.SetLeft(AuxiliaryWindow().Left());
    FrameFlip(FramePhase[1]);
}

}  // namespace kesomaru
