#include "character/character_window.h"
#include "character/patrol_state.h"
#include "core/numbers.h"
#include "core/state.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon.h"
#include "talk/balloon_shape.h"
#include "talk/balloon_window.h"
#include "talk/keep_on_top.h"
#include "talk/talk_state.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/screen.h"
#include "ui/surface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kesomaru {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGround = RGB(0, 128, 128);  // a background no drawing uses
constexpr COLORREF kRed = RGB(255, 0, 0);

// Lets the windows paint and the X server catch up.
void Settle() {
    for (int i = 0; i < 10; ++i) {
        ui::DoEvents();
        Sleep(10);
    }
}

COLORREF PixelOf(const ui::Picture& p, int x, int y) { return GetPixel(p->BitmapDC(), x, y); }

COLORREF ScreenPixel(int x, int y) {
    ui::WindowDC screen(nullptr);
    return GetPixel(screen.get(), x, y);
}

// A plain coloured window standing in for whatever lies on the desktop.
struct Patch : ui::Form {
    explicit Patch(COLORREF c) : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, c, false}) {}
};

int ThreadWindows() {
    int n = 0;
    EnumThreadWindows(
        GetCurrentThreadId(), [](HWND, LPARAM lp) { return ++*reinterpret_cast<int*>(lp), TRUE; },
        reinterpret_cast<LPARAM>(&n));
    return n;
}

// --- the outline ------------------------------------------------------------

TEST(DrawingSurface, FollowsThePictureBoxRules) {
    ui::Surface s(40, 30);
    s.SetBackColor(kGround);
    s.SetFillColor(kWhite);
    s.Clear();
    s.SetScaleMode(ui::ScaleMode::Pixels);
    s.Circle(10, 10, 5, kBlack);  // covers 5..15
    s.Line(20, 2, 30, 2, kBlack);  // stops short of 30
    s.Box(32, 20, 25, 25, kRed);   // both corners in, given in any order
    struct Case { int x, y; COLORREF c; const char* what; };
    const Case cases[] = {
        {5, 10, kBlack, "circle's left"},     {15, 10, kBlack, "circle's right"},
        {10, 5, kBlack, "circle's top"},      {10, 15, kBlack, "circle's bottom"},
        {4, 10, kGround, "left of circle"},   {16, 10, kGround, "right of circle"},
        {10, 10, kWhite, "fill"},             {20, 2, kBlack, "line's start"},
        {29, 2, kBlack, "line's last pixel"}, {30, 2, kGround, "line's end point"},
        {25, 20, kRed, "box corner"},         {32, 25, kRed, "other box corner"},
        {33, 25, kGround, "beside the box"},  {32, 26, kGround, "below the box"},
    };
    for (const Case& c : cases) EXPECT_EQ(GetPixel(s.dc(), c.x, c.y), c.c) << c.what;

    // In twips every coordinate is divided by 15 first.
    ASSERT_EQ(TwipsPerPixel, 15);
    s.SetScaleMode(ui::ScaleMode::Twips);
    EXPECT_EQ(s.ScaleWidth(), 600);
    s.Line(0, 435, 150, 435, kRed);  // row 29, columns 0..9
    EXPECT_EQ(GetPixel(s.dc(), 9, 29), kRed);
    EXPECT_EQ(GetPixel(s.dc(), 10, 29), kGround);
    s.Box(0, 420, 150, 420, kRed);  // row 28, columns 0..10
    EXPECT_EQ(GetPixel(s.dc(), 10, 28), kRed);
    EXPECT_EQ(GetPixel(s.dc(), 11, 28), kGround);

    // Widening keeps what is drawn; the new strip takes the back colour.
    s.Widen(15);
    EXPECT_EQ(s.width(), 55);
    EXPECT_EQ(s.height(), 30);
    EXPECT_EQ(GetPixel(s.dc(), 5, 10), kBlack);
    EXPECT_EQ(GetPixel(s.dc(), 25, 20), kRed);
    EXPECT_EQ(GetPixel(s.dc(), 54, 29), kGround);
}

