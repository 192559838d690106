/*
 * Runs the character window, its balloon, menu and dialogs as real windows, feeds them mouse, key
 * and tray messages, and checks the state, commands and host calls that result. Most tests use the
 * Patrol fixture, whose Start loads the character window and stops its timers, so ticks come when
 * a test asks for them. Commands from the pointer and keys wait in the menu holder's message
 * queue, so a test must pump messages before it looks. An open menu or dialog blocks the call that
 * opened it; timers, hooks or scripted steps arranged beforehand look at it from inside and leave
 * their findings in globals or statics.
 */
#include "alarm/alarm_check.h"
#include "alarm/alarm_dialog.h"
#include "alarm/alarm_state.h"
#include "app/commands.h"
#include "app/patrol_window.h"
#include "character/auxiliary_window.h"
#include "character/keys.h"
#include "character/menu_holder.h"
#include "character/menu_toggles.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "core/settings.h"
#include "core/state.h"
#include "dialogs/about_box.h"
#include "host/test_host.h"
#include "support/modal_script.h"
#include "support/posted_event.h"
#include "support/drawn_cells.h"
#include "support/reset_state.h"
#include "support/system_tools.h"
#include "talk/balloon.h"
#include "talk/talk_state.h"
#include "talk/balloon_window.h"
#include "ui/form.h"
#include "ui/screen.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

// The program started for real on the virtual display, its timers held by the test.
class Patrol : public ::testing::Test {
protected:
    // Store and state live outside the fixture and would carry over from one test to the next, so
    // both are reset here. The clock is fixed at noon, which the alarm test relies on.
    void SetUp() override {
        ResetStore();
        ResetState();
        host_.SetNow(2026, 12, 16, 12, 0, 0);
    }
    void TearDown() override {
        // c_ stays null in a test that never called Start.
        if (c_) c_->Unload();
        DestroyCharacterWindow();
        // A quit message left in the thread's queue would end the message loop of the next test.
        DropQuit();
    }
    static void DropQuit() { DropQuitMessages(); }
    // Creates and loads the character window, then stops both timers, so no walk or other tick
    // runs behind the test's back. A failed Load is reported but does not stop the test, and the
    // reference is returned all the same. Call it before Recording, as the tests here do.
    TovuriC& Start() {
        c_ = &CreatePatrolWindow();
        EXPECT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        return *c_;
    }
    // Records the commands instead of running them.
    struct Recorder final : TovuriM {
        // Not owned: it points at the fixture's vector. It has no initial value, so Recording sets
        // it before the holder can receive a command.
        std::vector<MenuCommand>* seen;
        void RunCommand(MenuCommand command) override { seen->push_back(command); }
    };
    // Swaps the menu holder for a Recorder. From then on commands such as ending the program or
    // restarting the machine are noted in recorded_ and have no effect. A test that wants a
    // command to do its work must run it before this call.
    void Recording() {
        auto r = std::make_unique<Recorder>();
        // Has to come before the move below, which leaves r empty.
        r->seen = &recorded_;
        InstallMenuHolder(std::move(r));
        MenuHolder();
    }
    TestHost host_;
    TovuriC* c_ = nullptr;
    std::vector<MenuCommand> recorded_;
};

// A menu that pops up waits for the user: the test looks and closes it from a timer. On a
// loaded machine the timer may come before the menu is tracking, so it looks again, up to
// about three seconds; a menu that never came leaves the flag false.
bool g_menuWasUp = false;
// Twenty looks at 150 ms each make up the three seconds.
int g_menuLooks = 0;
// Called from the menu's own message loop, on the thread that opened it. EndMenu closes the menu
// of the calling thread, which lets the blocked call in the test return.
void CALLBACK SeeAndCloseMenu(HWND, UINT, UINT_PTR id, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    g_menuWasUp = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
    if (g_menuWasUp) EndMenu();
    // The timer ends itself at the first sight of a menu or at the twentieth look, so it cannot
    // reach into a later wait for long.
    if (g_menuWasUp || ++g_menuLooks >= 20) KillTimer(nullptr, id);
}
// Call this before sending what opens the menu: that call does not return until the menu is
// closed. With a null window SetTimer picks a fresh id, which the callback receives and uses to
// stop itself.
void WatchForMenu() {
    g_menuWasUp = false;
    g_menuLooks = 0;
    SetTimer(nullptr, 0, 150, &SeeAndCloseMenu);
}

