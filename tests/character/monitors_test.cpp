#include "alarm/alarm_check.h"
#include "alarm/alarm_state.h"
#include "app/clock_tick.h"
#include "app/full_screen_watch.h"
#include "app/patrol_window.h"
#include "character/character_window.h"
#include "character/image_store.h"
#include "character/members.h"
#include "character/menu_holder.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "core/state.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "support/true_colour.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/picture.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <vector>

namespace kesomaru {
namespace {

using M = host::Monitor;
M Mon(int l, int t, int r, int b, int dpi = 96, bool primary = false) {
    return TestDisplays::MakeMonitor(l, t, r - l, b - t, dpi, primary);
}
std::vector<PatrolMonitor> Twips(const std::vector<M>& px) { return ToPatrolMonitors(px, 15); }

// Layouts in pixels; the geometry works in twips (15 a pixel), the cell is 480.
const std::vector<M> kSideBySide{Mon(0, 0, 800, 600, 96, true), Mon(800, 0, 1440, 480)};
const std::vector<M> kGap{Mon(0, 0, 800, 600, 96, true), Mon(900, 0, 1540, 600)};
const std::vector<M> kStacked{Mon(0, 0, 1024, 768, 96, true), Mon(0, 768, 1024, 1536)};
const std::vector<M> kLeftOfPrimary{Mon(0, 0, 800, 600, 96, true), Mon(-1280, 0, 0, 1024)};

TEST(MonitorGeometry, RowsFitOnSomeMonitorAndRunAcrossOrSkipGaps) {
    // Rows run from the highest monitor's top in cells and fit where 1200 twips stay below.
    const std::vector<double> side = RowTops(Twips(kSideBySide), 480, 1200);
    ASSERT_FALSE(side.empty());
    EXPECT_EQ(side.front(), 0);
    EXPECT_EQ(side.back(), 7680) << "the taller monitor's last row; the lower one ends at 6000";
    const std::vector<double> stacked = RowTops(Twips(kStacked), 480, 1200);
    EXPECT_EQ(stacked.back(), 21600) << "rows go on down the lower monitor";
    const std::vector<double> left = RowTops(Twips(kLeftOfPrimary), 480, 1200);
    EXPECT_EQ(left.back(), 13920) << "rows down the taller monitor on the left";

    struct Case {
        const char* what;
        const std::vector<M>* layout;
        double left, top;
        double wantLeft;
        bool rowOver;
    };
    const Case cases[] = {
        {"side by side: on the first monitor", &kSideBySide, 11990, 0, 11990, false},
        {"side by side: over the seam onto the lower one", &kSideBySide, 12005, 0, 12005, false},
        {"side by side: a row below the lower one ends at the seam", &kSideBySide, 12005, 7200, 12005, true},
        {"side by side: still touching the first one", &kSideBySide, 11995, 7200, 11995, false},
        {"gap: skips to just before the next monitor", &kGap, 12005, 0, 13500 - 480, false},
        {"gap: walks in from the next monitor's edge", &kGap, 13020, 0, 13020, false},
        {"gap: past the last monitor the row is over", &kGap, 23105, 0, 23105, true},
        {"stacked: a row on the lower monitor", &kStacked, 5000, 11520, 5000, false},
        {"stacked: its end", &kStacked, 15365, 11520, 15365, true},
        {"negative: walking in on the left monitor", &kLeftOfPrimary, -19200 - 480, 9600, -19680, false},
        {"negative: the row below the primary ends at its left edge", &kLeftOfPrimary, 5, 9600, 5, true},
        {"negative: a high row goes on over the primary", &kLeftOfPrimary, 5, 480, 5, false},
    };
    for (const Case& c : cases) {
        const RowPlace p = AcrossRow(Twips(*c.layout), c.left, c.top, 480);
        EXPECT_EQ(p.left, c.wantLeft) << c.what;
        EXPECT_EQ(p.rowOver, c.rowOver) << c.what;
    }
    EXPECT_EQ(RowStart(Twips(kLeftOfPrimary), 480, 480), -19200);
    EXPECT_EQ(RowStart(Twips(kLeftOfPrimary), 9600, 480), -19200);
    EXPECT_EQ(RowStart(Twips(kGap), 0, 480), 0);
}

TEST(MonitorGeometry, APlaceOnAMonitorThatIsGoneComesOntoTheNearestOne) {
    const std::vector<PatrolMonitor> both = Twips(kSideBySide);
    const std::vector<PatrolMonitor> firstOnly = Twips({kSideBySide[0]});
    const Area onSecond{15000, 3000, 15480, 3480};
    EXPECT_EQ(NearestMonitor(both, onSecond), 1);
    ASSERT_EQ(NearestMonitor(firstOnly, onSecond), 0);
    const Area back = KeepInside(onSecond, firstOnly[0].area);
    EXPECT_EQ(back.left, 12000 - 480);
    EXPECT_EQ(back.top, 3000);
    // Below and left of everything: the nearest corner.
    const Area lost = KeepInside({-30000, 20000, -29520, 20480}, firstOnly[0].area);
    EXPECT_EQ(lost.left, 0);
    EXPECT_EQ(lost.top, 9000 - 480);
    // Straddling two monitors: the one it overlaps most.
    EXPECT_EQ(NearestMonitor(both, {11900, 0, 12380, 480}), 1);
    EXPECT_EQ(NearestMonitor(both, {11700, 0, 12180, 480}), 0);
}

TEST(MonitorGeometry, FullScreenRule) {
    const std::vector<PatrolMonitor> mons = Twips(kSideBySide);
    struct Case {
        const char* what;
        RECT rect;
        bool caption, desktop;
        host::UserState state;
        std::vector<bool> want;
    };
    using S = host::UserState;
    const Case cases[] = {
        {"no caption, covers the first monitor", {0, 0, 800, 600}, false, false, S::Free, {true, false}},
        {"no caption, larger than the monitor", {-10, -10, 810, 610}, false, false, S::Free, {true, false}},
        {"maximised with a caption covering it", {-8, -8, 808, 608}, true, false, S::Free, {false, false}},
        {"no caption, covers the second monitor only", {800, 0, 1440, 480}, false, false, S::Free, {false, true}},
        {"no caption, spans both", {0, 0, 1440, 600}, false, false, S::Free, {true, true}},
        {"no caption, smaller than the monitor", {0, 0, 800, 560}, false, false, S::Free, {false, false}},
        {"the desktop covers everything", {0, 0, 1440, 600}, false, true, S::Free, {false, false}},
        {"the shell says full screen: the window's monitor", {900, 100, 1200, 300}, true, false, S::FullScreenBusy,
         {false, true}},
    };
    for (const Case& c : cases) {
        host::ForegroundWindow f;
        f.window = reinterpret_cast<HWND>(1);
        f.rect = c.rect;
        f.caption = c.caption;
        f.desktop = c.desktop;
        EXPECT_EQ(FullScreenFlags(mons, f, c.state, 15), c.want) << c.what;
    }
    EXPECT_EQ(FullScreenFlags(mons, host::ForegroundWindow{}, host::UserState::Free, 15),
              (std::vector<bool>{false, false}))
        << "no foreground window";
}

TEST(MonitorGeometry, TheMemberIsDrawnAtTheNearestWholeMultiple) {
    struct Case { int dpi, scale; };
    const Case cases[] = {{96, 1}, {120, 1}, {143, 1}, {144, 2}, {168, 2}, {192, 2}, {240, 3}, {288, 3}, {0, 1}};
    for (Case c : cases) EXPECT_EQ(SpriteScale(c.dpi), c.scale) << c.dpi;
}

// What a picture leaves on a canvas of one colour.
std::vector<std::uint32_t> DrawnOver(const ui::Picture& p, std::uint32_t colour) {
    const int w = p->width(), h = p->height();
    std::uint32_t* bits = nullptr;
    ui::Bitmap canvas(TrueColour(w, h, &bits));
    ui::MemoryDC dc(CreateCompatibleDC(nullptr));
    HGDIOBJ old = SelectObject(dc.get(), canvas.get());
    for (int i = 0; i < w * h; ++i) bits[i] = colour;
    p->Draw(dc.get(), 0, 0);
    GdiFlush();
    std::vector<std::uint32_t> out(bits, bits + w * h);
    for (std::uint32_t& px : out) px &= 0xffffff;
    SelectObject(dc.get(), old);
    return out;
}

TEST(MemberScale, PixelArtIsEnlargedPixelForPixel) {
    FillImageStore();
    for (int slot : {2, 3, 10, 14}) {
        const ui::Picture& source = ImageStore[slot];
        ASSERT_TRUE(source);
        ASSERT_EQ(source->width(), 32);
        for (int k = 1; k <= 3; ++k) {
            const ui::Picture big = ui::ScaledNearest(source, k);
            ASSERT_TRUE(big);
            ASSERT_EQ(big->width(), 32 * k);
            ASSERT_EQ(big->height(), 32 * k);
            // Over black and over white, so the mask is compared as well as the colours.
            for (std::uint32_t under : {0x000000u, 0xffffffu}) {
                const std::vector<std::uint32_t> want = ui::ScaleNearest(DrawnOver(source, under), 32, 32, k);
                EXPECT_EQ(DrawnOver(big, under), want) << "slot " << slot << " at " << k << "x over " << under;
            }
        }
    }
}

// The program on the virtual display with the monitors the test host reports.
class Monitors : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
        DropQuitMessages();
        RandomMessage = kFalse;
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        CharaNo = 4;  // the squirrel, 1005 twips a step
        SetImagePair(8);
        WalkStep = 1000;
    }
    void TearDown() override {
        CloseBalloonIfUp();
        c_->Unload();
        DestroyCharacterWindow();
        DropQuitMessages();
    }
    void Layout(const std::vector<M>& monitors) {
        host_.displays.monitors = monitors;
        RefreshPatrolMonitors();
    }
    static void Stay(bool on) { StopCheck = on ? kTrue : kFalse; }
    TestHost host_;
    TovuriC* c_ = nullptr;
};