// A 570-twip balloon is 38 pixels high: p = 4, tail 8, radius 15, centre row 22,
// the body on rows 7 to 37.
TEST(BalloonShape, WindowShapeHasItsBodyOnRows7To37AndTheTailUp) {
    ASSERT_EQ(TwipsPerPixel, 15);
    ui::Surface s(96, 38);  // 1440 x 570 twips
    s.SetBackColor(kWhite);
    s.SetFillColor(kWhite);
    s.Clear(kGround);  // what the screen showed
    DrawBalloonShape(s, 1);
    EXPECT_EQ(s.width(), 96);
    EXPECT_EQ(s.scaleMode(), ui::ScaleMode::Pixels);
    const int r = 15, cy = 22, right = 96 - r - 1, mid = 48;
    auto at = [&](int x, int y) { return GetPixel(s.dc(), x, y); };
    for (int x = r; x <= right; ++x) {
        if (x < mid - 8 || x > mid + 8) {
            EXPECT_EQ(at(x, 7), kBlack) << "top edge at " << x;
        }
        EXPECT_EQ(at(x, 37), kBlack) << "bottom edge at " << x;
        for (int y = 8; y <= 36; ++y) {
            if (at(x, y) != kWhite) ADD_FAILURE() << "inside at " << x << "," << y;
        }
    }
    // The round ends: outlined at the far left and right of the centre row, white inside.
    EXPECT_EQ(at(0, cy), kBlack);
    EXPECT_EQ(at(95, cy), kBlack);
    EXPECT_EQ(at(2, cy), kWhite);
    EXPECT_EQ(at(93, cy), kWhite);
    // The corners outside the outline keep the screen's picture.
    for (auto [x, y] : {std::pair{0, 0}, {0, 37}, {95, 0}, {95, 37}, {2, 9}, {93, 35}, {20, 3}, {76, 3}})
        EXPECT_EQ(at(x, y), kGround) << x << "," << y;
    // The tail: apex on row 0 in the middle column, its sides down to the top edge,
    // white inside and open into the body.
    EXPECT_EQ(at(mid, 0), kBlack);
    EXPECT_EQ(at(mid - 4, 4), kBlack);
    EXPECT_EQ(at(mid + 4, 4), kBlack);
    EXPECT_EQ(at(mid, 3), kWhite);
    EXPECT_EQ(at(mid, 7), kWhite);
    EXPECT_EQ(at(mid - 6, 2), kGround);
    EXPECT_EQ(at(mid + 6, 2), kGround);
}

TEST(BalloonShape, PreviewShapeIsWiderWithTheTailOnTheLeft) {
    ui::Surface s(100, 38);
    s.SetBackColor(kGround);
    s.SetFillColor(kWhite);
    s.Clear(kRed);  // whatever was drawn before goes
    DrawBalloonShape(s, 2);
    ASSERT_EQ(s.width(), 115);
    const int a = 15, cy = 22;
    auto at = [&](int x, int y) { return GetPixel(s.dc(), x, y); };
    EXPECT_EQ(at(a, cy), kWhite) << "the tail opens through the circle's outline";
    EXPECT_EQ(at(a, 10), kGround);
    EXPECT_EQ(at(a + 15, 7), kBlack) << "top edge";
    EXPECT_EQ(at(a + 15, 37), kBlack) << "bottom edge";
    EXPECT_EQ(at(114, cy), kBlack) << "right end on the new last column";
    EXPECT_EQ(at(1, cy), kBlack) << "tail tip";
    EXPECT_EQ(at(0, cy), kGround);
    EXPECT_EQ(at(8, cy), kWhite);
    EXPECT_EQ(at(8, cy - 5), kGround);
    EXPECT_EQ(at(8, cy + 5), kGround);
    EXPECT_EQ(at(5, 2), kGround) << "cleared first";
    EXPECT_EQ(at(113, 1), kGround) << "cleared first";
}

// --- the balloon window -------------------------------------------------------

class Balloon : public ::testing::Test {
protected:
    void SetUp() override {
        host.SetNow(2026, 5, 1, 12, 0, 0);
        ResetState();
        CharacterWindow().Move(7005, 3000, 480, 480);
        LoadBalloon();
    }
    void TearDown() override { CloseBalloonIfUp(); }

    TovuriF& f = BalloonWindow();
    TestHost host;
};

