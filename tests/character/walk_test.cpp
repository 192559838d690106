#include "alarm/alarm_check.h"
#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/image_store.h"
#include "character/members.h"
#include "character/monitors.h"
#include "character/menu_holder.h"
#include "character/menu_toggles.h"
#include "character/patrol_state.h"
#include "character/tray_icon.h"
#include "character/walk.h"
#include "app/clock_tick.h"
#include "app/patrol_window.h"
#include "support/drawn_cells.h"
#include "support/picture_files.h"
#include "support/posted_event.h"
#include "support/reset_state.h"
#include "support/laid_out.h"
#include "support/true_colour.h"
#include "support/window_shot.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "sysinfo/disk_watch.h"
#include "sysinfo/sysinfo_state.h"
#include "ui/handles.h"
#include "ui/picture.h"
#include "ui/picture_pixels.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "ui/screen.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <vector>

namespace kesomaru {
namespace {

TEST(Walk, StepsSnapToWholePixelsOnce) {
    struct Case { int step, snapped; };
    const Case cases[] = {{100, 105}, {200, 195}, {300, 300}, {400, 405}, {500, 495}, {600, 600},
                          {700, 705}, {800, 795}, {900, 900}, {1000, 1005}, {105, 105}, {1005, 1005}};
    for (Case c : cases) EXPECT_EQ(SnappedStep(static_cast<std::int16_t>(c.step)), c.snapped) << c.step;
    // At other scales the step becomes whole pixels of that scale, too.
    ui::SetTwipsPerPixelForTest(10);
    EXPECT_EQ(SnappedStep(100), 100);
    EXPECT_EQ(SnappedStep(105), 110);
    EXPECT_EQ(SnappedStep(1000), 1000);
    ui::SetTwipsPerPixelForTest(9);
    EXPECT_EQ(SnappedStep(100), 99);
    EXPECT_EQ(SnappedStep(200), 198);
    ui::SetTwipsPerPixelForTest(0);
}

TEST(Walk, RandomRowsLeaveRoomBelow) {
    TestHost h;
    IconSize = 480;
    RowCount = 40;
    // Only the first row leaves 1200 twips below its top: every other draw is redrawn.
    h.draws = {0.5, 0.9, 0.03, 0.0};
    EXPECT_EQ(RandomRowTop(1200 + 479), 0);
    EXPECT_TRUE(h.draws.empty());
    EXPECT_EQ(h.randomizeCalls, 1);  // seeded from the clock at every call

    h.draws = {0.999, 0.25};  // row 40 does not fit 11520 twips; row 11 does
    EXPECT_EQ(RandomRowTop(11520), 10 * 480);
    // A screen too low for any row still gets a row instead of drawing forever.
    EXPECT_EQ(RandomRowTop(600), 0);
}

TEST(DiskWatch, PairFollowsFreeSpaceAgainstTheThreshold) {
    constexpr std::uint64_t MB = 1048576;
    struct Case { bool readable; std::uint64_t free; int threshold; int slot; };
    const Case cases[] = {
        {true, 12 * MB, 10, 6},  {true, 7 * MB, 10, 14}, {true, 4 * MB, 10, 16},
        {true, 10 * MB, 10, 6},  {true, 5 * MB, 10, 14}, {true, 5 * MB - 1, 10, 16},
        {false, 0, 10, 6},       {true, 0, 0, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LowSpacePairSlot(c.readable, c.free, c.threshold, 3), c.slot) << c.free << " " << c.threshold;
}

// A 40 x 40 true-colour canvas with a pattern, so every pixel a draw leaves or changes shows.
struct Canvas {
    Canvas() {
        bitmap.reset(TrueColour(40, 40, &bits));
        dc.reset(CreateCompatibleDC(nullptr));
        SelectObject(dc.get(), bitmap.get());
        for (int i = 0; i < 40 * 40; ++i) bits[i] = static_cast<std::uint32_t>((i * 2654435761u) & 0xffffff);
    }
    std::vector<std::uint32_t> Pixels() {
        GdiFlush();
        return std::vector<std::uint32_t>(bits, bits + 40 * 40);
    }
    ui::Bitmap bitmap;
    ui::MemoryDC dc;
    std::uint32_t* bits = nullptr;
};

// An icon of 32 x 32 with an alpha channel: a disc of that alpha.
HICON AlphaIcon(std::uint32_t alpha = 0x80) {
    std::uint32_t* px = nullptr;
    HBITMAP color = TrueColour(32, 32, &px);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            px[y * 32 + x] = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 144 ? (alpha << 24 | 0x402010u) : 0;
    HBITMAP mask = CreateBitmap(32, 32, 1, 1, nullptr);
    ICONINFO info{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(mask);
    DeleteObject(color);
    return icon;
}

TEST(Pictures, AnIconDrawsExactlyAsTheSystemDrawsIt) {
    std::vector<ui::Picture> pictures;
    for (int id : {2, 3, 12, 22}) pictures.push_back(ui::LoadIconResource(id));  // cat, patrol car, blank
    const std::size_t blank = 3;
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        ASSERT_TRUE(pictures[i]) << i;
        for (int pass = 0; pass < 2; ++pass) {  // the second draw uses what the first one kept
            Canvas ours, system;
            pictures[i]->Draw(ours.dc.get(), 3, 5);
            DrawIconEx(system.dc.get(), 3, 5, pictures[i]->icon(), 32, 32, 0, nullptr, DI_NORMAL);
            EXPECT_EQ(ours.Pixels(), system.Pixels()) << "picture " << i << " pass " << pass;
            if (i != blank) {
                EXPECT_NE(ours.Pixels(), Canvas().Pixels()) << "picture " << i << " drew nothing";
            }
        }
    }
}

// A member icon with alpha draws opaque where its alpha is 128 or more, and not at all
// elsewhere: exactly the pixels its window's shape keeps.
TEST(Pictures, AnIconWithAlphaDrawsOpaqueWhereItsAlphaIsHalfOrMore) {
    for (std::uint32_t alpha : {0x7fu, 0x80u, 0xffu}) {
        const ui::Picture p = std::make_shared<ui::PictureData>(ui::Icon(AlphaIcon(alpha)));
        for (int pass = 0; pass < 2; ++pass) {
            Canvas ours, before;
            p->Draw(ours.dc.get(), 3, 5);
            const std::vector<std::uint32_t> got = ours.Pixels(), was = before.Pixels();
            const std::size_t inside = (5 + 16) * 40 + 3 + 16, outside = (5 + 1) * 40 + 3 + 1;
            EXPECT_EQ(got[outside], was[outside]) << alpha;
            EXPECT_EQ(got[inside], alpha >= 0x80 ? 0x402010u : was[inside]) << alpha << " pass " << pass;
        }
        const DrawnCells cells = ReadDrawnCells(p);
        ASSERT_EQ(cells.width, 32);
        EXPECT_EQ(cells.at(16, 16), alpha >= 0x80);
        HRGN shape = p->ShapeRegion();
        ASSERT_TRUE(shape);
        int bad = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) bad += (PtInRegion(shape, x, y) != FALSE) != cells.at(x, y);
        EXPECT_EQ(bad, 0) << alpha;
    }
}

TEST(Timers, ATickNeverRunsInsideItself) {
    struct Host : ui::Form {
        Host() : ui::Form(ui::FormStyle{}) {}
    } form;
    form.Load();
    int runs = 0;
    ui::Timer* self = nullptr;
    ui::Timer t(form, 10, true, [&] {
        ++runs;
        self->Fire();  // as if pending events delivered another tick right now
    });
    self = &t;
    t.Fire();
    EXPECT_EQ(runs, 1);
    t.Fire();
    EXPECT_EQ(runs, 2);
}

class Walking : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
        c_ = &CreatePatrolWindow();
        c_->Load();
        c_->Timer1.SetEnabled(false);  // the test drives the ticks
        c_->Timer2.SetEnabled(false);
    }
    void TearDown() override {
        c_->Unload();
        DestroyCharacterWindow();
    }
    // Stay-in-place is the menu's check mark.
    static void Stay(bool on) { StopCheck = on ? kTrue : kFalse; }
    // The pointer over the middle of the member's cell, or off it, in the screen's far
    // corner, and the window told (as the pointer's first message or a tick would).
    void PointerOver() const {
        RECT r{};
        GetWindowRect(c_->hwnd(), &r);
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        c_->ShowFrameShape();
    }
    void PointerAway() const {
        SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
        c_->ShowFrameShape();
    }
    void Member(int n) {
        CharaNo = static_cast<std::int16_t>(n);
        SetImagePair(2 * n);
        ApplyMemberSpeed();
    }
    TestHost host_;
    TovuriC* c_ = nullptr;
};