// Runs what the pointer and the keys left for the message loop: the menu holder's
// messages only, so what else is queued stays there for the test to see.
void RunSoonActions() {
    // A command that opens a menu or dialog keeps DispatchMessageW from returning until it has
    // closed, so the loop stands still meanwhile. When this returns, the holder's queue is empty.
    MSG m;
    while (PeekMessageW(&m, MenuHolder().hwnd(), 0, 0, PM_REMOVE)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}

TEST_F(Patrol, TheMenuHoldsEveryEntryInOrderWithTheSubmenu) {
    Start();
    HMENU m = MenuHolder().MNU_MENU();
    // The index is the menu position and nullptr stands for a separator. Counting from 0, the
    // entry with the submenu is at 18, the number used below.
    const wchar_t* const expected[] = {
        L"名前は？(&N)", L"今、何時？(&D)", nullptr, L"アラームセット(&S)...", L"ランチャー(&L)...",
        L"システム情報(&I)...", nullptr, L"その場に待機(&F)", L"隊員自動交代(&U)", nullptr,
        L"パトロール準備(&P)...", L"バージョン情報(&A)...", L"ヘルプ(&H)...", nullptr, L"タスクリスト(&T)...",
        L"ｺﾝﾄﾛｰﾙパネﾙ(&C)...", L"ｽｸﾘｰﾝｾｲﾊﾞｰの起動(&E)", nullptr, L"WIN 終了､再起動(&W)...",
        L"パトロール終了(&X)...", nullptr, L"ﾌﾟﾛﾊﾟﾃｨ(&R)",
    };
    // Must be an ASSERT: with more items than expected the loop below would read past the end of
    // the array.
    ASSERT_EQ(GetMenuItemCount(m), static_cast<int>(std::size(expected)));
    for (int i = 0; i < GetMenuItemCount(m); ++i) {
        wchar_t text[64] = {};
        MENUITEMINFOW info{};
        // The structure is filled afresh for each item because GetMenuItemInfoW writes the copied
        // length back into cch, which would cut the next text short.
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        info.dwTypeData = text;
        info.cch = 64;
        ASSERT_TRUE(GetMenuItemInfoW(m, i, TRUE, &info));
        if (!expected[i]) {
            EXPECT_TRUE(info.fType & MFT_SEPARATOR) << i;
            continue;
        }
        EXPECT_STREQ(text, expected[i]) << i;
        // Holds both ways: entry 18 must have a submenu, and no other entry may have one.
        EXPECT_EQ(info.hSubMenu != nullptr, i == 18) << i;
    }
    HMENU sub = GetSubMenu(m, 18);
    wchar_t text[64];
    GetMenuStringW(sub, 0, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"Windows の終了(&W)...");
    GetMenuStringW(sub, 1, text, 64, MF_BYPOSITION);
    EXPECT_STREQ(text, L"ｺﾝﾋﾟｭｰﾀの再起動(&Q)...");
}

TEST_F(Patrol, TheCheckMarksComeFromTheStoredOptions) {
    StopCheck = kTrue;
    AutoChaingChara = kFalse;
    // Saved and then wiped from memory, so the marks and the mode checked below can come only from
    // what loading reads back from the store.
    SaveSettings();
    ResetState();
    Start();
    EXPECT_TRUE(MenuHolder().Checked(MenuCommand::MNU_CHARASTOP));
    EXPECT_FALSE(MenuHolder().Checked(MenuCommand::MNU_AutoChaing));
    EXPECT_TRUE(StayInPlace());
    // The option is the mode; the mark only shows it.
    StopCheck = kFalse;
    EXPECT_FALSE(StayInPlace());
}

// The move's text must match as a whole. "5" runs its command, while "05", " 5" and the full-width
// digit run nothing, nor do numbers outside 0 to 10.
TEST_F(Patrol, SpecialMovesRunTheirCommandsAndNothingElse) {
    struct Case { const wchar_t* move; MenuCommand command; };
    const Case cases[] = {
        {L"0", MenuCommand::MNU_NAME},      {L"1", MenuCommand::MNU_WhatTime}, {L"2", MenuCommand::MNU_TIMERSET},
        {L"3", MenuCommand::MNU_LAUNCHER},  {L"4", MenuCommand::MNU_SYSTEMInfo}, {L"5", MenuCommand::MNU_JUNBI},
        {L"6", MenuCommand::MNU_ABOUT},     {L"7", MenuCommand::MNU_SAVER},    {L"8", MenuCommand::MNU_WINExit},
        {L"9", MenuCommand::MNU_WINRST},    {L"10", MenuCommand::MNU_EXIT},    {L"11", MenuCommand::None},
        {L"-1", MenuCommand::None},         {L"05", MenuCommand::None},        {L" 5", MenuCommand::None},
        {L"", MenuCommand::None},           {L"５", MenuCommand::None},
    };
    TovuriC& c = Start();
    // Recording is needed here, since the table includes the commands that end the program and
    // shut down or restart the system.
    Recording();
    for (const Case& k : cases) {
        recorded_.clear();
        // CharaNo is the member on show, so the right press below uses this move.
        Members[CharaNo].TokuiWaza = k.move;
        SendMessageW(c.hwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(5, 5));
        SendMessageW(c.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
        // The press has only queued its command; without this step recorded_ would still be empty.
        // The comparison with a one-element vector also catches a command that ran twice.
        RunSoonActions();
        if (k.command == MenuCommand::None)
            EXPECT_TRUE(recorded_.empty()) << k.move;
        else
            EXPECT_EQ(recorded_, std::vector<MenuCommand>{k.command});
    }
}

TEST_F(Patrol, LeftPressGreetsAndDoubleClickBringsTheNextMember) {
    TovuriC& c = Start();
    // A left press toggles the balloon: TalkMode goes to 1 here and back to 0 at the second press.
    // The double-click message then takes CharaNo to 2.
    SendMessageW(c.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(TalkMode, 1);
    EXPECT_EQ(BalloonWindow().TOVURIF_MSG.caption(), L"どうするﾆｬﾝ!");
    SendMessageW(c.hwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    SendMessageW(c.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(TalkMode, 0);
    SendMessageW(c.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(CharaNo, 2);
}

TEST_F(Patrol, MenuEntriesCloseTheBalloonFirst) {
    Start();
    ShowBalloon(L"こんにちは");
    // The balloon is opened before each command, so a TalkMode of 0 afterwards shows that the
    // command closed it.
    RunMenuCommand(MenuCommand::MNU_HELP);
    EXPECT_EQ(TalkMode, 0);
    // An ASSERT, because helps[1] is read next.
    ASSERT_EQ(host_.helps.size(), 2u);  // the first start's, and this one
    EXPECT_EQ(host_.helps[1].context, 0);

    ShowBalloon(L"こんにちは");
    RunMenuCommand(MenuCommand::MNU_NAME);  // closes, then says the name
    EXPECT_EQ(TalkMode, 1);
    EXPECT_EQ(BalloonWindow().TOVURIF_MSG.caption(), L"ニャモン");

    // The loop's order is the order of the recorded starts: index 0 below belongs to MNU_MN_Exec1
    // and index 1 to MNU_MN_Exec2.
    for (MenuCommand tool : {MenuCommand::MNU_MN_Exec1, MenuCommand::MNU_MN_Exec2}) {
        ShowBalloon(L"こんにちは");
        RunMenuCommand(tool);
        EXPECT_EQ(TalkMode, 0);
    }
    ASSERT_EQ(host_.fileStarts.size(), 2u);
    EXPECT_EQ(host_.fileStarts[0].file, TaskListFile());
    EXPECT_EQ(host_.fileStarts[1].file, ControlPanelFile());
    EXPECT_EQ(host_.fileStarts[1].arguments, L"");
    EXPECT_EQ(host_.fileStarts[1].show, SW_SHOWNORMAL);
}

TEST_F(Patrol, TheTogglesFlipTheirMarksAndOptions) {
    TovuriC& c = Start();
    TovuriM& m = MenuHolder();
    // Any value other than 0 will do; it makes the toggle's reset to 0 visible.
    TickStamp = 500;
    RunMenuCommand(MenuCommand::MNU_CHARASTOP);
    EXPECT_TRUE(m.Checked(MenuCommand::MNU_CHARASTOP));
    EXPECT_EQ(StopCheck, kTrue);
    EXPECT_EQ(TickStamp, 0);  // the standing tick refreshes at once
    EXPECT_TRUE(c.visible());
    EXPECT_EQ(c.CRIMG(0).left(), 0);
    // The doubles can be compared exactly, since a standing tick must leave them untouched and not
    // merely close.
    const double left = c.Left(), top = c.Top();
    WalkTick();  // stands where it is: its window is its place
    EXPECT_EQ(c.Left(), left);
    EXPECT_EQ(c.Top(), top);
    EXPECT_FALSE(AuxiliaryWindowLoaded());
    RunMenuCommand(MenuCommand::MNU_CHARASTOP);
    EXPECT_FALSE(m.Checked(MenuCommand::MNU_CHARASTOP));
    EXPECT_EQ(StopCheck, kFalse);
    EXPECT_FALSE(AuxiliaryWindowLoaded());

    RunMenuCommand(MenuCommand::MNU_AutoChaing);
    EXPECT_TRUE(m.Checked(MenuCommand::MNU_AutoChaing));
    EXPECT_EQ(AutoChaingChara, kTrue);
    RunMenuCommand(MenuCommand::MNU_AutoChaing);
    EXPECT_EQ(AutoChaingChara, kFalse);
}

// A menu made afresh shows no marks: the toggles still turn off what the options say is on.
TEST_F(Patrol, TheTogglesFlipTheOptionsWhateverTheMenuShows) {
    Start();
    // The new holder's marks are off while both options are set to on. A toggle that worked from
    // the mark would switch on what is on already; one that works from the option ends at kFalse
    // with the mark still off, as checked here.
    InstallMenuHolder(std::make_unique<TovuriM>());
    TovuriM& m = MenuHolder();
    StopCheck = kTrue;
    AutoChaingChara = kTrue;
    RunMenuCommand(MenuCommand::MNU_CHARASTOP);
    EXPECT_EQ(StopCheck, kFalse);
    EXPECT_FALSE(m.Checked(MenuCommand::MNU_CHARASTOP));
    EXPECT_FALSE(StayInPlace());
    RunMenuCommand(MenuCommand::MNU_AutoChaing);
    EXPECT_EQ(AutoChaingChara, kFalse);
    EXPECT_FALSE(m.Checked(MenuCommand::MNU_AutoChaing));
}

TEST_F(Patrol, TheTrayIgnoresTheMouseWhileADialogIsOpen) {
    TovuriC& c = Start();
    Recording();
    // The tray icon reports through WM_MOUSEMOVE with the mouse message in the low word of lParam,
    // where a real pointer move has its x position.
    const LPARAM right = MAKELPARAM(WM_RBUTTONDOWN, 0);
    // Held in an optional so that reset() can end the guard halfway through the test; in_place
    // builds it there without a copy.
    std::optional<DialogOpenGuard> open(std::in_place);
    SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, right);
    RunSoonActions();
    EXPECT_TRUE(recorded_.empty());
    open.reset();
    SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, right);
    RunSoonActions();
    EXPECT_EQ(recorded_, std::vector<MenuCommand>{MenuCommand::LauncherAtPointer});
    // Other tray messages (and real pointer moves over the member) do nothing.
    recorded_.clear();
    // Release, double-click and plain move messages must not be taken for a press. The values 5
    // and 31 stand for real pointer moves, to x 5 and x 31 at y 0.
    for (int message : {WM_MOUSEMOVE, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP, 5, 31})
        SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(message, 0));
    RunSoonActions();
    EXPECT_TRUE(recorded_.empty());
}

// A dialog that opens and closes while another is loaded (the about box over the alarm
// dialog, say) leaves the other one counted: the tray and the alarms go on waiting for it.
TEST_F(Patrol, ADialogClosedInsideAnotherLeavesTheOtherOpen) {
    TovuriC& c = Start();
    Recording();
    const LPARAM right = MAKELPARAM(WM_RBUTTONDOWN, 0);
    // Due at exactly the noon the fixture's clock shows, so nothing but an open dialog holds it
    // back. Armed stays 1 through the first AlarmCheck and drops to 0 at the one after the alarm
    // dialog is unloaded.
    Alarms[1].TimeHM = L"12:00";
    Alarms[1].Message = L"お昼です";
    Alarms[1].TimerSetType = 2;
    Alarms[1].Armed = 1;
    TodayYmd = host_.TodayYmd();
    c.Move(3000, 3000);  // wholly on the screen
    TovuriT alarm(nullptr);
    ASSERT_TRUE(alarm.Load());
    {
        // The inner dialog both opens and closes while the outer one is loaded. If closing it
        // cleared a plain flag instead of lowering a count, the next AnyDialogOpen would be false.
        TovuriA about(nullptr);
        ASSERT_TRUE(about.Load());
        EXPECT_TRUE(AnyDialogOpen());
        about.Unload();
    }
    EXPECT_TRUE(AnyDialogOpen()) << "the alarm dialog is still loaded";
    SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, right);
    RunSoonActions();
    EXPECT_TRUE(recorded_.empty());
    AlarmCheck();
    EXPECT_EQ(Alarms[1].Armed, 1) << "the alarm waits";

    alarm.Unload();
    EXPECT_FALSE(AnyDialogOpen());
    // The same message that was ignored above now gives its command, so it was the open dialog
    // that held it back.
    SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, right);
    RunSoonActions();
    EXPECT_EQ(recorded_, std::vector<MenuCommand>{MenuCommand::LauncherAtPointer});
    AlarmCheck();
    EXPECT_EQ(Alarms[1].Armed, 0) << "and comes once it is closed";
    // The alarm that has just come may have put the balloon up.
    CloseBalloonIfUp();
}

TEST_F(Patrol, TheTrayLeftPressClosesTheBalloonAndPopsTheMenuUp) {
    TovuriC& c = Start();
    ShowBalloon(L"こんにちは");
    // The pointer's place as the host reports it, fixed so that the menu does not depend on where
    // the real pointer is.
    host_.cursor = POINT{300, 200};
    // Has to be set before RunSoonActions, which does not return while the menu is up.
    WatchForMenu();
    SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(WM_LBUTTONDOWN, 0));
    RunSoonActions();
    EXPECT_TRUE(g_menuWasUp);
    EXPECT_EQ(TalkMode, 0);
    MSG posted{};
    // After the menu closes, a WM_USER message must be waiting for the character window. It is
    // still in the queue because RunSoonActions takes the holder's messages alone.
    EXPECT_TRUE(PeekMessageW(&posted, c.hwnd(), WM_USER, WM_USER, PM_REMOVE));
}