TEST_F(Monitors, WithEveryMonitorTheMemberCrossesChangesSizeAndSkipsGaps) {
    AllMonitors = kTrue;
    // The second monitor at twice the scale, 100 pixels right of the first.
    Layout({Mon(0, 0, 800, 600, 96, true), Mon(900, 0, 1700, 600, 192)});
    c_->Move(9990, 480, 480, 480);
    WalkTick();
    EXPECT_EQ(c_->Left(), 10995) << "still on the first monitor";
    EXPECT_EQ(IconSize, 480);
    WalkTick();
    // Past the first monitor's edge: skipped to just before the second, at its scale.
    EXPECT_EQ(MemberScale(), 2);
    EXPECT_EQ(IconSize, 960);
    EXPECT_EQ(c_->Width(), 960);
    EXPECT_EQ(ui::ToPixels(c_->Left()) + ui::ToPixels(960), 900) << "just before the second monitor";
    EXPECT_EQ(c_->CRIMG(0).picture()->width(), 64);
    // Walking on to the end of the row, then a new row from the first monitor's edge.
    host_.draws = {0.0};
    for (int i = 0; i < 40; ++i) {
        const double before = c_->Left();
        WalkTick();
        if (c_->Left() < before) break;
        EXPECT_LT(c_->Left(), 25500) << "within the second monitor";
    }
    EXPECT_EQ(c_->Top(), 0);
    EXPECT_EQ(MemberScale(), 1) << "back at the first monitor's size";
    EXPECT_EQ(c_->Left(), -480);
}