TEST_F(Walking, FastestMemberMoves1005TwipsFromItsFirstTick) {
    Member(4);  // SpeedMove 10
    c_->Move(0, 960);
    WalkTick();
    EXPECT_EQ(c_->Left(), 1005);
    WalkTick();
    EXPECT_EQ(c_->Left(), 2010);
    EXPECT_EQ(c_->Top(), 960);
}

TEST_F(Walking, UnsnappedStepsStayAsTheyAre) {
    Members[2].SpeedMove = 3;
    Member(2);
    c_->Move(0, 0);
    for (int i = 1; i <= 3; ++i) {
        WalkTick();
        EXPECT_EQ(c_->Left(), 300 * i);
    }
    EXPECT_EQ(WalkStep, 300);
}

TEST_F(Walking, WrapsOnTheTickAfterReachingTheScreenWidth) {
    Members[2].SpeedMove = 3;
    Member(2);
    const double w = ui::ScreenWidth();
    c_->Move(w - 300, 0);
    WalkTick();
    EXPECT_EQ(c_->Left(), w);
    host_.draws = {0.05};  // row 3
    WalkTick();
    EXPECT_EQ(c_->Left(), -c_->Width());
    EXPECT_EQ(c_->Top(), 2 * IconSize);
}

// A tick cut short by a throw (here in drawing the next row) still ends its update: the
// character window is painted again afterwards.
TEST_F(Walking, ATickThatThrowsLeavesTheWindowRepainting) {
    c_->Move(ui::ScreenWidth(), 0);  // the next step wraps and draws a row
    host_.beforeDraw = [] { throw std::runtime_error("draw"); };
    EXPECT_ANY_THROW(WalkTick());
    host_.beforeDraw = nullptr;
    c_->Move(0, 0);  // in view again, as the next row would place it
    UpdateWindow(c_->hwnd());  // painted now (an earlier test's close may have a quit queued)
    ASSERT_FALSE(GetUpdateRect(c_->hwnd(), nullptr, FALSE));
    c_->CRIMG(0).SetLeft(c_->CRIMG(0).left() - 15);
    EXPECT_TRUE(GetUpdateRect(c_->hwnd(), nullptr, FALSE)) << "a change asks for a paint";
}

