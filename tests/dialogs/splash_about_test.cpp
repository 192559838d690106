/*
 * Tests two windows on the real screen: a timed opening card and a modal about box. The card's
 * fixture supplies the pictures itself and records each under its icon number, so a test can
 * compare what a control shows with what was handed out. Animation and closing are mostly driven
 * by firing the card's timer by hand, while colours are read back from the screen. Showing the
 * about box blocks, so its checks run from a timer callback inside the box's loop and reach the
 * running test through g_run.
 */
#include "core/state.h"
#include "dialogs/about_box.h"
#include "dialogs/splash_window.h"
#include "ui/control_table.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/screen.h"

#include "support/laid_out.h"
#include "support/window_shot.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <windows.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace kesomaru {
namespace {

// The generated icons beside the build (build/icons/NN_name.ico), found by number:
// test programs carry no icon resources.
ui::Picture IconFromBuild(int id) {
    wchar_t exe[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir(exe, n);
    dir.resize(dir.find_last_of(L"\\/") + 1);
    const std::wstring icons = dir + L"..\\icons\\";
    wchar_t pattern[16];
    // Two digits and the underscore keep the numbers apart: id 1 gives 01_*.ico, which cannot
    // match 10_ or 17_.
    swprintf(pattern, 16, L"%02d_*.ico", id);
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((icons + pattern).c_str(), &found);
    // No matching file gives an empty picture, not a failure here; callers have to check for it.
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    FindClose(h);
    // The search returns a bare file name, so the folder has to be put in front again.
    return ui::LoadIconFile(icons + found.cFileName);
}

// Takes screen coordinates, so callers add the window's left and top to a place within the card.
COLORREF ScreenPixel(int x, int y) {
    ui::WindowDC screen(nullptr);
    return GetPixel(screen.get(), x, y);
}

// Waits (handling window events) until the screen shows colour at x, y; the colour seen last.
COLORREF WaitForPixel(int x, int y, COLORREF colour) {
    COLORREF seen = CLR_INVALID;
    // At most 100 reads 20 ms apart, about two seconds. On a timeout the last colour read is
    // returned, so a failed comparison prints what was really there.
    for (int i = 0; i < 100 && (seen = ScreenPixel(x, y)) != colour; ++i) {
        ui::DoEvents();
        Sleep(20);
    }
    return seen;
}

// --- the opening card --------------------------------------------------------

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before ShowSplash, so that pictures asked for while the card is being built are
        // recorded too.
        SetSplashPictureSource([this](int id) { return given[id] = IconFromBuild(id); });
        ShowSplash();
        card = SplashWindow();
        ASSERT_NE(card, nullptr);
    }
    void TearDown() override {
        // Also runs after tests in which the card has already closed itself, so it must accept
        // that there is no card.
        CloseSplash();
        // The source captures this fixture, which is destroyed after the test; left in place it
        // would write into a dead map.
        SetSplashPictureSource(nullptr);
    }
    // Looking up a number that was never asked for adds an empty picture. Two empty pictures
    // compare equal, so a comparison proves something only once the entry is known to be filled.
    std::map<int, ui::Picture> given;
    TovuriX* card = nullptr;
};

TEST_F(Splash, ShowsCentredAThirdOfTheWayDown) {
    RECT r;
    GetWindowRect(card->hwnd(), &r);
    EXPECT_TRUE(IsWindowVisible(card->hwnd()));
    EXPECT_EQ(r.right - r.left, ui::ToPixels(4980));
    EXPECT_EQ(r.bottom - r.top, ui::ToPixels(3270));
    EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
    EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 3.0, 1.0);
    EXPECT_EQ(card->Caption(), L"Kesomaru Version 1.2");

    // A picture of the card, when one is asked for, to look at by eye: the badge held at
    // its first frame, so that two pictures can be compared.
    if (const char* shot = std::getenv("KESOMARU_SPLASH_SHOT"); shot && *shot) {
        // Stopped first, so the badge cannot move on while the picture is taken. Frame f then
        // needs 5 - f ticks to come round to 0, at most four.
        card->Timer1.SetEnabled(false);
        while (card->frameIndex() != 0) card->Timer1.Fire();
        const COLORREF teal = RGB(0, 192, 192);
        // Used only as a wait for the card to be painted; the colour returned is not checked.
        WaitForPixel(r.left + ui::ToPixels(150), r.top + ui::ToPixels(90), teal);
        for (int i = 0; i < 10; ++i) {
            ui::DoEvents();
            Sleep(20);
        }
        SaveWindowShot(card->hwnd(), shot);
    }
}

