// The launcher bar: its width in whole buttons, the rows its buttons wrap into, the
// pictures of the slots, the keys, clicks and the right button, and where it opens.
#include "launcher/launcher_bar.h"
#include "launcher/launcher_slots.h"
#include "launcher/launcher_state.h"
#include "launcher_fixture.h"

#include "app/patrol_window.h"
#include "character/character_window.h"
#include "support/laid_out.h"
#include "support/modal_script.h"
#include "support/window_shot.h"
#include "talk/balloon.h"
#include "ui/form.h"
#include "ui/screen.h"
#include "support/system_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

namespace kesomaru {
namespace {

using namespace launcher_test;

void SetModifiers(bool shift, bool ctrl, bool alt) {
    BYTE ks[256] = {};
    GetKeyboardState(ks);
    ks[VK_SHIFT] = ks[VK_LSHIFT] = shift ? 0x80 : 0;
    ks[VK_CONTROL] = ks[VK_LCONTROL] = ctrl ? 0x80 : 0;
    ks[VK_MENU] = ks[VK_LMENU] = alt ? 0x80 : 0;
    SetKeyboardState(ks);
}

// A key as the keyboard gives it to the bar (Alt makes it a system key).
void PressKey(HWND to, int vk, bool shift = false, bool ctrl = false, bool alt = false) {
    SetModifiers(shift, ctrl, alt);
    PostMessageW(to, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), 1 | (alt ? 1 << 29 : 0));
    ui::DoEvents();
    SetModifiers(false, false, false);
}

RECT RectIn(HWND child, HWND form) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The pixels of image i of a list, drawn over white.
std::vector<COLORREF> ImagePixels(HIMAGELIST list, int i) {
    int w = 0, h = 0;
    ImageList_GetIconSize(list, &w, &h);
    ui::MemoryDC dc(CreateCompatibleDC(ui::ScreenDC()));
    ui::Bitmap bm(CreateCompatibleBitmap(ui::ScreenDC(), w, h));
    ui::Selection keep(dc.get(), bm.get());
    RECT r{0, 0, w, h};
    FillRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(list, i, dc.get(), 0, 0, ILD_NORMAL);
    std::vector<COLORREF> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px.push_back(GetPixel(dc.get(), x, y));
    return px;
}

class LauncherBar : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLauncherState();
        DropQuitMessages();
        work_ = scratch_.MakeDir(L"work");
    }
    void TearDown() override {
        bar_.reset();
        SetModifiers(false, false, false);
        DropQuitMessages();
    }
    // A bar loaded and fitted to LauncherWidth at 300, 200 (pixels), shown without a modal loop.
    TovuriL& Open() {
        bar_ = std::make_unique<TovuriL>();
        EXPECT_TRUE(bar_->Load());
        EXPECT_TRUE(AnyDialogOpen());
        bar_->Move(300 * 15.0, 200 * 15.0);
        bar_->SetWidth(LauncherWidth);
        bar_->FitLauncherBar();
        bar_->Show();
        ui::DoEvents();
        return *bar_;
    }
    bool Closed() const { return !bar_ || !bar_->loaded(); }

    TestHost host;
    Scratch scratch_;
    std::wstring work_;
    std::unique_ptr<TovuriL> bar_;
};

// The strip at the corner, its size following its buttons (below); the image that carries
// a drawn picture, hidden.
TEST_F(LauncherBar, IsLaidOutFromItsTable) {
    TovuriL& bar = Open();
    const Placed placed[] = {
        {L"LuncherB", -1, 0, 0, -1, -1, nullptr, 0, 0},
        {L"Image1", -1, 0, 0, 480, 480, nullptr, 0, -1},
    };
    ExpectLaidOut(bar, placed);
    EXPECT_FALSE(bar.Get<ui::Image>(L"Image1").visible());
}