TEST_F(Walking, FramesFlipAtEveryTick) {
    Member(1);
    c_->Move(0, 0);
    FramePhase[0] = 0;
    WalkTick();
    EXPECT_EQ(FramePhase[0], 1);
    EXPECT_EQ(c_->CRIMG(1).top(), 0);
    EXPECT_EQ(c_->CRIMG(0).top(), 1000);
    EXPECT_EQ(c_->CRIMG(0).left(), 0);
    EXPECT_EQ(c_->CRIMG(1).left(), 0);
    WalkTick();
    EXPECT_EQ(FramePhase[0], 0);
    EXPECT_EQ(c_->CRIMG(0).top(), 0);
    EXPECT_EQ(c_->CRIMG(1).top(), 1000);
}

TEST_F(Walking, AutomaticChangeWaitsWhileThePreparationDialogIsOpen) {
    AutoChaingChara = kTrue;
    Member(1);
    const double w = ui::ScreenWidth();
    JunbiWindow = -1;
    c_->Move(w + 1, 0);
    host_.draws = {0.0, 0.9};
    WalkTick();
    EXPECT_EQ(CharaNo, 1);

    JunbiWindow = 0;
    c_->Move(w + 1, 0);
    host_.draws = {0.0, 0.9};  // row 1, then member int(6 x 0.9) + 1 = 6
    WalkTick();
    EXPECT_EQ(CharaNo, 6);
    EXPECT_EQ(c_->Timer1.interval(), 200u);
    EXPECT_EQ(WalkStep, 100);
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[12]);
    EXPECT_EQ(c_->CRIMG(1).picture(), ImageStore[13]);
}

TEST_F(Walking, NextMemberGoesRoundFromSixToOne) {
    Member(6);
    NextMember();
    EXPECT_EQ(CharaNo, 1);
    EXPECT_EQ(c_->Timer1.interval(), 300u);
    NextMember();
    EXPECT_EQ(CharaNo, 2);
}

TEST_F(Walking, LowSpaceShowsTheWarningPairOnMemberChange) {
    InfoFreeDisk = L"C:\\";
    InfoFreeSize = 10;
    host_.diskFree[L"C:\\"] = 4 * 1048576ull;
    Member(1);
    NextMember();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[16]);  // the ambulance
    EXPECT_EQ(c_->CRIMG(1).picture(), ImageStore[17]);
    host_.diskFree[L"C:\\"] = 7 * 1048576ull;
    RandomMember();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[14]);  // the patrol car
    host_.diskFree.clear();  // unreadable: the member itself
    NextMember();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[2 * CharaNo]);
}