// Every control of the card: place, size, caption and font. The frame is the card less
// its margins; the pictures stand centred on the white strip.
TEST_F(Splash, IsLaidOutAsDesigned) {
    // Top of the strip plus half its height less half an image: 1140 + 307.5 - 240 = 1207.5 twips.
    const double top = 1140 + 615 / 2.0 - 480 / 2.0;
    const Placed placed[] = {
        {L"Frame1", -1, 120, 60, 4980 - 220, 3270 - 190, L"", 0, -1},
        {L"Label2", 0, 900, 420, 3435, 555, L"Kesomaru", 24, -1},
        {L"Label2", 1, 2880, 880, 1575, 255, L"for Windows 95", 8.25, -1},
        {L"Label1", -1, 915, 435, 3195, 510, L"Kesomaru", 24, -1},
        {L"Label3", -1, 735, 1185, 3405, 615, L"", 0, -1},
        {L"Label4", -1, 720, 1140, 3375, 615, L"", 0, -1},
        {L"CImage", 0, 840, top, 480, 480, nullptr, 0, -1},
        {L"CImage", 1, 1395, top, 480, 480, nullptr, 0, -1},
        {L"CImage", 2, 1930, top, 480, 480, nullptr, 0, -1},
        {L"CImage", 3, 2440, top, 480, 480, nullptr, 0, -1},
        {L"CImage", 4, 3000, top, 480, 480, nullptr, 0, -1},
        {L"CImage", 5, 3555, top, 480, 480, nullptr, 0, -1},
        {L"Label6", -1, -480, -120, 5955, 4350, L"", 0, -1},
    };
    ExpectLaidOut(*card, placed);
}

TEST_F(Splash, ShowsThePatrolOnTheStrip) {
    // Members 1 to 5 carry the even icons 2, 4, 6, 8 and 10; member 0 is the badge and starts with
    // icon 17.
    for (int i = 1; i <= 5; ++i) {
        ASSERT_TRUE(given[2 * i]) << "icon " << 2 * i;
        EXPECT_EQ(card->Get<ui::Image>(L"CImage", i).picture(), given[2 * i]) << "member " << i;
    }
    EXPECT_EQ(card->Get<ui::Image>(L"CImage", 0).picture(), given[17]);
    const ui::Label& strip = card->Get<ui::Label>(L"Label4");
    for (int i = 0; i < 6; ++i) {
        const ui::Image& image = card->Get<ui::Image>(L"CImage", i);
        EXPECT_DOUBLE_EQ(image.top() + image.height() / 2, strip.top() + strip.height() / 2) << "image " << i;
        EXPECT_GT(image.left(), strip.left());
        EXPECT_LT(image.left() + image.width(), strip.left() + strip.width());
    }
}

TEST_F(Splash, BadgeTurnsOneFramePerTickStartingAtTheSecond) {
    // Frames 0 to 4 are icons 17 to 21. Checked first, since the loop below relies on this
    // numbering.
    for (int i = 0; i < 5; ++i) ASSERT_EQ(card->BATImg(i), given[17 + i]) << "frame " << i;
    // Frame 0 is already up when the card opens, so the first tick shows frame 1. Eleven ticks
    // pass the wrap from 4 to 0 twice.
    const int frames[] = {1, 2, 3, 4, 0, 1, 2, 3, 4, 0, 1};
    for (int expected : frames) {
        card->Timer1.Fire();
        EXPECT_EQ(card->frameIndex(), expected);
        EXPECT_EQ(card->Get<ui::Image>(L"CImage", 0).picture(), given[17 + expected]);
    }
}

TEST_F(Splash, ClosesItselfOnTheFiftyFirstTick) {
    // Kept now, because card must not be used once the last tick has closed the window.
    const HWND h = card->hwnd();
    for (int i = 0; i < 50; ++i) card->Timer1.Fire();
    EXPECT_EQ(SplashWindow(), card);
    EXPECT_TRUE(IsWindowVisible(h));
    card->Timer1.Fire();
    EXPECT_EQ(SplashWindow(), nullptr);
    EXPECT_FALSE(IsWindow(h));
}

TEST_F(Splash, ItsTimerRunsOnItsOwn) {
    const DWORD start = GetTickCount();
    // The difference is unsigned and so stays right when the tick count wraps. DoEvents is what
    // lets the timer's messages through; three seconds is the limit if none come.
    while (card->tickCount() < 3 && GetTickCount() - start < 3000) {
        ui::DoEvents();
        Sleep(10);
    }
    EXPECT_GE(card->tickCount(), 3);
    EXPECT_EQ(SplashWindow(), card);
}