TEST_F(Balloon, LoadsHiddenOffTheScreen) {
    struct Case { int type, setting; double width, left; };
    // Width-follows-text: placed by the setting's width, then sized for no text.
    const Case cases[] = {{2, 2200, 2205, -2205}, {0, 2200, 1440, -2205}, {0, 3000, 1440, -3000}};
    for (const Case& c : cases) {
        UnloadBalloon();
        FukidashiType = static_cast<std::int16_t>(c.type);
        FukidashiWidht = c.setting;
        TalkMode = 1;
        LoadBalloon();
        EXPECT_EQ(TalkMode, 0);
        EXPECT_FALSE(f.visible());
        EXPECT_EQ(f.Height(), 570);
        EXPECT_EQ(f.Width(), c.width) << c.type << " " << c.setting;  // 2200 twips is 147 pixels
        EXPECT_EQ(f.Left(), c.left) << c.type << " " << c.setting;
        EXPECT_EQ(f.Top(), -570);
    }
    EXPECT_EQ(f.Caption(), L"ふきだし");
    const LONG_PTR style = GetWindowLongPtrW(f.hwnd(), GWL_STYLE);
    EXPECT_TRUE(style & WS_POPUP);
    EXPECT_FALSE(style & (WS_CAPTION | WS_THICKFRAME));
    EXPECT_TRUE(GetWindowLongPtrW(f.hwnd(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW) << "never in the task bar";
}

TEST_F(Balloon, OpensUnderTheCharacterAndTheNextCallClosesDroppingItsText) {
    ShowBalloon(L"こんにちは");
    EXPECT_TRUE(BalloonUp());
    EXPECT_EQ(TalkMode, 1);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"こんにちは");
    EXPECT_EQ(f.Top(), 3480);  // the character's top + its inner height
    EXPECT_EQ(ActiveAtShow, f.hwnd()) << "showing activates it";
    EXPECT_EQ(TickStamp, 12 * 3600);

    ShowBalloon(L"さようなら");
    EXPECT_FALSE(BalloonUp());
    EXPECT_EQ(TalkMode, 0);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(f.Left(), -f.Width());
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"こんにちは") << "the closing call's text is not shown";

    // Without a text the member says its greeting.
    ShowBalloon();
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"どうするﾆｬﾝ!");
    CloseBalloonIfUp();
    EXPECT_EQ(TalkMode, 0);
    CloseBalloonIfUp();
    EXPECT_FALSE(f.visible()) << "the close-if-up step never opens it";
}

TEST_F(Balloon, CallerClearingTalkModeReplacesTheTextInPlace) {
    ShowBalloon(L"一つ目");
    const double left = f.Left(), top = f.Top();
    TalkMode = 0;
    ShowBalloon(L"二つ目");
    EXPECT_EQ(TalkMode, 1);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"二つ目");
    EXPECT_EQ(f.Left(), left);
    EXPECT_EQ(f.Top(), top);
}

TEST_F(Balloon, StaysUnderTheCharacterAndInsideTheScreenSideways) {
    ASSERT_EQ(ui::ScreenWidth(), 15360);  // 1024 pixels
    FukidashiType = 1;  // 1440 wide, whatever the text
    struct Case { double charLeft, charTop, left, top; const char* what; };
    const Case cases[] = {
        {7005, 3000, 6525, 3480, "centred under the character"},
        {0, 0, 0, 480, "at the left edge"},
        {-480, 960, 0, 1440, "coming in from the left"},
        {14880, 1500, 13920, 1980, "at the right edge"},
        {15360, 1500, 13920, 1980, "past the right edge"},
        {7005, 10800, 6525, 11280, "low: no correction, it runs below the screen"},
    };
    for (const Case& c : cases) {
        CharacterWindow().Move(c.charLeft, c.charTop, 480, 480);
        ShowBalloon(L"テスト");
        EXPECT_EQ(f.Left(), c.left) << c.what;
        EXPECT_EQ(f.Top(), c.top) << c.what;
        EXPECT_EQ(f.Width(), 1440) << c.what;
        ShowBalloon();
    }
}

TEST_F(Balloon, FixedWidthsPutTheTextAtTheLeftMargin) {
    struct Case { int type, setting; double width; };
    const Case cases[] = {{1, 1440, 1440}, {2, 2200, 2205}, {3, 3000, 3000}};
    for (const Case& c : cases) {
        FukidashiType = static_cast<std::int16_t>(c.type);
        FukidashiWidht = c.setting;
        for (const std::wstring& text : {std::wstring(L"ABC"), std::wstring(60, L'あ')}) {
            ShowBalloon(text);
            EXPECT_EQ(f.Width(), c.width) << c.type;
            EXPECT_EQ(f.Height(), 570);
            EXPECT_EQ(f.TOVURIF_MSG.left(), 100) << c.type;
            EXPECT_EQ(f.TOVURIF_MSG.caption(), text);
            EXPECT_EQ(f.Image5.width(), c.width) << "the picture covers the window";
            ShowBalloon();
        }
    }
}