// A picture member of the user's: a square cell of its larger side, the frames centred in
// it; rows, the balloon and the warning pair follow the cell, at 1x
// and at 2x; the classic members keep 32 pixels.
TEST_F(Walking, APictureMemberWalksInACellOfItsSize) {
    const ui::Picture keep[2] = {ImageStore[12], ImageStore[13]};
    auto solid = [](int w, int h) {
        return ui::IconFromPixels({w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0xFF00FF00u)});
    };
    ImageStore[12] = solid(128, 96);  // wide: centred downwards
    ImageStore[13] = solid(64, 64);   // the smaller step: centred both ways
    InfoFreeDisk = L"C:\\";
    InfoFreeSize = 10;
    Member(6);
    EXPECT_EQ(IconSize, 128 * 15);
    EXPECT_EQ(c_->Width(), 1920);
    EXPECT_EQ(c_->Height(), 1920);
    auto drawnBox = [](const ui::Picture& p) {
        const ui::Pixels px = ui::PixelsOf(p);
        RECT box{px.width, px.height, -1, -1};
        for (int y = 0; y < px.height; ++y)
            for (int x = 0; x < px.width; ++x)
                if (px.drawn(x, y)) box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                           std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
        return std::vector<LONG>{px.width, px.height, box.left, box.top, box.right, box.bottom};
    };
    EXPECT_EQ(drawnBox(c_->CRIMG(0).picture()), (std::vector<LONG>{128, 128, 0, 16, 128, 112}));
    EXPECT_EQ(drawnBox(c_->CRIMG(1).picture()), (std::vector<LONG>{128, 128, 32, 32, 96, 96}));
    EXPECT_EQ(RowLimitBelow(), 1200 + 1440) << "the balloon's room below a row grows with the cell";

    // Wrapping: the next row is a whole number of cells down.
    c_->Move(ui::ScreenWidth() + 1, 0);
    host_.draws = {0.05};  // row 3
    WalkTick();
    EXPECT_EQ(c_->Top(), 2 * 1920);
    EXPECT_EQ(c_->Left(), -1920);
    // The balloon opens under the cell.
    c_->Move(3000, 1500);
    ShowBalloon(L"大きいよ");
    EXPECT_EQ(BalloonWindow().Top(), 1500 + 1920);
    CloseBalloonIfUp();

    // At twice the scale: twice the cell, the frames enlarged pixel for pixel.
    SetMemberScale(2);
    EXPECT_EQ(IconSize, 256 * 15);
    EXPECT_EQ(drawnBox(c_->CRIMG(0).picture()), (std::vector<LONG>{256, 256, 0, 32, 256, 224}));
    // The warning pair at the largest multiple of its 32 pixels that fits the cell.
    host_.diskFree[L"C:\\"] = 7 * 1048576ull;
    LowSpaceCheck();
    EXPECT_EQ(IconSize, 256 * 15) << "the cell stays the member's";
    EXPECT_EQ(c_->CRIMG(0).picture()->width(), 256);
    EXPECT_EQ(drawnBox(c_->CRIMG(0).picture()), drawnBox(ui::ScaledNearest(ImageStore[kPatrolCarSlot], 8)));
    host_.diskFree.clear();

    // A classic member: 32 pixels at the scale again.
    Member(1);
    EXPECT_EQ(IconSize, 64 * 15);
    EXPECT_EQ(c_->CRIMG(0).picture()->width(), 64);
    SetMemberScale(1);
    EXPECT_EQ(IconSize, 480);
    EXPECT_EQ(c_->Width(), 480);
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[2]) << "the store's own icon, untouched";
    ImageStore[12] = keep[0];
    ImageStore[13] = keep[1];
}

// The stored frames of the new member are outside input: a picture that is gone, damaged
// or of a size no member may have leaves the frame it had (the cat at start), and a good
// one comes in mirrored when the store says so.
TEST_F(Walking, StoredPictureFramesThatCannotBeUsedLeaveTheFramesAsTheyWere) {
    const ui::Picture keep[2] = {ImageStore[12], ImageStore[13]};
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = temp;
    const std::wstring good = dir + L"kw_good.png", huge = dir + L"kw_huge.png", bad = dir + L"kw_bad.png";
    ASSERT_TRUE(WriteFileBytes(good, PngBytes(16, 16, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0u; })));
    ASSERT_TRUE(WriteFileBytes(huge, PngBytes(300, 20, [](int, int) { return 0xFFFF0000u; })));
    ASSERT_TRUE(WriteFileBytes(bad, "\x89PNG not really"));
    for (const std::wstring& path : {dir + L"kw_missing.png", huge, bad, std::wstring()}) {
        ProfileNewIcons[0] = ProfileNewIcons[1] = path;
        LoadNewMemberIcons();
        EXPECT_EQ(ImageStore[12], keep[0]) << WideToUtf8(path);
        EXPECT_EQ(ImageStore[13], keep[1]) << WideToUtf8(path);
    }
    ProfileNewIcons[0] = good;
    ProfileNewIcons[1] = huge;
    ProfileNewIconsMirror = kTrue;
    LoadNewMemberIcons();
    const ui::Pixels px = ui::PixelsOf(ImageStore[12]);
    ASSERT_EQ(px.width, 16);
    EXPECT_FALSE(px.drawn(0, 8));
    EXPECT_TRUE(px.drawn(15, 8)) << "mirrored";
    EXPECT_EQ(ImageStore[13], keep[1]);
    Member(6);
    EXPECT_EQ(IconSize, 32 * 15) << "the larger frame decides: the cat's 32";
    ImageStore[12] = keep[0];
    ImageStore[13] = keep[1];
    for (const std::wstring& f : {good, huge, bad}) DeleteFileW(f.c_str());
}