// Does without the fixture, because each case needs a fresh card of its own.
TEST(SplashMouse, OnlyARightClickClosesIt) {
    struct Case {
        const char* what;
        UINT msg;
        WPARAM keys;
        bool farCorner;
        bool closes;
    };
    const Case cases[] = {
        {"left", WM_LBUTTONDOWN, MK_LBUTTON, false, false},
        {"middle", WM_MBUTTONDOWN, MK_MBUTTON, false, false},
        {"right", WM_RBUTTONDOWN, MK_RBUTTON, false, true},
        {"right in the far corner", WM_RBUTTONDOWN, MK_RBUTTON, true, true},
    };
    for (const Case& c : cases) {
        ShowSplash();
        TovuriX* shown = SplashWindow();
        ASSERT_NE(shown, nullptr);
        RECT client;
        GetClientRect(shown->hwnd(), &client);
        // The client rectangle's right and bottom lie just outside it, so one less is the last
        // pixel that belongs to the card.
        const LPARAM at = c.farCorner ? MAKELPARAM(client.right - 1, client.bottom - 1) : MAKELPARAM(120, 60);
        // Sent, not posted: the click has been handled by the time the next line looks for the
        // card.
        SendMessageW(shown->hwnd(), c.msg, c.keys, at);
        EXPECT_EQ(SplashWindow() == nullptr, c.closes) << c.what;
        CloseSplash();
    }
}

TEST_F(Splash, DrawsARaisedEdgeAroundATealCard) {
    struct Edge {
        int n;
        double x1, y1, x2, y2;
        COLORREF colour;
    };
    // The card is 4980 x 3270 twips; the line width rounds to 2 pixels.
    const Edge edges[] = {
        {1, 20, 20, 4980, 20, RGB(255, 255, 255)},
        {2, 42, 3248, 4980, 3248, RGB(150, 150, 150)},
        {3, 20, 20, 20, 3243, RGB(255, 255, 255)},
        {4, 4958, 0, 4958, 3248, RGB(150, 150, 150)},
    };
    RECT r;
    GetWindowRect(card->hwnd(), &r);
    for (const Edge& e : edges) {
        const ui::Line& line = card->fline(e.n);
        EXPECT_DOUBLE_EQ(line.x1(), e.x1) << "fline(" << e.n << ")";
        EXPECT_DOUBLE_EQ(line.y1(), e.y1) << "fline(" << e.n << ")";
        EXPECT_DOUBLE_EQ(line.x2(), e.x2) << "fline(" << e.n << ")";
        EXPECT_DOUBLE_EQ(line.y2(), e.y2) << "fline(" << e.n << ")";
        const int mx = r.left + ui::ToPixels((e.x1 + e.x2) / 2), my = r.top + ui::ToPixels((e.y1 + e.y2) / 2);
        EXPECT_EQ(WaitForPixel(mx, my, e.colour), e.colour) << "fline(" << e.n << ") at " << mx << "," << my;
    }
    // Just inside the frame's top left corner, and in the middle below the strip.
    const COLORREF teal = RGB(0, 192, 192);
    EXPECT_EQ(WaitForPixel(r.left + ui::ToPixels(150), r.top + ui::ToPixels(90), teal), teal);
    EXPECT_EQ(WaitForPixel(r.left + ui::ToPixels(2490), r.top + ui::ToPixels(2700), teal), teal);
}

// --- the about box -----------------------------------------------------------

// The about box is modal: the test acts from a timer that ticks in the box's loop; a
// second timer closes a box that would not close.
struct AboutRun {
    std::function<void(TovuriA&)> act;
    bool acted = false;
    bool gaveUp = false;
};
// A timer callback gets no pointer of its own, so the current run is found here; null when no run
// is under way.
AboutRun* g_run = nullptr;

void CALLBACK ActInBox(HWND, UINT, UINT_PTR id, DWORD) {
    // Such a timer repeats until killed. Killing it first makes the action run once, even if the
    // action itself handles messages.
    KillTimer(nullptr, id);
    TovuriA* box = AboutBoxForm();
    // There is no second try: without a box, acted stays false and ExpectClosedCleanly reports it.
    if (!g_run || !box) return;
    g_run->acted = true;
    g_run->act(*box);
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (TovuriA* box = AboutBoxForm()) {
        if (g_run) g_run->gaveUp = true;
        // Ends the modal loop, so a box that ignores its way out fails the test instead of hanging
        // it.
        box->Unload();
    }
}

class About : public ::testing::Test {
protected:
    void SetUp() override {
        badge = IconFromBuild(1);
        // Run takes the icon from badge without checking, so an empty picture has to stop the test
        // here.
        ASSERT_TRUE(badge);
        ForgetOpenDialogs();
    }
    void TearDown() override { g_run = nullptr; }