TEST_F(Balloon, WidthFollowsTheTextBetween1440And3000) {
    // The text's own width, measured in the balloon's font.
    auto measured = [&](const std::wstring& text) {
        f.TOVURIF_MSG.SetCaption(text);
        return f.TOVURIF_MSG.width();
    };
    const std::wstring medium(12, L'あ'), wide(80, L'あ');
    const double mediumWidth = measured(medium);
    ASSERT_GT(mediumWidth + 200, 1440);
    ASSERT_LT(mediumWidth + 200, 3000);
    ASSERT_GT(measured(wide), 3000);

    // The window's width is whole pixels.
    const double mediumBalloon = ui::ToTwips(ui::ToPixels(mediumWidth + 200));
    ShowBalloon(medium);
    EXPECT_EQ(f.Width(), mediumBalloon);
    EXPECT_EQ(f.TOVURIF_MSG.left(), 100) << "centred: 100 twips each side";
    ShowBalloon();

    ShowBalloon(L"あ");
    EXPECT_EQ(f.Width(), 1440);
    EXPECT_NEAR(f.TOVURIF_MSG.left() + f.TOVURIF_MSG.width() / 2, 720, 1) << "centred";
    ShowBalloon();

    ShowBalloon(wide);
    EXPECT_EQ(f.Width(), 3000);
    EXPECT_EQ(f.TOVURIF_MSG.left(), 100) << "starts at the margin and runs past the edge";
    ShowBalloon();

    // Spaces round the text don't widen the balloon; the caption keeps them.
    ShowBalloon(L"   " + medium + L"   ");
    EXPECT_EQ(f.Width(), mediumBalloon);
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"   " + medium + L"   ");
    ShowBalloon();

    // No text at all: the smallest balloon, empty.
    Members[1].Message = L"";
    ShowBalloon();
    EXPECT_EQ(f.Width(), 1440);
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"");
    ShowBalloon();
    ShowBalloon(L"     ");
    EXPECT_EQ(f.Width(), 1440);
    ShowBalloon();

    // An empty text is a text: not the greeting, however long the greeting is.
    Members[1].Message = wide;
    ShowBalloon(L"");
    EXPECT_EQ(f.Width(), 1440);
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"");
    ShowBalloon();
    ShowBalloon();
    EXPECT_EQ(f.TOVURIF_MSG.caption(), wide);
    ShowBalloon();
}

TEST_F(Balloon, TextSitsOnTheBodyBelowTheTail) {
    for (int type : {0, 1}) {
        FukidashiType = static_cast<std::int16_t>(type);
        ShowBalloon(L"どうするﾆｬﾝ!");
        const ui::Label& msg = f.TOVURIF_MSG;
        EXPECT_GE(msg.top(), 8 * 15) << "below the tail, rows 0 to 7";
        EXPECT_LE(msg.top() + msg.height(), 37 * 15) << "above the bottom edge";
        EXPECT_LT(msg.height(), 2 * 195) << "one line";
        ShowBalloon();
    }
}

TEST_F(Balloon, PlaysOnlyWaveFilesAndBeepsWhenOneFails) {
    struct Case { const wchar_t* file; bool playable; bool played; bool beep; };
    const Case cases[] = {
        {L"C:\\snd\\neko.wav", true, true, false},
        {L"C:\\snd\\NEKO.WAV", true, true, false},
        {L"C:\\snd\\neko.Wav", true, true, false},
        {L"C:\\サウンド\\ねこ.wav", true, true, false},
        {L"C:\\snd\\missing.wav", false, false, true},
        {L"wav", false, false, true},
        {L"C:\\snd\\x.mp3", true, false, false},
        {L"C:\\snd\\wav.txt", true, false, false},
        {L"", false, false, false},
    };
    TestHost& h = host;
    for (const Case& c : cases) {
        h.playableWaves = {{c.file, c.playable}};
        h.played.clear();
        h.beeps = 0;
        Members[1].Soundfile = c.file;
        ShowBalloon(L"音");
        EXPECT_EQ(h.played.size(), c.played ? 1u : 0u) << c.file;
        if (c.played && !h.played.empty()) {
            EXPECT_EQ(h.played[0], c.file);
        }
        EXPECT_EQ(h.beeps, c.beep ? 1 : 0) << c.file;
        ShowBalloon();
        EXPECT_EQ(h.played.size(), c.played ? 1u : 0u) << "closing is silent: " << c.file;
        EXPECT_EQ(h.beeps, c.beep ? 1 : 0) << c.file;
    }
}