TEST_F(Monitors, BalloonAndDialogsOpenInsideTheMembersMonitor) {
    AllMonitors = kTrue;
    Layout({Mon(0, 0, 800, 600, 96, true), Mon(800, 0, 1440, 480)});
    // At the second monitor's right edge, low down: the balloon stays in its work area.
    c_->Move((1440 - 32) * 15, (480 - 40) * 15, 480, 480);
    ShowBalloon(L"ここです");
    const TovuriF& f = BalloonWindow();
    EXPECT_LE(f.Left() + f.Width(), 1440 * 15);
    EXPECT_GE(f.Left(), 800 * 15);
    EXPECT_LE(f.Top() + f.Height(), (480 - 28) * 15);
    CloseBalloonIfUp();

    ui::SetPlacementArea(&MemberPlacementArea);
    ui::Form dialog(ui::FormStyle{WS_POPUP | WS_CAPTION, 0});
    ASSERT_TRUE(dialog.Load());
    dialog.Move(0, 0, 3000, 2000);
    ui::CenterForm(dialog);
    EXPECT_NEAR(dialog.Left(), (800 + 1440) * 15 / 2 - 1500, 15);
    EXPECT_NEAR(dialog.Top(), (480 - 28) * 15 / 2 - 1000, 15);
    // With the option off, the primary screen as always.
    AllMonitors = 0;
    ui::CenterForm(dialog);
    EXPECT_NEAR(dialog.Left(), (ui::ScreenWidth() - 3000) / 2, 15);
    dialog.Unload();
    ui::SetPlacementArea(nullptr);
}