    AboutRun Run(std::function<void(TovuriA&)> act) {
        AboutRun run;
        run.act = std::move(act);
        // Points at a local variable, so it must be cleared before this function returns.
        g_run = &run;
        // Timers tick only inside the box's own message loop.
        const UINT_PTR acting = SetTimer(nullptr, 0, 100, &ActInBox);
        // With no window, SetTimer ignores the id passed in and returns a new one, which is needed
        // to kill the timer. Five seconds leaves the action ample time after its start at 100 ms.
        const UINT_PTR giveUp = SetTimer(nullptr, 0, 5000, &GiveUp);
        // Returns only when the box has closed; the action and all its checks run during this
        // call.
        ShowAboutBox(badge->icon());
        KillTimer(nullptr, acting);
        // Still running when the box closed in time. Left alive, it could tick in the next run's
        // loop and close that box.
        KillTimer(nullptr, giveUp);
        g_run = nullptr;
        return run;
    }

    // What every run must show: the box acted on, then closed, the flag down after.
    static void ExpectClosedCleanly(const AboutRun& run, const char* how) {
        EXPECT_TRUE(run.acted) << how;
        EXPECT_FALSE(run.gaveUp) << how << ": the box did not close";
        EXPECT_FALSE(AnyDialogOpen()) << how;
        EXPECT_EQ(AboutBoxForm(), nullptr) << how;
    }

    ui::Picture badge;
};

TEST_F(About, ShowsTheVersionInEngravedLettersCentredWithTheBadge) {
    const AboutRun run = Run([&](TovuriA& box) {
        EXPECT_TRUE(AnyDialogOpen());
        EXPECT_TRUE(box.modal());
        EXPECT_TRUE(IsWindowVisible(box.hwnd()));
        EXPECT_EQ(box.Caption(), L"バージョン情報");
        // Every control: place (client twips), size, caption and font. Each grey twin (1)
        // lies just below and right of its black label (0).
        const Placed placed[] = {
            {L"TOVURI_AP_PIC", -1, 240, 600, 480, 480, nullptr, 0, -1},
            {L"Title", 1, 1105, 385, 3555, 255, L"Kesomaru for Windows95", 9.75, -1},
            {L"Title", 0, 1095, 375, 3555, 255, L"Kesomaru for Windows95", 9.75, -1},
            {L"ver", 1, 2185, 745, 2235, 255, L"Version 1.2", 9.75, -1},
            {L"ver", 0, 2175, 735, 2235, 255, L"Version 1.2", 9.75, -1},
            {L"TOVURIA_OK", -1, 2880, 3000, 1545, 375, L"&OK", 8.25, 0},
        };
        ExpectLaidOut(box, placed);

        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(box.hwnd(), WM_GETICON, ICON_BIG, 0)), badge->icon());
        EXPECT_TRUE(box.Get<ui::Image>(L"TOVURI_AP_PIC").picture());

        RECT r;
        GetWindowRect(box.hwnd(), &r);
        EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
        // Owned by a hidden window, so no task bar button; no minimise or maximise box.
        const HWND owner = GetWindow(box.hwnd(), GW_OWNER);
        EXPECT_TRUE(owner && !IsWindowVisible(owner));
        EXPECT_FALSE(GetWindowLongPtrW(box.hwnd(), GWL_STYLE) & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX));
        // A picture of the box, when one is asked for, to look at by eye.
        if (const char* shot = std::getenv("KESOMARU_ABOUT_SHOT"); shot && *shot) SaveWindowShot(box.hwnd(), shot);

        const HWND ok = box.Get<ui::CommandButton>(L"TOVURIA_OK").hwnd();
        // ClosesByEveryWayOut posts its Enter and first Escape to whatever has the focus, so it
        // depends on this too.
        EXPECT_EQ(GetFocus(), ok);
        EXPECT_TRUE(GetWindowLongPtrW(ok, GWL_STYLE) & BS_DEFPUSHBUTTON);
        // Posted, so the click is handled after this function has returned and the box is not
        // closed beneath the code still using it.
        PostMessageW(ok, BM_CLICK, 0, 0);
    });
    ExpectClosedCleanly(run, "OK");
}

TEST_F(About, ClosesByEveryWayOut) {
    struct Way {
        const char* how;
        std::function<void(TovuriA&)> close;
    };
    const Way ways[] = {
        {"Enter", [](TovuriA&) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 0); }},
        {"Escape", [](TovuriA&) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"Escape to the form itself", [](TovuriA& box) { PostMessageW(box.hwnd(), WM_KEYDOWN, VK_ESCAPE, 0); }},
        {"close box", [](TovuriA& box) { PostMessageW(box.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    // Each way gets a new box. One that fails costs the five seconds until GiveUp closes it, and
    // the remaining ways are still tried.
    for (const Way& way : ways) {
        ForgetOpenDialogs();
        ExpectClosedCleanly(Run(way.close), way.how);
    }
}

}  // namespace
}  // namespace kesomaru