TEST_F(Balloon, ClosesByItselfOnlyAfterAutoRerunTime) {
    ShowBalloon(L"またね");
    AutoRerunTime = 10;
    host.Advance(10);
    TalkingTick();
    EXPECT_EQ(TalkMode, 1) << "exactly 10 s is not yet more than 10";
    host.Advance(0.6);
    TalkingTick();
    EXPECT_EQ(TalkMode, 0);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(TickStamp, 12 * 3600 + 11);

    AutoRerunTime = 0;
    ShowBalloon(L"ずっと");
    for (int hour = 0; hour < 30; ++hour) {
        host.Advance(3600);
        TalkingTick();
    }
    EXPECT_EQ(TalkMode, 1) << "0 means never";
    EXPECT_TRUE(f.visible());
}

TEST_F(Balloon, ABalloonShownJustBeforeMidnightStillCloses) {
    host.SetNow(2026, 5, 1, 23, 59, 55);
    AutoRerunTime = 10;
    ShowBalloon(L"おやすみ");
    host.Advance(6);  // 00:00:01
    TalkingTick();
    EXPECT_EQ(TalkMode, 1);
    host.Advance(5);
    TalkingTick();
    EXPECT_EQ(TalkMode, 0);
}

TEST_F(Balloon, TalkingTicksFlipTheFramesUntilTheClosingTick) {
    ShowBalloon(L"ぱたぱた");
    std::vector<int> phases;
    for (int i = 0; i < 4; ++i) {
        TalkingTick();
        phases.push_back(FramePhase[0]);
    }
    EXPECT_EQ(phases, (std::vector<int>{1, 0, 1, 0}));
    EXPECT_EQ(CharacterWindow().CRIMG(0).top(), 0);
    EXPECT_EQ(CharacterWindow().CRIMG(1).top(), 1000);
    host.Advance(11);
    TalkingTick();
    EXPECT_EQ(TalkMode, 0);
    EXPECT_EQ(FramePhase[0], 0) << "the closing tick ends there";
}

TEST_F(Balloon, EnterAndEscapePressBdWhichOnlyCloses) {
    for (WPARAM key : {VK_RETURN, VK_ESCAPE}) {
        ShowBalloon(L"キー");
        SendMessageW(f.hwnd(), WM_KEYDOWN, key, 0);
        EXPECT_EQ(TalkMode, 0) << key;
        EXPECT_FALSE(f.visible()) << key;
        SendMessageW(f.Bd, BM_CLICK, 0, 0);
        EXPECT_EQ(TalkMode, 0) << "a closed balloon stays closed";
        EXPECT_FALSE(f.visible());
    }
}