TEST_F(Monitors, OnAMonitorOfTwiceTheScaleTheBalloonAndItsTextAreTwiceAsLarge) {
    AllMonitors = kTrue;
    Layout({Mon(0, 0, 800, 600, 96, true), Mon(800, 0, 1600, 600, 192)});
    c_->Move(3000, 3000, 480, 480);
    ShowBalloon(L"ここですよ");
    const TovuriF& f = BalloonWindow();
    const double w1 = f.Width(), h1 = f.Height(), text1 = f.TOVURIF_MSG.height();
    EXPECT_EQ(h1, TovuriF::kHeight);
    CloseBalloonIfUp();
    c_->Move(15000, 3000);
    FitMemberScale();
    ShowBalloon(L"ここですよ");
    EXPECT_NEAR(f.Height(), 2 * h1, 30);
    EXPECT_NEAR(f.Width(), 2 * w1, 60);
    EXPECT_NEAR(f.TOVURIF_MSG.height(), 2 * text1, 60) << "the text is twice as large";
    EXPECT_GE(f.Left(), 12000);
    CloseBalloonIfUp();
    // Back on the first monitor, the classic size again.
    c_->Move(3000, 3000);
    FitMemberScale();
    ShowBalloon(L"ここですよ");
    EXPECT_EQ(f.Width(), w1);
    EXPECT_EQ(f.Height(), h1);
}

TEST_F(Monitors, ADisplayChangeBringsAnOffScreenMemberBackOntoARow) {
    AllMonitors = kTrue;
    Layout({Mon(0, 0, 800, 600, 96, true), Mon(800, 0, 1440, 1024)});
    // Walking on a row only the taller second monitor has; then that monitor is unplugged.
    c_->Move(15000, 12000, 480, 480);
    host_.displays.monitors = {Mon(0, 0, 800, 600, 96, true)};
    host_.draws = {0.5};
    DisplayChanged();
    EXPECT_EQ(c_->Left(), -480);
    EXPECT_LE(c_->Top(), 9000 - 1200);
    // A member on a row that is still there walks on where it is.
    c_->Move(3000, 480);
    DisplayChanged();
    EXPECT_EQ(c_->Left(), 3000);
    // Standing in place on the monitor that goes: onto the nearest one, whole.
    host_.displays.monitors = {Mon(0, 0, 800, 600, 96, true), Mon(800, 0, 1440, 1024)};
    RefreshPatrolMonitors();
    Stay(true);
    c_->Move(20000, 12000);
    host_.displays.monitors = {Mon(0, 0, 800, 600, 96, true)};
    DisplayChanged();
    EXPECT_EQ(c_->Left(), 12000 - 480);
    EXPECT_EQ(c_->Top(), 9000 - 480);
    Stay(false);
}