TEST_F(Patrol, MovementKeysMoveOnlyAMemberThatStaysInPlace) {
    TovuriC& c = Start();
    c.Move(3000, 1500);
    SendMessageW(c.hwnd(), WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(c.Left(), 3000);  // walking: it keeps its place
    // From here on the member stays in place, and the same keys move it.
    StopCheck = kTrue;
    // The furthest left and top a key move may reach; a step that would go beyond them stops
    // there.
    const double right = ui::ScreenWidth() - 480, bottom = ui::ScreenHeight() - 1020;
    // Mind the order: the table gives top before left, while Move takes left before top.
    struct Case { double top, left; int vk; double wantTop, wantLeft; };
    // A step is 480. From 3000 the left key gives 2520; from 195 it would give -285 and stops at
    // 0. From right - 90 a step would end at right + 390 and stops at right. Digits and number pad
    // keys act like the arrows, and Z moves nothing.
    const Case cases[] = {
        {1500, 3000, VK_LEFT, 1500, 2520},   {1500, 3000, '4', 1500, 2520},   {1500, 3000, VK_NUMPAD4, 1500, 2520},
        {1500, 195, VK_LEFT, 1500, 0},       {1500, 0, VK_LEFT, 1500, 0},
        {1500, 3000, VK_UP, 1020, 3000},     {300, 3000, '8', 0, 3000},      {1500, 3000, VK_RIGHT, 1500, 3480},
        {1500, right - 90, VK_NUMPAD6, 1500, right}, {1500, 3000, VK_DOWN, 1980, 3000},
        {bottom - 90, 3000, '2', bottom, 3000}, {1500, 3000, 'Z', 1500, 3000},
    };
    for (const Case& k : cases) {
        c.Move(k.left, k.top);
        SendMessageW(c.hwnd(), WM_KEYDOWN, k.vk, 0);
        EXPECT_EQ(c.Top(), k.wantTop) << k.vk << " from " << k.top << "," << k.left;
        EXPECT_EQ(c.Left(), k.wantLeft) << k.vk << " from " << k.top << "," << k.left;
    }
    // The stay-in-place tick holds the new place.
    c.Move(3000, 1500);
    SendMessageW(c.hwnd(), WM_KEYDOWN, VK_RIGHT, 0);
    // A tick that still remembered the old place would put the member back at 3000.
    WalkTick();
    EXPECT_EQ(c.Left(), 3480);
}

TEST_F(Patrol, EnterInStayInPlaceTogglesTheBalloonOnceAndStays) {
    TovuriC& c = Start();
    StopCheck = kTrue;
    c.Move(3000, 1500);
    // Posted and pumped, so the key goes through the message loop like a real one. Were it handled
    // twice on the way, the balloon would open and close again and TalkMode would be 0.
    PostMessageW(c.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    ui::DoEvents();
    EXPECT_EQ(TalkMode, 1);
    EXPECT_EQ(c.Left(), 3000);
    EXPECT_EQ(c.Top(), 1500);
    PostMessageW(c.hwnd(), WM_KEYDOWN, VK_RETURN, 0);
    ui::DoEvents();
    EXPECT_EQ(TalkMode, 0);
}

TEST_F(Patrol, FunctionKeysAnswerInTheCharacterTheBalloonAndTheMenuHolder) {
    TovuriC& c = Start();
    ShowBalloon(L"こんにちは");
    // Each of the three windows gets one F4 while commands still run for real, so three starts of
    // the same file must be on record.
    for (HWND w : {c.hwnd(), BalloonWindow().hwnd(), MenuHolder().hwnd()}) {
        PostMessageW(w, WM_KEYDOWN, VK_F4, 0);
        ui::DoEvents();
    }
    ASSERT_EQ(host_.fileStarts.size(), 3u);
    for (const auto& s : host_.fileStarts) EXPECT_EQ(s.file, ControlPanelFile());
    // Recording begins only now, so that the calls below are noted and start nothing. None must
    // leave no entry, which is why just two commands are expected after three calls.
    Recording();
    RunMenuCommand(MenuCommand::None);
    FunctionKeys(VK_F2, 0);
    FunctionKeys(VK_F3, 0);
    EXPECT_EQ(recorded_, (std::vector<MenuCommand>{MenuCommand::SaverSettings, MenuCommand::MNU_SAVER}));
}

TEST_F(Patrol, TheBalloonsLetterKeysReachTheirCommands) {
    Start();
    Recording();
    struct Case { int vk; MenuCommand command; };
    const Case cases[] = {
        {'N', MenuCommand::MNU_NAME}, {'D', MenuCommand::MNU_WhatTime}, {'C', MenuCommand::MNU_MN_Exec2},
        {'S', MenuCommand::MNU_TIMERSET}, {'L', MenuCommand::MNU_LAUNCHER}, {'I', MenuCommand::MNU_SYSTEMInfo},
        {'F', MenuCommand::MNU_CHARASTOP}, {'T', MenuCommand::MNU_MN_Exec1}, {'P', MenuCommand::MNU_JUNBI},
        {'A', MenuCommand::MNU_ABOUT}, {'H', MenuCommand::MNU_HELP}, {'U', MenuCommand::MNU_AutoChaing},
        {'E', MenuCommand::MNU_SAVER}, {'O', MenuCommand::SaverSettings}, {'X', MenuCommand::MNU_EXIT},
        {'W', MenuCommand::MNU_WINExit}, {'Q', MenuCommand::MNU_WINRST}, {'R', MenuCommand::MNU_Property},
    };
    TovuriF& f = BalloonWindow();
    for (const Case& k : cases) {
        // Each case starts with the balloon up and the record empty, so neither can be left over
        // from the key before.
        ShowBalloon(L"こんにちは");
        recorded_.clear();
        PostMessageW(f.hwnd(), WM_KEYDOWN, k.vk, 0);
        ui::DoEvents();
        EXPECT_EQ(recorded_, std::vector<MenuCommand>{k.command}) << static_cast<char>(k.vk);
        CloseBalloonIfUp();
    }
    // G, Enter and Escape close the balloon; a right press on it too. None is a command.
    recorded_.clear();
    // The cast gives the three elements one type; without it the list would mix char and int and
    // the loop would not compile.
    for (int vk : {int('G'), VK_RETURN, VK_ESCAPE}) {
        ShowBalloon(L"こんにちは");
        PostMessageW(f.hwnd(), WM_KEYDOWN, vk, 0);
        ui::DoEvents();
        EXPECT_EQ(TalkMode, 0) << vk;
    }
    ShowBalloon(L"こんにちは");
    SendMessageW(f.hwnd(), WM_RBUTTONDOWN, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(TalkMode, 0);
    EXPECT_TRUE(recorded_.empty());
}

TEST_F(Patrol, TheBalloonPopsTheMenuUpForMAltAndALeftPress) {
    Start();
    TovuriF& f = BalloonWindow();
    struct Way { const char* how; UINT msg; WPARAM wp; LPARAM lp; };
    // Bit 29 in the Alt entry's lParam is the flag that Windows sets while Alt is held.
    const Way ways[] = {
        {"M", WM_KEYDOWN, 'M', 0},
        {"Alt", WM_SYSKEYDOWN, VK_MENU, 1 << 29},
        {"left press", WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10)},
    };
    for (const Way& w : ways) {
        ShowBalloon(L"こんにちは");
        WatchForMenu();
        if (w.msg == WM_SYSKEYDOWN) {
            // Alt is held while the key goes down.
            BYTE keys[256];
            // The table is read first so that the other keys keep their state. The high bit, 0x80,
            // marks a key as down, and it is cleared again after the events so that later keys do
            // not count as pressed with Alt.
            GetKeyboardState(keys);
            keys[VK_MENU] = 0x80;
            SetKeyboardState(keys);
            PostMessageW(f.hwnd(), w.msg, w.wp, w.lp);
            ui::DoEvents();
            keys[VK_MENU] = 0;
            SetKeyboardState(keys);
        } else if (w.msg == WM_KEYDOWN) {
            PostMessageW(f.hwnd(), w.msg, w.wp, w.lp);
            ui::DoEvents();
        } else {
            // A sent press reaches the window at once and leaves its action in the holder's queue,
            // so RunSoonActions is enough. The posted keys above need the whole loop.
            SendMessageW(f.hwnd(), w.msg, w.wp, w.lp);
            RunSoonActions();
        }
        EXPECT_TRUE(g_menuWasUp) << w.how;
        CloseBalloonIfUp();
    }
}

// --- the keyboard in the dialogs ---------------------------------------------------------

LPARAM KeyData(int vk, bool alt, bool up) {
    // Builds the lParam of a keyboard message: repeat count 1 in the low word, the scan code from
    // bit 16, Alt held in bit 29. A release also sets bit 30, the key was down before, and bit 31,
    // it is coming up.
    LPARAM lp = 1 | (static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16);
    if (alt) lp |= 1 << 29;
    // The unsigned 1u keeps the value positive, so a 64-bit LPARAM gets bits 30 and 31 and no run
    // of sign bits above them.
    if (up) lp |= (1 << 30) | (1u << 31);
    return lp;
}

// Changes this thread's key table, the one GetKeyState reads, and leaves the other keys as they
// were. Each call with true needs one with false after it, or later keys count as pressed with
// Alt.
void SetAlt(bool down) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_MENU] = keys[VK_LMENU] = down ? 0x80 : 0;
    SetKeyboardState(keys);
}