// Every place the character window takes, as it happens.
std::vector<POINT> g_places;
LRESULT CALLBACK RecordPlaces(int code, WPARAM wp, LPARAM lp) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGED && m->hwnd == CharacterWindow().hwnd()) {
        const WINDOWPOS* p = reinterpret_cast<const WINDOWPOS*>(m->lParam);
        if (!(p->flags & SWP_NOMOVE)) g_places.push_back(POINT{p->x, p->y});
    }
    return CallNextHookEx(nullptr, code, wp, lp);
}

// A standing member flips its frames at every tick and never leaves its place, not even
// for a moment: nothing under it is read.
TEST_F(Walking, AStandingMemberFlipsEveryTickAndNeverLeavesItsPlace) {
    Member(1);
    Stay(true);
    c_->Move(3000, 1500);
    PointerOver();  // so the window takes each frame's shape
    host_.SetNow(2026, 12, 16, 8, 0, 10);
    g_places.clear();
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordPlaces, nullptr, GetCurrentThreadId());
    const long reads = ui::ScreenDCUses();
    for (int i = 0; i < 8; ++i) {
        const std::int16_t phase = FramePhase[1];
        WalkTick();
        EXPECT_NE(FramePhase[1], phase) << i;
        EXPECT_EQ(c_->shapeShown(), c_->CRIMG(FramePhase[1] == 1 ? 1 : 0).picture().get()) << i;
        host_.Advance(1);  // past the once-a-second mark of old, too
    }
    UnhookWindowsHookEx(hook);
    EXPECT_TRUE(g_places.empty()) << "moved to " << g_places[0].x << "," << g_places[0].y;
    EXPECT_EQ(c_->Left(), 3000);
    EXPECT_EQ(c_->Top(), 1500);
    EXPECT_EQ(ui::ScreenDCUses(), reads);
    EXPECT_FALSE(AuxiliaryWindowLoaded());
    Stay(false);
}

// What may happen between two standing ticks leaves the member where it should be.
TEST_F(Walking, AStandingMemberHoldsThePlaceWhateverRunsBetweenTicks) {
    Member(1);
    struct Case { const char* what; std::function<void()> event; double left, top; };
    const Case cases[] = {
        {"an alarm's zoom (unloads the auxiliary window)", [] { AlarmZoom(); }, 3000, 1500},
        {"stay-in-place switched off", [] { ToggleStayInPlace(); }, 3000, 1500},
        {"a key move", [this] { SendMessageW(c_->hwnd(), WM_KEYDOWN, VK_RIGHT, 0); }, 3480, 1500},
        {"a key move down", [this] { SendMessageW(c_->hwnd(), WM_KEYDOWN, VK_DOWN, 0); }, 3000, 1980},
    };
    host_.SetNow(2026, 12, 16, 8, 0, 10);
    for (const Case& k : cases) {
        Stay(true);
        c_->Move(3000, 1500);
        StandTick();
        k.event();
        EXPECT_EQ(c_->Left(), k.left) << k.what;
        EXPECT_EQ(c_->Top(), k.top) << k.what;
        if (StayInPlace()) {
            for (int i = 0; i < 3; ++i) {
                host_.Advance(1);
                StandTick();
            }
            EXPECT_EQ(c_->Left(), k.left) << k.what;
            EXPECT_EQ(c_->Top(), k.top) << k.what;
            EXPECT_TRUE(c_->visible()) << k.what;
        }
    }
    Stay(false);
    UnloadAuxiliaryWindow();
}