TEST_F(Balloon, KeepsTheTopmostPlaceItWasGiven) {
    for (HWND place : {HWND_TOPMOST, HWND_NOTOPMOST}) {
        SetWindowPos(f.hwnd(), place, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        for (int i = 0; i < 2; ++i) {
            ShowBalloon(L"上");
            EXPECT_EQ((GetWindowLongPtrW(f.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, place == HWND_TOPMOST);
            ShowBalloon();
        }
    }
}

// A window of another program that comes to the front goes under the member and the balloon
// while they are on top; while they are not (the preparation dialog takes the place away
// while it is open), neither is moved in the order and the window stays over the balloon.
// (Wine keeps a layered window such as the member's over a window shown on it by itself,
// with no move of ours: the member is not held against that.)
TEST_F(Balloon, AWindowComingToTheFrontGoesUnderThemOnlyWhileTheyAreOnTop) {
    TovuriC& c = CharacterWindow();
    c.Load();
    ShowWindow(c.hwnd(), SW_SHOWNOACTIVATE);
    ShowBalloon(L"上");
    for (bool onTop : {true, false}) {
        for (HWND w : {c.hwnd(), f.hwnd()})
            SetWindowPos(w, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        TopWindowCheck = 1;
        ui::Form other(ui::FormStyle{WS_POPUP, 0, RGB(0, 0, 255), true});
        other.Load();
        other.Move(c.Left(), c.Top(), 4000, 4000);
        other.Show();
        SetForegroundWindow(other.hwnd());
        static HWND watched[2];
        static int orderMoves;
        watched[0] = c.hwnd();
        watched[1] = f.hwnd();
        orderMoves = 0;
        HHOOK hook = SetWindowsHookExW(
            WH_CALLWNDPROC,
            [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
                const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
                if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGING &&
                    (m->hwnd == watched[0] || m->hwnd == watched[1]) &&
                    !(reinterpret_cast<const WINDOWPOS*>(m->lParam)->flags & SWP_NOZORDER))
                    ++orderMoves;
                return CallNextHookEx(nullptr, code, wp, lp);
            },
            nullptr, GetCurrentThreadId());
        KeepOnTopWatch();
        UnhookWindowsHookEx(hook);
        EXPECT_EQ(orderMoves > 0, onTop) << (onTop ? "on top" : "not on top");
        // Above: the first of the two in the window order, looking down from the top.
        auto above = [](HWND a, HWND b) {
            for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT)) {
                if (w == a) return true;
                if (w == b) return false;
            }
            return false;
        };
        if (onTop) {
            EXPECT_TRUE(above(c.hwnd(), other.hwnd()));
        }
        EXPECT_EQ(above(f.hwnd(), other.hwnd()), onTop) << (onTop ? "on top" : "not on top");
        for (HWND w : {c.hwnd(), f.hwnd()})
            EXPECT_EQ((GetWindowLongPtrW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0, onTop) << "the place is kept";
        other.Unload();
    }
    ShowWindow(c.hwnd(), SW_HIDE);
}

// The window shows the outline, and the screen under its place shows around it.
TEST_F(Balloon, ShowsTheOutlineWithTheScreenAroundIt) {
    FukidashiType = 1;
    const int left = 6525 / 15, top = 3480 / 15;  // where it will open
    Patch under(kRed);
    under.Move(6000, 3300, 2400, 900);
    under.Show();
    Settle();
    ASSERT_EQ(ScreenPixel(left, top), kRed);

    ShowBalloon(L"どうするﾆｬﾝ!");
    Settle();
    const ui::Picture& pic = f.Image5.picture();
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->width(), 96);
    EXPECT_EQ(pic->height(), 38);
    EXPECT_EQ(PixelOf(pic, 48, 0), kBlack) << "tail apex";
    EXPECT_EQ(PixelOf(pic, 20, 37), kBlack) << "bottom edge";
    EXPECT_EQ(PixelOf(pic, 20, 30), kWhite) << "body";
    // And the window really shows it on the screen, with the text on the body.
    EXPECT_EQ(ScreenPixel(left, top), kRed) << "corner shows the screen";
    EXPECT_EQ(ScreenPixel(left + 95, top + 37), kRed);
    EXPECT_EQ(ScreenPixel(left + 48, top), kBlack);
    EXPECT_EQ(ScreenPixel(left + 20, top + 30), kWhite);
    int dark = 0;
    for (int y = 10; y < 36; ++y)
        for (int x = 8; x < 88; ++x) dark += ScreenPixel(left + x, top + y) == kBlack;
    EXPECT_GT(dark, 20) << "the text is drawn on the body";
}

// The window's shape is the outline as drawn, pixel for pixel: body and tail, in every
// size mode, for short and long texts, at more than one screen scale.
TEST_F(Balloon, TheWindowTakesTheShapeOfItsDrawnOutline) {
    constexpr COLORREF kKey = RGB(1, 2, 3);  // never drawn by the outline
    for (int tpp : {15, 10}) {
        ui::SetTwipsPerPixelForTest(tpp);
        for (int type = 0; type <= 3; ++type) {
            FukidashiType = static_cast<std::int16_t>(type);
            FukidashiWidht = type == 1 ? 1440 : type == 2 ? 2200 : 3000;
            for (const std::wstring& text : {std::wstring(), std::wstring(L"どうするﾆｬﾝ!"), std::wstring(20, L'あ'),
                                             std::wstring(60, L'あ')}) {
                ShowBalloon(text);
                RECT r{};
                GetWindowRect(f.hwnd(), &r);
                const int w = r.right - r.left, h = r.bottom - r.top;
                ui::Surface drawn(w, h);
                drawn.Clear(kKey);
                DrawBalloonShape(drawn, 1);
                HRGN shape = CreateRectRgn(0, 0, 0, 0);
                ASSERT_EQ(GetWindowRgn(f.hwnd(), shape), COMPLEXREGION) << type;
                int bad = 0;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x)
                        bad += (PtInRegion(shape, x, y) != FALSE) != (GetPixel(drawn.dc(), x, y) != kKey);
                EXPECT_EQ(bad, 0) << "type " << type << " width " << w << " at " << tpp;
                // The corners are see-through; the tail's tip and the body's middle are not.
                EXPECT_FALSE(PtInRegion(shape, 0, 0));
                EXPECT_FALSE(PtInRegion(shape, w - 1, h - 1));
                EXPECT_TRUE(PtInRegion(shape, static_cast<int>(RoundHalfEven(w / 2.0)), 0));
                EXPECT_TRUE(PtInRegion(shape, w / 2, h - 1));
                EXPECT_TRUE(PtInRegion(shape, 0, h * 6 / 10));
                DeleteObject(shape);
                ShowBalloon();
            }
        }
    }
    ui::SetTwipsPerPixelForTest(15);
}