// In the keyboard's order, each to the window with the focus at its moment: Alt and the key
// go down; once the loop has handled them (the next step), the key and Alt come up.
void AltKeyDown(int vk) {
    // The state is set before the messages are posted, so Alt already reads as down when the loop
    // handles them.
    SetAlt(true);
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, true, false));
    PostMessageW(GetFocus(), WM_SYSKEYDOWN, static_cast<WPARAM>(vk), KeyData(vk, true, false));
}
void AltKeyUp(int vk) {
    PostMessageW(GetFocus(), WM_SYSKEYUP, static_cast<WPARAM>(vk), KeyData(vk, true, true));
    SetAlt(false);
    // Alt is up by now, so its own release is a plain WM_KEYUP with the Alt bit clear.
    PostMessageW(GetFocus(), WM_KEYUP, VK_MENU, KeyData(VK_MENU, false, true));
}
// Both messages go to the window that has the focus at the time of posting, even if the key going
// down moves the focus elsewhere.
void PlainKey(int vk) {
    PostMessageW(GetFocus(), WM_KEYDOWN, static_cast<WPARAM>(vk), KeyData(vk, false, false));
    PostMessageW(GetFocus(), WM_KEYUP, static_cast<WPARAM>(vk), KeyData(vk, false, true));
}