// The window draws its see-through colour exactly where the frame in view is not drawn,
// and with the pointer over the cell it takes the frame's mask as its shape, pixel for
// pixel: for every pair in the store, both frames, at every size the member is drawn at.
// With the pointer elsewhere it has no shape to change at every flip.
TEST_F(Walking, TheWindowIsSeeThroughWhereTheFrameIsNotDrawnAtEveryScale) {
    c_->Move(1500, 1500);
    c_->Show();
    BYTE alpha = 0;
    COLORREF key = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(c_->hwnd(), &key, &alpha, &flags));
    EXPECT_EQ(key, kSeeThroughKey);
    EXPECT_EQ(flags & LWA_COLORKEY, static_cast<DWORD>(LWA_COLORKEY));
    for (int k = 1; k <= 3; ++k) {
        SetMemberScale(k);
        ASSERT_EQ(ui::ToPixels(c_->Width()), 32 * k);
        for (int slot = 2; slot <= 16; slot += 2) {
            SetImagePair(slot);
            for (int frame = 0; frame < 4; ++frame) {
                const bool over = frame < 2;
                if (over) PointerOver();
                else PointerAway();
                FrameFlip(FramePhase[0]);
                UpdateWindow(c_->hwnd());
                const int shown = FramePhase[0] == 1 ? 1 : 0;
                const DrawnCells cells = ReadDrawnCells(ImageStore[slot + shown]);
                ASSERT_EQ(cells.width, 32) << slot;
                const std::string what = "slot " + std::to_string(slot + shown) + " at " + std::to_string(k) + "x, flip " + std::to_string(frame);
                EXPECT_EQ(KeyMismatches(c_->hwnd(), cells, k, kSeeThroughKey), 0) << what;
                if (over) {
                    EXPECT_EQ(ShapeMismatches(c_->hwnd(), cells, k), 0) << what;
                } else {
                    EXPECT_EQ(ShapeMismatches(c_->hwnd(), cells, k), -1) << what;
                    EXPECT_FALSE(c_->shaped()) << what;
                }
            }
        }
    }
    // Frames out of view (a key at the screen's edge): nothing shows and nothing takes a
    // press, until they come back.
    PointerAway();
    {
        ui::UpdateScope update(*c_);
        c_->CRIMG(0).SetLeft(OffCellLeft());
        c_->CRIMG(1).SetLeft(OffCellLeft());
        c_->ShowFrameShape();
    }
    EXPECT_EQ(KeyMismatches(c_->hwnd(), DrawnCells{32, 32, std::vector<bool>(32 * 32, false)}, 3, kSeeThroughKey), 0);
    PointerOver();
    c_->ShowFrameShape();
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(c_->hwnd(), shape), NULLREGION);
    DeleteObject(shape);
    c_->Move(0, 0);
    PointerOver();
    WalkTick();
    EXPECT_EQ(ShapeMismatches(c_->hwnd(), ReadDrawnCells(c_->CRIMG(FramePhase[0] == 1 ? 1 : 0).picture()), 1), 0);
    SetMemberScale(1);
}