// The width snaps to whole buttons, at least one and at most twenty; the strip wraps its
// twenty buttons into rows of that many; the bar is the strip and its frame.
TEST_F(LauncherBar, WidthInWholeButtonsAndRowsOfThem) {
    struct Case {
        int size;
        int width;        // LauncherWidth asked for
        int perRow;
        int buttonPx;
    };
    const Case cases[] = {
        {2, 2500, 4, 39},   // 2500 / 585: four buttons, the strip 2340 twips, the bar 2440
        {3, 200, 1, 23},    // narrower than a button: one
        {2, 20000, 20, 39}, // wider than twenty: cut back to twenty
        {2, 2440, 4, 39},   // what the last closing stored gives the same bar
        {1, 2500, 3, 55},
        {3, 2500, 7, 23},
        {3, 6900, 20, 23},
    };
    for (const Case& c : cases) {
        LauncherSize = static_cast<std::int16_t>(c.size);
        LauncherWidth = c.width;
        TovuriL& bar = Open();
        int pitch = 0, pixels = 0;
        ASSERT_TRUE(LauncherSizeFor(c.size, pitch, pixels));
        EXPECT_EQ(LauncherButtonPitch, pitch);
        const std::string what = "size " + std::to_string(c.size) + " width " + std::to_string(c.width);
        const int rows = (20 + c.perRow - 1) / c.perRow;
        EXPECT_EQ(bar.LuncherB.width(), c.perRow * pitch) << what;
        int side = 0, sideY = 0;
        ImageList_GetIconSize(bar.LunchAppImageList.handle(), &side, &sideY);
        EXPECT_EQ(side, pixels) << what;
        EXPECT_EQ(ImageList_GetImageCount(bar.LunchAppImageList.handle()), 20) << what;
        // Button k sits in row k / perRow, column k % perRow, below the strip's own margin.
        RECT first{};
        SendMessageW(bar.LuncherB.hwnd(), TB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
        const int margin = first.top;
        EXPECT_LE(margin, 2) << what;
        for (int k = 0; k < 20; ++k) {
            RECT r{};
            SendMessageW(bar.LuncherB.hwnd(), TB_GETITEMRECT, k, reinterpret_cast<LPARAM>(&r));
            EXPECT_EQ(r.left, (k % c.perRow) * c.buttonPx) << what << " button " << k;
            EXPECT_EQ(r.top, margin + (k / c.perRow) * c.buttonPx) << what << " button " << k;
            EXPECT_EQ(r.right - r.left, c.buttonPx) << what;
        }
        const RECT strip = RectIn(bar.LuncherB.hwnd(), bar.hwnd());
        EXPECT_EQ(strip.left, 0) << what;
        EXPECT_EQ(strip.top, 0) << what;
        EXPECT_EQ(strip.right - strip.left, ui::ToPixels(c.perRow * pitch)) << what;
        EXPECT_EQ(strip.bottom - strip.top, margin + rows * c.buttonPx) << what;
        // The strip and 100 x 320 twips of frame; more only where the system's frame is
        // thicker, and then just the whole strip shows.
        RECT win, client;
        GetWindowRect(bar.hwnd(), &win);
        GetClientRect(bar.hwnd(), &client);
        const int stripW = strip.right - strip.left, stripH = strip.bottom - strip.top;
        EXPECT_GE(client.right, stripW) << what;
        EXPECT_GE(client.bottom, stripH) << what;
        const int w = win.right - win.left, h = win.bottom - win.top;
        EXPECT_TRUE(w == ui::ToPixels(c.perRow * pitch + 100) || (w > ui::ToPixels(c.perRow * pitch + 100) && client.right == stripW))
            << what << " " << w;
        EXPECT_TRUE(h == ui::ToPixels(ui::ToTwips(stripH) + 320) || (h > ui::ToPixels(ui::ToTwips(stripH) + 320) && client.bottom == stripH))
            << what << " " << h;
        bar.Unload();
        EXPECT_FALSE(AnyDialogOpen()) << what;
        EXPECT_EQ(LauncherWidth, std::lround(ui::ToTwips(win.right - win.left))) << what << ": the width is kept";
    }
}

// A size outside the three keeps the pitch of the last bar; nothing breaks.
TEST_F(LauncherBar, AnUnknownSizeKeepsThePitchItHad) {
    LauncherSize = 3;
    Open().Unload();
    LauncherSize = 9;
    TovuriL& bar = Open();
    EXPECT_EQ(LauncherButtonPitch, 345);
    EXPECT_EQ(ImageList_GetImageCount(bar.LunchAppImageList.handle()), 20);
}

// Every slot shows its own picture at its own place: a lost ".ico" and a slot without an
// icon path show the blank icon, and the slots after them still show theirs.
TEST_F(LauncherBar, EachSlotItsPictureTheBlankWhereThereIsNone) {
    const std::wstring dog = scratch_.Copy(IconSource(L"06_dog_walk1.ico"), L"dog.ico");
    const std::wstring lost = scratch_.Copy(IconSource(L"04_rooster_walk1.ico"), L"lost.ico");
    DeleteFileW(lost.c_str());
    Launchers[1] = {FixtureProgram(), work_, FixtureProgram()};
    Launchers[2] = {L"C:\\A.EXE", work_, dog};
    Launchers[3] = {L"C:\\B.EXE", work_, lost};
    Launchers[4] = {L"C:\\C.EXE", work_, L""};
    Launchers[5] = {L"C:\\D.EXE", work_, dog};
    Launchers[6] = {L"", L"", dog};  // an icon but no program
    Launchers[7] = {FixtureProgram() + L" C:\\README.TXT", work_, FixtureProgram() + L" C:\\README.TXT"};
    TovuriL& bar = Open();
    const HIMAGELIST list = bar.LunchAppImageList.handle();
    ASSERT_EQ(ImageList_GetImageCount(list), 20);
    const std::vector<COLORREF> blank = ImagePixels(list, 19);
    EXPECT_TRUE(std::all_of(blank.begin(), blank.end(), [](COLORREF c) { return c == RGB(255, 255, 255); }))
        << "the blank icon lets everything through";
    for (int i : {2, 3, 5}) EXPECT_EQ(ImagePixels(list, i), blank) << "slot " << i + 1;
    EXPECT_NE(ImagePixels(list, 1), blank) << "slot 2, the dog";
    EXPECT_EQ(ImagePixels(list, 4), ImagePixels(list, 1)) << "slot 5 after the lost ones: the dog again";
    EXPECT_NE(ImagePixels(list, 0), blank) << "slot 1, the program's icon";
    EXPECT_EQ(ImagePixels(list, 6), ImagePixels(list, 0)) << "slot 7: the program of its command line";
    for (int i = 1; i <= 20; ++i) EXPECT_EQ(bar.LuncherB.tip(i - 1), Launchers[i].App) << "tip of " << i;

    if (const char* shot = std::getenv("KESOMARU_LAUNCHER_SHOT"); shot && *shot) {
        bar.Move(300 * 15.0, 200 * 15.0);
        ui::DoEvents();
        Sleep(200);
        ui::DoEvents();
        SaveWindowShot(bar.hwnd(), shot);
    }
}

// Digits alone run slots 1..10, with Shift, Ctrl or Alt 11..20, even while the bar still
// shows and even for a slot that is not registered; Escape closes; F4 is the shared key.
TEST_F(LauncherBar, KeysRunTheirSlotsAndClose) {
    for (int i = 1; i <= 20; ++i)
        if (i % 2 == 1) Launchers[i] = {L"C:\\P" + std::to_wstring(i) + L".EXE", work_, L""};
    struct Case {
        int vk;
        bool shift, ctrl, alt;
        int slot;  // 0: nothing runs
        bool closes;
    };
    const Case cases[] = {
        {'3', false, false, false, 3, true},   {'3', true, false, false, 13, true},
        {'0', false, false, false, 10, true},  {'0', true, false, false, 20, true},
        {'1', false, true, false, 11, true},   {'9', false, false, true, 19, true},
        {VK_NUMPAD7, false, false, false, 7, true}, {VK_NUMPAD5, true, false, false, 15, true},
        {VK_ESCAPE, false, false, false, 0, true},  {'A', false, false, false, 0, false},
        {VK_ESCAPE, true, false, false, 0, false},
    };
    for (const Case& c : cases) {
        host.starts.clear();
        host.boxes.clear();
        TovuriL& bar = Open();
        bool shownWhileRunning = false;
        host.whileBoxShows = [&] { shownWhileRunning = bar.visible(); };
        const std::string what = std::to_string(c.vk) + (c.shift ? " shift" : "") + (c.ctrl ? " ctrl" : "") +
                                 (c.alt ? " alt" : "");
        PressKey(bar.hwnd(), c.vk, c.shift, c.ctrl, c.alt);
        EXPECT_EQ(Closed(), c.closes) << what;
        if (c.slot == 0) {
            EXPECT_TRUE(host.starts.empty() && host.boxes.empty()) << what;
        } else if (c.slot % 2 == 1) {
            ASSERT_EQ(host.starts.size(), 1u) << what;
            EXPECT_EQ(host.starts[0].commandLine, Launchers[c.slot].App) << what;
        } else {
            ASSERT_EQ(host.boxes.size(), 1u) << what;
            EXPECT_EQ(host.boxes[0].text, std::to_wstring(c.slot) + L"番目は未登録です！") << what;
            EXPECT_TRUE(shownWhileRunning) << what << ": a key runs its slot with the bar still up";
        }
        if (!Closed()) bar_->Unload();
        host.whileBoxShows = nullptr;
    }
    // F4 starts the Control Panel as in every window; the bar stays.
    host.fileStarts.clear();
    TovuriL& bar = Open();
    PressKey(bar.hwnd(), VK_F4);
    ASSERT_EQ(host.fileStarts.size(), 1u);
    EXPECT_EQ(host.fileStarts[0].file, ControlPanelFile());
    EXPECT_FALSE(Closed());
}

// A click on a registered button hides the bar, runs the slot and closes; on an empty
// one nothing happens at all; the right button on the strip closes the bar.
TEST_F(LauncherBar, ClicksAndTheRightButton) {
    Launchers[2] = {L"C:\\TWO.EXE /a", work_, L""};
    TovuriL& bar = Open();
    SendMessageW(bar.hwnd(), WM_COMMAND, MAKEWPARAM(0, 0), 0);  // nothing of the bar's
    bar.ButtonClick(5);
    ui::DoEvents();
    EXPECT_FALSE(Closed()) << "an unregistered slot: the bar stays";
    EXPECT_TRUE(host.starts.empty());
    EXPECT_TRUE(host.boxes.empty()) << "and says nothing";

    bool hiddenWhileRunning = false;
    host.startSucceeds = false;
    host.whileBoxShows = [&] { hiddenWhileRunning = !bar.visible(); };
    RECT r{};
    SendMessageW(bar.LuncherB.hwnd(), TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r));
    const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    PostMessageW(bar.LuncherB.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(bar.LuncherB.hwnd(), WM_LBUTTONUP, 0, at);
    for (int i = 0; i < 5 && !Closed(); ++i) ui::DoEvents();
    ASSERT_EQ(host.starts.size(), 1u) << "the press on button 2";
    EXPECT_EQ(host.starts[0].commandLine, L"C:\\TWO.EXE /a");
    EXPECT_TRUE(hiddenWhileRunning) << "the bar is hidden while its slot runs";
    EXPECT_TRUE(Closed());
    host.whileBoxShows = nullptr;

    TovuriL& again = Open();
    PostMessageW(again.LuncherB.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(3, 3));
    for (int i = 0; i < 5 && !Closed(); ++i) ui::DoEvents();
    EXPECT_TRUE(Closed()) << "the right button closes the bar";
    EXPECT_FALSE(AnyDialogOpen());
}

// --- opened by its commands, modally -----------------------------------------------------

// Opens the bar with open() and runs the steps on it; how many ran.
std::size_t RunBar(const std::function<void()>& open, const std::vector<std::function<void(TovuriL&)>>& steps) {
    return static_cast<std::size_t>(
        RunModalSteps<TovuriL>(&LauncherBarForm, steps, open, [](TovuriL& bar) { bar.Unload(); }).ran);
}

class LauncherBarCommands : public LauncherBar {
protected:
    void SetUp() override {
        LauncherBar::SetUp();
        ResetStore();
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        ResetLauncherState();
        host.starts.clear();
        host.boxes.clear();
    }
    void TearDown() override {
        CloseBalloonIfUp();
        c_->Unload();
        DestroyCharacterWindow();
        LauncherBar::TearDown();
    }
    TovuriC* c_ = nullptr;
};

// Under the character, held on the screen; modal, counted open while it is up; the
// width it had is kept at the end.
TEST_F(LauncherBarCommands, UnderTheCharacterAndHeldOnTheScreen) {
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    struct Case {
        const char* what;
        double left, top;
    };
    const Case cases[] = {
        {"in the open", 1500, 1500},
        {"near the bottom right", sw - 600, sh - 600},
        {"off the left edge", -300, 3000},
    };
    for (const Case& c : cases) {
        c_->Move(c.left, c.top);
        ShowBalloon(L"やあ");
        const double charBottom = c_->Top() + c_->Height();
        RECT got{};
        bool modal = false, balloonClosed = false;
        const std::size_t ran = RunBar(LauncherBarCommand, {{[&](TovuriL& bar) {
                                                                  GetWindowRect(bar.hwnd(), &got);
                                                                  modal = bar.modal() && AnyDialogOpen();
                                                                  balloonClosed = !BalloonUp();
                                                                  PressKey(bar.hwnd(), VK_ESCAPE);
                                                              }}});
        ASSERT_EQ(ran, 1u) << c.what;
        EXPECT_TRUE(modal) << c.what;
        EXPECT_TRUE(balloonClosed) << c.what;
        const int w = got.right - got.left, h = got.bottom - got.top;
        EXPECT_GE(w, ui::ToPixels(2440)) << c.what << ": four buttons and the frame";
        EXPECT_LT(w, ui::ToPixels(2340 + 585)) << c.what;
        const int wantTop = std::max(0, std::min(ui::ToPixels(charBottom), ui::ScreenHeightPx() - h));
        const int wantLeft = std::min(std::max(0, ui::ToPixels(c_->Left())), ui::ScreenWidthPx() - w);
        EXPECT_NEAR(got.top, wantTop, 1) << c.what;
        EXPECT_NEAR(got.left, wantLeft, 1) << c.what;
        EXPECT_EQ(LauncherBarForm(), nullptr);
        EXPECT_FALSE(AnyDialogOpen());
        EXPECT_EQ(LauncherWidth, std::lround(ui::ToTwips(w)));
    }
}

// At the pointer, near the bottom right corner: flush with both edges.
TEST_F(LauncherBarCommands, AtThePointerHeldOnTheScreen) {
    struct Case {
        POINT at;
        bool flush;
    };
    const Case cases[] = {{{200, 150}, false}, {{ui::ScreenWidthPx() - 5, ui::ScreenHeightPx() - 5}, true}};
    for (const Case& c : cases) {
        host.cursor = c.at;
        RECT got{};
        RunBar(LauncherBarAtPointerCommand, {{[&](TovuriL& bar) {
                     GetWindowRect(bar.hwnd(), &got);
                     PostMessageW(bar.LuncherB.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
                 }}});
        EXPECT_EQ(LauncherBarForm(), nullptr) << "closed by the right button";
        if (c.flush) {
            EXPECT_EQ(got.right, ui::ScreenWidthPx());
            EXPECT_EQ(got.bottom, ui::ScreenHeightPx());
        } else {
            EXPECT_EQ(got.left, c.at.x);
            EXPECT_EQ(got.top, c.at.y);
        }
    }
}

}  // namespace
}  // namespace kesomaru