// The dialog in front; the character window is not one.
ui::Form* DialogInFront() {
    // Null while the active window belongs to no form, or is the character window.
    ui::Form* f = ui::Form::FromHandle(GetActiveWindow());
    return f && f != &CharacterWindow() ? f : nullptr;
}

struct Dialog {
    const char* name;
    MenuCommand command;
};
const Dialog kDialogs[] = {
    {"properties", MenuCommand::MNU_Property},       {"preparation", MenuCommand::MNU_JUNBI},
    {"alarm", MenuCommand::MNU_TIMERSET},            {"system information", MenuCommand::MNU_SYSTEMInfo},
    {"about", MenuCommand::MNU_ABOUT},               {"launcher bar", MenuCommand::MNU_LAUNCHER},
};

// F4 starts the Control Panel in every dialog and leaves it open; Alt+F4 is the system's
// close: the dialog closes as by its close box and nothing starts.
TEST_F(Patrol, F4StartsTheControlPanelAndAltF4ClosesEveryDialog) {
    Start();
    for (const Dialog& d : kDialogs) {
        host_.starts.clear();
        host_.fileStarts.clear();
        // Kept as a handle, because the form may not be touched once it has closed; IsWindow can
        // still be asked about it.
        HWND window = nullptr;
        bool stayed = false;
        // Taken in the second step, after F4 has been handled and before Alt+F4 is posted. One
        // start here and still one at the end means that Alt+F4 added none. Both kinds of start
        // are counted, so one made the other way would show too.
        std::size_t startsAtF4 = 0;
        const ModalRun run = RunModalSteps<ui::Form>(
            &DialogInFront,
            {
                [&](ui::Form& f) {
                    window = f.hwnd();
                    PlainKey(VK_F4);
                },
                [&](ui::Form& f) {
                    stayed = f.visible();
                    startsAtF4 = host_.fileStarts.size() + host_.starts.size();
                    AltKeyDown(VK_F4);
                },
                [&](ui::Form&) { AltKeyUp(VK_F4); },
            },
            [&] { RunMenuCommand(d.command); }, [](ui::Form& f) { f.Unload(); }, ModalOptions{8000, false, true});
        EXPECT_TRUE(stayed) << d.name;
        EXPECT_EQ(startsAtF4, 1u) << d.name;
        EXPECT_TRUE(host_.starts.empty()) << d.name;
        ASSERT_EQ(host_.fileStarts.size(), 1u) << d.name << ": Alt+F4 starts nothing";
        EXPECT_EQ(host_.fileStarts[0].file, ControlPanelFile()) << d.name;
        EXPECT_FALSE(run.gaveUp) << d.name << " closed by Alt+F4";
        EXPECT_FALSE(IsWindow(window)) << d.name;
        // Checked inside the loop, since a dialog still counted as open would also spoil the cases
        // after it.
        EXPECT_FALSE(AnyDialogOpen()) << d.name;
    }
}

bool InMenuMode() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
}