// A picture member of the user's is see-through and takes the shape of its frame as drawn
// in its cell (the pointer over it): the picture centred in a square of its larger side,
// its alpha of half or more drawn, at 1x and 2x; an image set's frames mirrored. The pictures are not square and not symmetric,
// so a shape that is off-centre, unmirrored or of the wrong size shows.
TEST_F(Walking, APictureMemberIsSeeThroughInTheShapeOfItsFrameInItsCell) {
    const ui::Picture keep[2] = {ImageStore[12], ImageStore[13]};
    const std::int16_t keepMirror = ProfileNewIconsMirror;
    // Drawn, half drawn (0x80, drawn) and just under half (0x7F, clear) in an uneven pattern.
    const PixelAt pattern = [](int x, int y) -> std::uint32_t {
        const int v = (x * x + 3 * y) % 7;
        return v < 3 ? 0xFFC04020u : v == 3 ? 0x80308040u : v == 4 ? 0x7F2040C0u : 0u;
    };
    struct Frame { int w, h; };
    struct Case { const char* what; const wchar_t* names[2]; Frame frames[2]; bool mirrored; };
    const Case cases[] = {
        {"a PNG pair", {L"kw_shape1.png", L"kw_shape2.png"}, {{40, 24}, {24, 36}}, false},
        {"an image set", {L"shime2.png", L"shime3.png"}, {{36, 28}, {28, 36}}, true},
    };
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring dir = std::wstring(temp) + L"kw_shape_set\\";
    CreateDirectoryW(dir.c_str(), nullptr);
    ASSERT_TRUE(WriteFileBytes(dir + L"shime1.png", PngBytes(36, 36, pattern)));
    for (const Case& t : cases) {
        for (int i = 0; i < 2; ++i) {
            ProfileNewIcons[i] = dir + t.names[i];
            ASSERT_TRUE(WriteFileBytes(ProfileNewIcons[i], PngBytes(t.frames[i].w, t.frames[i].h, pattern)));
        }
        ProfileNewIconsMirror = t.mirrored ? kTrue : kFalse;
        LoadNewMemberIcons();
        const int side = std::max({t.frames[0].w, t.frames[0].h, t.frames[1].w, t.frames[1].h});
        // The cells of each frame as it should be drawn in the cell at 1x.
        DrawnCells expected[2];
        for (int i = 0; i < 2; ++i) {
            const Frame f = t.frames[i];
            expected[i] = {side, side, std::vector<bool>(static_cast<std::size_t>(side) * side, false)};
            const int left = (side - f.w) / 2, top = (side - f.h) / 2;
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x)
                    expected[i].drawn[static_cast<std::size_t>(top + y) * side + left + x] =
                        (pattern(t.mirrored ? f.w - 1 - x : x, y) >> 24) >= 0x80;
        }
        CharaNo = 6;
        c_->Move(1500, 1500);
        c_->Show();
        for (int k = 1; k <= 2; ++k) {
            SetMemberScale(k);
            SetImagePair(12);
            ASSERT_EQ(ui::ToPixels(c_->Width()), side * k) << t.what;
            PointerOver();
            for (int frame = 0; frame < 2; ++frame) {
                FrameFlip(FramePhase[0]);
                UpdateWindow(c_->hwnd());
                const int shown = FramePhase[0] == 1 ? 1 : 0;
                EXPECT_EQ(KeyMismatches(c_->hwnd(), expected[shown], k, kSeeThroughKey), 0)
                    << t.what << ", frame " << shown + 1 << " at " << k << "x";
                EXPECT_EQ(ShapeMismatches(c_->hwnd(), expected[shown], k), 0)
                    << t.what << ", frame " << shown + 1 << " at " << k << "x";
                // And the shape is the frame the window draws.
                EXPECT_EQ(ShapeMismatches(c_->hwnd(), ReadDrawnCells(c_->CRIMG(shown).picture()), 1), 0)
                    << t.what << ", frame " << shown + 1 << " at " << k << "x";
            }
        }
        SetMemberScale(1);
    }
    ImageStore[12] = keep[0];
    ImageStore[13] = keep[1];
    ProfileNewIconsMirror = keepMirror;
    for (const wchar_t* name : {L"shime1.png", L"shime2.png", L"shime3.png", L"kw_shape1.png", L"kw_shape2.png"})
        DeleteFileW((dir + name).c_str());
    RemoveDirectoryW(dir.c_str());
}

// A click on a see-through pixel of the cell reaches the window behind; on a drawn one, the member.
TEST_F(Walking, PointerHitsFollowTheMembersShape) {
    struct Behind : ui::Form {
        Behind() : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(0, 128, 128), false}) {}
    } behind;
    behind.Move(1500, 1500, 1500, 1500);
    behind.Show();
    Member(1);
    c_->Move(1800, 1800);
    c_->Show();
    SetWindowPos(c_->hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ui::DoEvents();
    RECT r{};
    GetWindowRect(c_->hwnd(), &r);
    const DrawnCells cells = ReadDrawnCells(c_->CRIMG(FramePhase[0] == 1 ? 1 : 0).picture());
    int drawnCells = 0;
    for (bool d : cells.drawn) drawnCells += d;
    EXPECT_GT(drawnCells, 50);
    // The pointer resting on the cell at a tick, or coming onto it after: the first hit
    // test gives the window its shape.
    for (bool resting : {true, false}) {
        if (resting) PointerOver();
        else PointerAway();
        c_->ShowFrameShape();
        EXPECT_EQ(c_->shaped(), resting);
        int clear = 0, drawn = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const HWND hit = WindowFromPoint(POINT{r.left + x, r.top + y});
                if (cells.at(x, y)) drawn += hit == c_->hwnd();
                else clear += hit == behind.hwnd();
            }
        EXPECT_EQ(drawn, drawnCells) << resting;
        EXPECT_EQ(clear, 32 * 32 - drawnCells) << resting;
    }
}

TEST_F(Walking, AWindowClosedWhileATickLetsEventsRunStaysClosed) {
    Member(1);
    for (bool stay : {false, true}) {
        Stay(stay);
        TickStamp = 0;
        host_.SetNow(2026, 12, 16, 8, 0, 10);
        ASSERT_TRUE(c_->loaded());
        // Closed from outside: the close arrives while the tick lets events run.
        PostMessageW(c_->hwnd(), WM_CLOSE, 0, 0);
        WalkTick();
        EXPECT_FALSE(c_->loaded()) << stay;
        EXPECT_FALSE(TrayIconShown());
        // Showing it again never runs start-up a second time.
        host_.helps.clear();
        c_->Show();
        EXPECT_FALSE(c_->loaded()) << stay;
        EXPECT_FALSE(TrayIconShown());
        EXPECT_TRUE(host_.helps.empty());
        DropQuitMessages();
        DestroyCharacterWindow();
        c_ = &CreatePatrolWindow();
        c_->Load();
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        Member(1);
    }
    Stay(false);
}