// Presses work on the whole body and the tail; around the outline they reach the window behind.
TEST_F(Balloon, PointerHitsFollowTheOutline) {
    FukidashiType = 1;
    Patch behind(kRed);
    behind.Move(5000, 3000, 5000, 2000);
    behind.Show();
    ShowBalloon(L"どうするﾆｬﾝ!");
    SetWindowPos(f.hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Settle();
    RECT r{};
    GetWindowRect(f.hwnd(), &r);
    const int mid = (r.left + r.right) / 2;
    struct Case { int x, y; bool balloon; const char* what; };
    const Case cases[] = {
        {r.left, r.top, false, "top left corner"},
        {r.right - 1, r.bottom - 1, false, "bottom right corner"},
        {r.left + 2, r.top + 2, false, "beside the tail"},
        {mid, r.top + 1, true, "the tail"},
        {mid, r.top + 25, true, "the body"},
        {r.left + 1, r.top + 22, true, "the body's round left end"},
        {r.right - 15, r.bottom - 1, true, "the bottom edge"},
    };
    for (const Case& k : cases)
        EXPECT_EQ(WindowFromPoint(POINT{k.x, k.y}), k.balloon ? f.hwnd() : behind.hwnd()) << k.what;
    ShowBalloon();
}

TEST_F(Balloon, ShowingClosingAndTalkingLeakNoHandles) {
    AutoRerunTime = 0;
    // Every lazily made object exists before counting: the surfaces keep up to two
    // images each for reuse, and a showing while one is held makes the second.
    for (int i = 0; i < 3; ++i) {
        ShowBalloon(L"準備");
        TovuriF& f = BalloonWindow();
        const ui::Picture held = f.Image5.picture();
        ShowBalloon();
        ShowBalloon(L"準備");
        ShowBalloon();
    }
    const int gdi = ui::LiveHandles(ui::HandleKind::Gdi);
    const int dcs = ui::LiveHandles(ui::HandleKind::MemoryDC);
    const int icons = ui::LiveHandles(ui::HandleKind::Icon);
    const int windows = ThreadWindows();

    for (int i = 0; i < 1000; ++i) {
        ShowBalloon(i % 2 ? L"どうするﾆｬﾝ!" : std::wstring(i % 70, L'あ'));
        ShowBalloon();
    }
    ShowBalloon(L"おしゃべり");
    for (int i = 0; i < 10000; ++i) TalkingTick();
    // Another window keeps the focus meanwhile.
    Patch other(kRed);
    other.Move(0, 0, 300, 300);
    other.Show();
    for (int i = 0; i < 50; ++i) {
        SetActiveWindow(other.hwnd());
        TalkingTick();
    }
    other.Unload();
    ShowBalloon();
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::MemoryDC), dcs);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Icon), icons);
    EXPECT_EQ(ThreadWindows(), windows);
}

}  // namespace
}  // namespace kesomaru