// A mnemonic, then typing and Enter or Escape, as a keyboard user goes: the keys after the
// mnemonic reach the dialog, no menu mode comes between, and the dialog closes by its button.
TEST_F(Patrol, AfterAMnemonicTheNextKeysReachTheDialog) {
    Start();
    struct Case {
        const char* name;
        MenuCommand command;
        int letter;
        const wchar_t* typed;
        int closeKey;  // 0: the mnemonic's button closes the dialog
        bool help;     // the letter opens the help
    };
    const Case cases[] = {
        {"properties: the delay field's label", MenuCommand::MNU_Property, 'W', L"7", VK_RETURN, false},
        {"preparation: help", MenuCommand::MNU_JUNBI, 'H', L"", VK_ESCAPE, true},
        {"alarm: help", MenuCommand::MNU_TIMERSET, 'H', L"", VK_ESCAPE, true},
        {"system information: help", MenuCommand::MNU_SYSTEMInfo, 'H', L"", VK_ESCAPE, true},
        {"about: OK", MenuCommand::MNU_ABOUT, 'O', L"", 0, false},
    };
    for (const Case& c : cases) {
        host_.helps.clear();
        // Starts at 10 so that the typed 7 is a real change. A result of 7 also shows that the
        // digit replaced the old text, since adding it to the 10 would give another number.
        kesomaru::AutoRerunTime = 10;
        bool menuMode = false;
        // Notes menu mode and ends it at once, so that the keys of the next steps go to the dialog
        // and one failure does not stall the whole run.
        auto noMenu = [&] {
            if (!InMenuMode()) return;
            menuMode = true;
            EndMenu();
        };
        const ModalRun run = RunModalSteps<ui::Form>(
            &DialogInFront,
            {
                [&](ui::Form&) { AltKeyDown(c.letter); },
                [&](ui::Form&) { AltKeyUp(c.letter); },
                [&](ui::Form&) {
                    noMenu();
                    // The characters are used as virtual-key codes. That works for digits and
                    // capital letters, whose codes are the same; other characters would press a
                    // different key.
                    for (const wchar_t* t = c.typed; *t; ++t) PlainKey(*t);
                },
                [&](ui::Form&) {
                    noMenu();
                    if (c.closeKey) PlainKey(c.closeKey);
                },
                [&](ui::Form&) { noMenu(); },
            },
            [&] { RunMenuCommand(c.command); }, [](ui::Form& f) { f.Unload(); }, ModalOptions{8000, false, true});
        noMenu();
        EXPECT_FALSE(menuMode) << c.name;
        EXPECT_FALSE(run.gaveUp) << c.name << ": closed by its button";
        EXPECT_EQ(host_.helps.size(), c.help ? 1u : 0u) << c.name;
        // The cases without typed text never enter the delay field, so there is nothing to compare
        // for them.
        if (*c.typed) {
            EXPECT_EQ(kesomaru::AutoRerunTime, 7) << c.name << ": the typed delay, taken at OK";
        }
    }
}


// --- see-through: the desktop shows around the member and the balloon, never a copy ---

constexpr COLORREF kGround = RGB(0, 128, 128);  // a desktop no icon of the members uses
// A second ground, to tell pixels that really show the desktop from a stored copy of the first
// one.
constexpr COLORREF kOtherGround = RGB(128, 0, 128);

// A plain coloured window standing in for the desktop under the member.
struct Patch : ui::Form {
    explicit Patch(COLORREF c) : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, c, false}) {}
};

// Lets the windows paint and the X server catch up.
void Settle() {
    // Ten rounds with 10 ms sleeps, because one pass handles what is queued at that moment and
    // painting may bring more messages.
    for (int i = 0; i < 10; ++i) {
        ui::DoEvents();
        Sleep(10);
    }
}

// What the screen shows at the member's cell: see-through pixels that do not show the
// ground (stale), and drawn pixels that do (the member missing).
struct CellOnScreen {
    int stale = 0, missing = 0;
};
CellOnScreen ReadCell(const TovuriC& c, COLORREF ground) {
    CellOnScreen out;
    // CRIMG is reached through a non-const reference; nothing is changed through it.
    TovuriC& w = const_cast<TovuriC&>(c);
    // The member has two images, and the one in view lies at 0, 0. Image 1 is taken if it is
    // there, otherwise image 0.
    const int inView = w.CRIMG(1).top() == 0 && w.CRIMG(1).left() == 0 ? 1 : 0;
    const DrawnCells cells = ReadDrawnCells(w.CRIMG(inView).picture());
    RECT r{};
    GetWindowRect(c.hwnd(), &r);
    // Taken straight from GetDC, so that this reading does not disturb ui::ScreenDCUses, which the
    // tests expect to stay the same.
    HDC screen = GetDC(nullptr);  // the test's own look at the screen
    for (int y = 0; y < cells.height; ++y)
        for (int x = 0; x < cells.width; ++x) {
            // Compares by colour alone, so the ground must be a colour that the member's picture
            // does not contain; otherwise drawn pixels would count as missing.
            const bool shows = GetPixel(screen, r.left + x, r.top + y) == ground;
            if (cells.at(x, y)) out.missing += shows;
            else out.stale += !shows;
        }
    ReleaseDC(nullptr, screen);
    return out;
}