TEST_F(Walking, TheClockTickLooksAtTheDiskOnceAMinuteWhileTheWatchIsOn) {
    Member(1);
    InfoFreeDisk = L"C:\\";
    host_.diskFree[L"C:\\"] = 4 * 1048576ull;
    InfoFreeSize = 0;
    LastDiskCheck = 0;
    ClockTick();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[2]);  // the watch is off
    InfoFreeSize = 10;
    ClockTick();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[16]);
    host_.diskFree[L"C:\\"] = 100 * 1048576ull;
    host_.Advance(30);
    ClockTick();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[16]);  // not yet a minute
    host_.Advance(31);
    ClockTick();
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[2]);
    InfoFreeSize = 0;
}

TEST_F(Walking, WalkingTicksReadNothingUnderTheMember) {
    Member(4);
    AutoChaingChara = kTrue;
    c_->Move(ui::ScreenWidth() - 3000, 0);
    PointerAway();
    const long reads = ui::ScreenDCUses();
    for (int i = 0; i < 200; ++i) WalkTick();  // across the screen, a wrap and member changes
    EXPECT_EQ(ui::ScreenDCUses(), reads);
    EXPECT_FALSE(c_->shaped());  // nothing to change at each flip with the pointer away
    AutoChaingChara = kFalse;
}

// A member walking at its fastest pace toward a resting pointer has its shape by the tick
// it comes under it, though while it is away the pointer is asked only now and then.
TEST_F(Walking, AMemberWalkingUnderARestingPointerHasItsShapeWhenItGetsThere) {
    Member(4);  // 67 pixels a tick
    ASSERT_EQ(c_->Timer1.interval(), 10u);
    c_->Move(0, 1500);
    c_->Show();
    RECT r{};
    GetWindowRect(c_->hwnd(), &r);
    const POINT rest{r.left + 700, r.top + 16};
    SetCursorPos(rest.x, rest.y);
    c_->ShowFrameShape();
    EXPECT_FALSE(c_->shaped());
    bool under = false;
    for (int i = 0; i < 30 && !under; ++i) {
        Sleep(10);  // the member's own pace
        WalkTick();
        GetWindowRect(c_->hwnd(), &r);
        under = PtInRect(&r, rest) != FALSE;
        if (under) {
            EXPECT_TRUE(c_->shaped()) << "tick " << i;
        }
    }
    EXPECT_TRUE(under);
}

TEST_F(Walking, TenThousandTicksLeakNoHandles) {
    Member(4);
    c_->Move(0, 0);
    for (int i = 0; i < 50; ++i) WalkTick();  // let every lazily made object exist
    const int gdi = ui::LiveHandles(ui::HandleKind::Gdi);
    const int icons = ui::LiveHandles(ui::HandleKind::Icon);
    const int dcs = ui::LiveHandles(ui::HandleKind::MemoryDC);
    for (int i = 0; i < 10000; ++i) WalkTick();
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Icon), icons);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::MemoryDC), dcs);
}

// The zoom window: its one picture at the corner, stretched to the size the zooms give it.
TEST_F(Walking, TheZoomWindowHoldsOneStretchedPicture) {
    TovuriZ& z = AuxiliaryWindow();
    auto image = [&]() -> ui::Image& { return z.Get<ui::Image>(L"TOVURIZ_IMG"); };
    const Placed placed[] = {{L"TOVURIZ_IMG", -1, 0, 0, 0, 0, nullptr, 0, -1}};
    ExpectLaidOut(z, placed);
    // As a zoom shows it: the member's first frame, two icons large, at the corner.
    image().SetPicture(ImageStore[2]);
    z.Move(0, 0, 2 * IconSize, 2 * IconSize);
    image().Move(0, 0, 2 * IconSize, 2 * IconSize);
    z.Show();
    for (int i = 0; i < 5; ++i) {
        ui::DoEvents();
        Sleep(20);
    }
    if (const char* shot = std::getenv("KESOMARU_ZOOM_SHOT"); shot && *shot) SaveWindowShot(z.hwnd(), shot);
    UnloadAuxiliaryWindow();
}

}  // namespace
}  // namespace kesomaru