TEST_F(Monitors, AFullScreenProgramHidesTheMemberUntilItEndsAndTheAlarmWaitsForIt) {
    Layout({Mon(0, 0, 640, 480, 96, true)});
    host_.SetNow(2026, 12, 16, 9, 59, 30);
    c_->Move(3000, 3000);
    c_->Show();
    c_->Timer1.SetEnabled(true);
    Alarms[1] = {L"10:00", L"時間です", L"C:\\ring.wav", 1, 1, 3};
    host_.playableWaves[L"C:\\ring.wav"] = true;
    RandomMessage = kTrue;
    RandomMsgTime = L"10";

    // A game: no caption, the whole monitor.
    host_.displays.foreground.window = reinterpret_cast<HWND>(1);
    host_.displays.foreground.rect = {0, 0, 640, 480};
    ClockTick();
    EXPECT_EQ(FullScreenQuiet, 1);
    EXPECT_FALSE(IsWindowVisible(c_->hwnd()));
    EXPECT_FALSE(c_->Timer1.enabled());
    WalkTick();
    EXPECT_EQ(c_->Left(), 3000) << "no walking while hidden";
    // The alarm's sound comes at its time; its text and the chatter wait.
    host_.SetNow(2026, 12, 16, 10, 0, 0);
    ClockTick();
    EXPECT_EQ(host_.played, (std::vector<std::wstring>{L"C:\\ring.wav"}));
    EXPECT_EQ(TalkMode, 0);
    host_.SetNow(2026, 12, 16, 10, 5, 0);
    ClockTick();
    EXPECT_EQ(TalkMode, 0) << "no chatter while the game runs";
    // Hidden where it stood: the place stored meanwhile is the place it had.
    RECT r{};
    ASSERT_TRUE(GetWindowRect(c_->hwnd(), &r));
    EXPECT_EQ(r.left, 200);
    EXPECT_EQ(r.top, 200);

    // The game ends: back where it was, and the alarm's balloon shows.
    host_.displays.foreground = {};
    ClockTick();
    EXPECT_EQ(FullScreenQuiet, 0);
    EXPECT_TRUE(IsWindowVisible(c_->hwnd()));
    EXPECT_TRUE(c_->Timer1.enabled());
    EXPECT_EQ(c_->Left(), 3000);
    EXPECT_EQ(c_->Top(), 3000);
    ASSERT_EQ(TalkMode, 1);
    EXPECT_EQ(BalloonWindow().TOVURIF_MSG.caption(), L"時間です");
    EXPECT_EQ(host_.played.size(), 1u);

    // A maximised window with a caption is no full-screen program.
    CloseBalloonIfUp();
    host_.displays.foreground.window = reinterpret_cast<HWND>(1);
    host_.displays.foreground.rect = {-8, -8, 648, 488};
    host_.displays.foreground.caption = true;
    FullScreenWatch();
    EXPECT_EQ(FullScreenQuiet, 0);
}

TEST_F(Monitors, WithEveryMonitorItLeavesTheFullScreenMonitorAndWalksOnTheOther) {
    AllMonitors = kTrue;
    // The second monitor at twice the scale: the member comes in there at its size.
    Layout({Mon(0, 0, 800, 600, 96, true), Mon(800, 0, 1440, 480, 192)});
    c_->Move(3000, 480);
    c_->Show();
    host_.displays.foreground.window = reinterpret_cast<HWND>(1);
    host_.displays.foreground.rect = {0, 0, 800, 600};
    host_.draws = {0.0};
    FullScreenWatch();
    EXPECT_EQ(FullScreenQuiet, 0);
    EXPECT_EQ(MemberScale(), 2);
    EXPECT_EQ(c_->Left(), 12000 - 960) << "just before the start of a row on the second monitor";
    // Walking to the row's end there, the next row starts on the second monitor again.
    for (int i = 0; i < 20; ++i) WalkTick();
    EXPECT_GE(c_->Left(), 12000 - 960);
    // Both monitors taken: out of sight.
    host_.displays.foreground.rect = {0, 0, 1440, 600};
    FullScreenWatch();
    EXPECT_EQ(FullScreenQuiet, 1);
    host_.displays.foreground = {};
    FullScreenWatch();
    EXPECT_EQ(FullScreenQuiet, 0);
}

}  // namespace
}  // namespace kesomaru