class SeeThrough : public Patrol {
protected:
    TovuriC& StartOverGround() {
        // The ground is shown after the character window and could cover it, so the member is then
        // made topmost, keeping its place, its size and the current activation.
        TovuriC& c = Start();
        ground_.Move(0, 0, 9000, 6000);
        ground_.Show();
        SetWindowPos(c.hwnd(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        return c;
    }
    Patch ground_{kGround};
};

TEST_F(SeeThrough, TheGroundShowsAroundTheMemberAfterKeyMovesAndAfterItChanges) {
    TovuriC& c = StartOverGround();
    StopCheck = kTrue;
    c.Move(1500, 1500);
    Settle();
    // Read after the first painting has settled. The count must be the same at the end, after all
    // moves and the change of ground.
    const long reads = ui::ScreenDCUses();
    // Moves that end over part of the old place.
    struct Case { const char* what; double left, top; int vk; double wantLeft, wantTop; };
    // From 195 a step of 480 is cut to 195 and from 300 to 300, so the new place partly covers the
    // old one. Pixels carried along from there would show up as stale.
    const Case cases[] = {
        {"left, stopped at the edge", 195, 1500, VK_LEFT, 0, 1500},
        {"up, stopped at the edge", 1500, 300, VK_UP, 1500, 0},
        {"right", 1500, 1500, VK_RIGHT, 1980, 1500},
    };
    for (const Case& k : cases) {
        c.Move(k.left, k.top);
        SendMessageW(c.hwnd(), WM_KEYDOWN, k.vk, 0);
        Settle();
        EXPECT_EQ(c.Left(), k.wantLeft) << k.what;
        EXPECT_EQ(c.Top(), k.wantTop) << k.what;
        const CellOnScreen cell = ReadCell(c, kGround);
        EXPECT_EQ(cell.stale, 0) << k.what;
        EXPECT_EQ(cell.missing, 0) << k.what;
    }
    // The desktop under it changes: the see-through pixels show the new one at once,
    // with no tick in between.
    ground_.SetBackColor(kOtherGround);
    Settle();
    EXPECT_EQ(ReadCell(c, kOtherGround).stale, 0);
    EXPECT_EQ(ui::ScreenDCUses(), reads) << "nothing under the member was read";
    StopCheck = kFalse;
}

TEST_F(SeeThrough, TalkingTicksWithAnotherWindowActiveNeitherHideNorReadAnything) {
    TovuriC& c = StartOverGround();
    c.Move(1500, 1500);
    ShowBalloon(L"こんにちは");
    Patch other(RGB(200, 0, 0));
    other.Move(10500, 7500, 1500, 1500);
    other.Show();
    SetActiveWindow(other.hwnd());
    Settle();
    // The condition under test: the ticks must run while the active window differs from the one
    // recorded when the balloon was shown.
    ASSERT_NE(GetActiveWindow(), ActiveAtShow);
    // Every hide or show of the member or the balloon, seen as it happens.
    static int shows = 0;
    shows = 0;
    // This hook sees sent messages before the window procedure does, so a hide followed at once by
    // a show counts as two. Checking visible() afterwards would miss both.
    HHOOK hook = SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int code, WPARAM wp, LPARAM lp) -> LRESULT {
            const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
            if (code == HC_ACTION && m->message == WM_SHOWWINDOW &&
                (m->hwnd == CharacterWindow().hwnd() || m->hwnd == BalloonWindow().hwnd()))
                ++shows;
            return CallNextHookEx(nullptr, code, wp, lp);
        },
        nullptr, GetCurrentThreadId());
    const long reads = ui::ScreenDCUses();
    for (int i = 0; i < 50; ++i) TalkingTick();
    // Removed before the balloon is closed, which would otherwise be counted as a hide.
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(ui::ScreenDCUses(), reads);
    EXPECT_TRUE(c.visible());
    EXPECT_TRUE(BalloonWindow().visible());
    // Around the outline the ground shows, and it follows a change of the ground.
    ground_.SetBackColor(kOtherGround);
    Settle();
    TovuriF& f = BalloonWindow();
    RECT r{};
    GetWindowRect(f.hwnd(), &r);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetPixel(screen, r.left, r.top), kOtherGround) << "the corner outside the outline";
    // The right and bottom of a window rectangle lie just outside the window, hence the 1 taken
    // off to reach its last pixel.
    EXPECT_EQ(GetPixel(screen, r.right - 1, r.bottom - 1), kOtherGround);
    EXPECT_EQ(GetPixel(screen, (r.left + r.right) / 2, r.bottom - 2), RGB(255, 255, 255)) << "the body";
    ReleaseDC(nullptr, screen);
    CloseBalloonIfUp();
}

// --- menus and dialogs from the pointer and the keys open outside the ticks -------------

// The moment the menu or the about box comes up (the menu tells its owner; the box shows
// itself): whether the walk tick was running then. A watch then counts the walk ticks
// while it stays up for half a second, and closes it.
struct WhileOpen {
    bool seen = false;
    // Starts as true, so that a way in which nothing opened fails this check too and does not pass
    // by default.
    bool inTick = true;
    int ticksAtOpen = 0, ticksAtClose = 0;
    int looks = 0;
};
WhileOpen g_open;
// Never set back to 0; the test uses the difference between two readings.
int g_walkTicks = 0;
// SeeWhatOpens reads through this pointer, so it has to be set before the hook is installed.
ui::Timer* g_walkTimer = nullptr;

LRESULT CALLBACK SeeWhatOpens(int code, WPARAM wp, LPARAM lp) {
    const CWPSTRUCT* m = reinterpret_cast<const CWPSTRUCT*>(lp);
    // A menu announces itself to its owner with WM_ENTERMENULOOP. For the about box it is
    // WM_SHOWWINDOW with a nonzero wParam, meaning that it is being shown and not hidden.
    const bool opens = m->message == WM_ENTERMENULOOP ||
                       (m->message == WM_SHOWWINDOW && m->wParam && AboutBoxForm() && m->hwnd == AboutBoxForm()->hwnd());
    // The first opening alone is recorded, so later messages cannot overwrite the tick count taken
    // at that moment.
    if (code == HC_ACTION && opens && !g_open.seen) g_open = WhileOpen{true, g_walkTimer->running(), g_walkTicks, 0, 0};
    return CallNextHookEx(nullptr, code, wp, lp);
}

void CALLBACK CloseWhatOpened(HWND, UINT, UINT_PTR id, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const bool menu = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
    TovuriA* box = AboutBoxForm();
    // The order matters: looks goes up only while something seen is still up. Five looks at 100 ms
    // make the half second.
    if (!g_open.seen || (!menu && !box) || ++g_open.looks < 5) return;
    // The count is taken before anything closes, as closing lets the blocked call go on.
    g_open.ticksAtClose = g_walkTicks;
    KillTimer(nullptr, id);
    if (menu) EndMenu();
    if (box) box->Unload();
}

TEST_F(Patrol, APointerOrKeyDialogOrMenuOpensAfterTheTickAndTheWalkGoesOn) {
    TovuriC& c = Start();
    host_.cursor = POINT{300, 200};
    Members[CharaNo].TokuiWaza = L"6";  // the about box
    g_walkTimer = &c.Timer1;
    // Wraps the normal walk tick to count it; the walk itself goes on as usual.
    c.Timer1.SetHandler([] {
        ++g_walkTicks;
        WalkTick();
    });
    // At 20 ms about 25 ticks fit into the half second. The check below asks for 3, which leaves
    // room for a slow machine.
    c.Timer1.SetInterval(20);
    struct Way { const char* what; bool balloon; UINT msg; WPARAM wp; LPARAM lp; };
    const Way ways[] = {
        {"right press, special move", false, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)},
        {"balloon key A", true, WM_KEYDOWN, 'A', 0},
        {"balloon key M", true, WM_KEYDOWN, 'M', 0},
        {"balloon left press", true, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10)},
        {"tray left press", false, WM_MOUSEMOVE, 0, MAKELPARAM(WM_LBUTTONDOWN, 0)},
    };
    for (const Way& w : ways) {
        // With true, the tick's own event handling delivers the press, and the opening must still
        // wait until that tick is over. With false, the press comes through the ordinary loop.
        for (bool insideTick : {true, false}) {
            SCOPED_TRACE(std::string(w.what) + (insideTick ? ", inside a tick" : ", after it"));
            c.Move(0, 960);
            if (w.balloon) ShowBalloon(L"こんにちは");
            g_open = WhileOpen{};
            c.Timer1.SetEnabled(true);
            const UINT_PTR watch = SetTimer(nullptr, 0, 100, &CloseWhatOpened);
            HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, &SeeWhatOpens, nullptr, GetCurrentThreadId());
            // Posted, not sent, so that the press waits in the queue for whichever loop is to
            // deliver it.
            PostMessageW(w.balloon ? BalloonWindow().hwnd() : c.hwnd(), w.msg, w.wp, w.lp);
            if (insideTick) c.Timer1.Fire();  // its events deliver the press
            // ticksAtClose is above 0 once the watch has closed what opened. If nothing opens, the
            // loop gives up after 300 rounds of 10 ms, about three seconds.
            for (int i = 0; i < 300 && !(g_open.seen && g_open.ticksAtClose); ++i) {
                ui::DoEvents();
                Sleep(10);
            }
            // Needed when nothing opened, because the watch stops itself only when it closes
            // something.
            KillTimer(nullptr, watch);
            UnhookWindowsHookEx(hook);
            c.Timer1.SetEnabled(false);
            EXPECT_TRUE(g_open.seen);
            EXPECT_FALSE(g_open.inTick);
            EXPECT_GE(g_open.ticksAtClose - g_open.ticksAtOpen, 3) << "the walk ticks on while it is up";
            CloseBalloonIfUp();
            DropQuit();
        }
    }
    g_walkTimer = nullptr;
}

// --- the tray menu without the foreground ------------------------------------------

// Once the menu is up, the watch makes the system report a key or button going down with
// the pointer at a point; the menu must close by itself, else the watch ends it.
struct PressWhileUp {
    int key = 0;
    POINT at{};
    bool up = false, pressed = false, closedByWatch = false;
    int looks = 0;
};
PressWhileUp g_press;
// The callback gets no context argument, so it finds the test's host through this pointer, which
// is set for the length of that test.
TestHost* g_pressHost = nullptr;

void CALLBACK PressWhileMenuIsUp(HWND, UINT, UINT_PTR id, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    const bool up = GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
    // Works in two stages. First it waits for the menu, giving up after 30 looks; then it presses
    // once and counts again from 0 to see whether the menu goes away.
    if (!g_press.pressed) {
        if (up) {
            g_press.up = g_press.pressed = true;
            g_press.looks = 0;
            g_pressHost->cursor = g_press.at;
            g_pressHost->keys[g_press.key] = true;
        } else if (++g_press.looks > 30) {
            KillTimer(nullptr, id);
        }
        return;
    }
    if (up && ++g_press.looks > 15) {  // a second and a half: it stays
        g_press.closedByWatch = true;
        EndMenu();
        KillTimer(nullptr, id);
    }
}

TEST_F(Patrol, TheTrayMenuShowsWithoutTheForegroundAndStillClosesOnEscapeOrAClickElsewhere) {
    TovuriC& c = Start();
    // A menu whose owner is not in the foreground is not told of clicks elsewhere by the system,
    // so it has to notice the key or button through the host.
    host_.refuseForeground = true;
    g_pressHost = &host_;
    struct Way { const char* what; int key; POINT at; bool closes; };
    // The menu comes up at the pointer, 300, 200. The point 310, 205 is 10 to the right and 5 down
    // and so lies on the menu, while 900, 700 and 40, 700 are away from it.
    const Way ways[] = {
        {"Escape", VK_ESCAPE, {300, 200}, true},
        {"a click elsewhere", VK_LBUTTON, {900, 700}, true},
        {"a right click elsewhere", VK_RBUTTON, {40, 700}, true},
        {"a click on the menu itself", VK_LBUTTON, {310, 205}, false},
    };
    for (const Way& w : ways) {
        SCOPED_TRACE(w.what);
        host_.keys.clear();
        host_.cursor = POINT{300, 200};
        host_.foregroundAsked.clear();
        // Sets the key and the point; the remaining members go back to their defaults for each
        // way.
        g_press = PressWhileUp{w.key, w.at};
        const UINT_PTR watch = SetTimer(nullptr, 0, 100, &PressWhileMenuIsUp);
        SendMessageW(c.hwnd(), WM_MOUSEMOVE, 0, MAKELPARAM(WM_LBUTTONDOWN, 0));
        RunSoonActions();
        // The watch stops itself when it gives up or ends the menu, but not when the menu closes
        // on its own.
        KillTimer(nullptr, watch);
        EXPECT_EQ(host_.foregroundAsked, std::vector<HWND>{c.hwnd()});
        EXPECT_TRUE(g_press.up) << "the menu shows although the foreground was refused";
        // The watch has to end the menu only in the case of the click on the menu itself, which
        // must leave it up.
        EXPECT_EQ(g_press.closedByWatch, !w.closes);
    }
    host_.keys.clear();
    g_pressHost = nullptr;
}

TEST(Commands, TheAboutBoxClosesTheBalloonFirst) {
    TestHost host;
    ResetStore();
    ResetState();
    TovuriC& c = CreatePatrolWindow();
    ASSERT_TRUE(c.Load());
    c.Timer1.SetEnabled(false);
    ShowBalloon(L"こんにちは");
    ASSERT_EQ(TalkMode, 1);

    struct Seen {
        bool acted = false;
        // A value that the check does not accept, so a callback that never ran cannot pass for a
        // closed balloon.
        std::int16_t talkMode = -5;
        bool balloonVisible = true;
        bool dialogOpen = false;
    };
    // Static because the timer's lambda can capture nothing; it is refilled with defaults right
    // below.
    static Seen seen;
    seen = Seen{};
    DropQuitMessages();
    const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR id, DWORD) {
        // Stopped first, since the DoEvents below handles messages and could otherwise call this
        // again.
        KillTimer(nullptr, id);
        TovuriA* box = AboutBoxForm();
        if (!box) return;
        // Read while the box is open, the moment that matters: after RunMenuCommand returns, a
        // balloon closed too late would look the same.
        seen = Seen{true, TalkMode, BalloonWindow().visible(), AnyDialogOpen()};
        PostMessageW(box->hwnd(), WM_KEYDOWN, VK_F4, 0);  // the function keys work here too
        // Lets the posted F4 be handled before Unload takes away the window it was sent to.
        ui::DoEvents();
        box->Unload();
    });
    RunMenuCommand(MenuCommand::MNU_ABOUT);
    KillTimer(nullptr, timer);

    EXPECT_TRUE(seen.acted);
    EXPECT_EQ(seen.talkMode, 0);
    EXPECT_FALSE(seen.balloonVisible);
    EXPECT_TRUE(seen.dialogOpen);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_EQ(AboutBoxForm(), nullptr);
    ASSERT_EQ(host.fileStarts.size(), 1u);
    EXPECT_EQ(host.fileStarts[0].file, ControlPanelFile());
    // Without the fixture, the test unloads and destroys the window itself, in the same order as
    // TearDown.
    c.Unload();
    DestroyCharacterWindow();
}

}  // namespace
}  // namespace kesomaru
