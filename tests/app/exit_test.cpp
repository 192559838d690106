/*
 * Checks how the patrol ends: the parting line chosen for the hour and balloon type, the question
 * box, the save of what is held in memory, the unloading of the windows and the quit message that
 * stops the message loop. TestHost supplies the clock, the random draws and the answers to boxes,
 * and records boxes and system exits for the tests to read. The window tests share the Exit
 * fixture, which loads a real patrol window and then changes a member's name so that memory and
 * store differ. Finding that name under Profile6CharaName afterwards therefore proves that a save
 * ran.
 */
#include "alarm/alarm_state.h"
#include "app/commands.h"
#include "app/patrol_window.h"
#include "character/auxiliary_window.h"
#include "character/patrol_state.h"
#include "character/tray_icon.h"
#include "core/settings.h"
#include "core/state.h"
#include "desktop/exit_commands.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "support/store_refuses.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/farewell.h"
#include "alarm/alarm_dialog.h"
#include "core/strings.h"
#include "dialogs/file_dialog.h"
#include "launcher/launcher_bar.h"
#include "preparation/preparation_dialog.h"
#include "support/modal_script.h"
#include "sysinfo/system_info_window.h"
#include "talk/properties_dialog.h"
#include "talk/talk_state.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <set>

namespace kesomaru {
namespace {

// The line depends on the clock, FukidashiType, the draw and the kind of end. The cases sit on the
// edges: 19:59:59 and 0:00:00 give a day line, 20:00:00 and 23:59:59 a night one. At noon a draw
// of 0.999 gives a different line for type 0 than for type 1, because the type decides how many
// rows the draw is spread over.
TEST(Farewell, DayUntilEightNightUntilMidnightFiveRowsForAFixedBalloon) {
    TestHost host;
    ResetState();
    struct Case { int hour, minute, second; int type; double draw; int kind; const wchar_t* line; };
    const Case cases[] = {
        {19, 59, 59, 0, 0.0, 1, L"やめちゃうの"},        {20, 0, 0, 0, 0.0, 1, L"おやすみ！"},
        {0, 0, 0, 0, 0.0, 1, L"やめちゃうの"},           {23, 59, 59, 0, 0.999, 1, L"失礼致しまーす！"},
        {12, 0, 0, 0, 0.999, 1, L"グッド バイバイ！"},    {12, 0, 0, 1, 0.999, 1, L"バイバイ！"},
        {21, 0, 0, 3, 0.999, 1, L"またねー！"},           {12, 0, 0, 0, 0.25, 1, L"またねー！"},
        {12, 0, 0, 0, 0.25, 2, L"やめるの？"},           {12, 0, 0, 0, 0.35, 2, L"またねー？"},
        {12, 0, 0, 0, 0.0, 3, L"再起動するよ"},          {12, 0, 0, 0, 0.55, 3, L"再起動致しまっせ"},
        {21, 0, 0, 0, 0.55, 3, L"再起動致しまっせ！"},    {21, 0, 0, 2, 0.45, 3, L"再起動だよ！"},
    };
    for (const Case& c : cases) {
        host.SetNow(2026, 12, 16, c.hour, c.minute, c.second);
        FukidashiType = static_cast<std::int16_t>(c.type);
        host.draws = {c.draw};
        EXPECT_EQ(FarewellLine(c.kind), c.line) << c.hour << ":" << c.minute << " type " << c.type << " draw " << c.draw;
    }
    // A fixed balloon takes only rows 1-5 and 51-55; the other all ten.
    for (int type : {0, 2}) {
        FukidashiType = static_cast<std::int16_t>(type);
        std::set<std::wstring> day, night;
        // A hundred evenly spaced draws, 0.00 to 0.99, put about ten on each of ten equal rows or
        // twenty on each of five. No row is missed, so the size of the set is the number of
        // distinct lines.
        for (int i = 0; i < 100; ++i) {
            host.SetNow(2026, 12, 16, 10, 0, 0);
            host.draws = {i / 100.0};
            day.insert(FarewellLine(1));
            host.SetNow(2026, 12, 16, 22, 0, 0);
            host.draws = {i / 100.0};
            night.insert(FarewellLine(1));
        }
        EXPECT_EQ(day.size(), type == 0 ? 10u : 5u);
        EXPECT_EQ(night.size(), type == 0 ? 10u : 5u);
    }
    // At night Windows' end says what the patrol's end says.
    for (int c = 51; c <= 60; ++c) EXPECT_EQ(FarewellLineAt(2, c), FarewellLineAt(1, c)) << c;
}

// Holds a loaded patrol window and a host that answers boxes from a script. A test that ends the
// patrol more than once must go through StartAgain in between, because c_ then refers to an
// unloaded window.
class Exit : public ::testing::Test {
protected:
    void SetUp() override {
        // Store, state and pending quit messages are cleared before the window loads, so that
        // nothing from an earlier test can pass for this one's save or end. The hour of 21:00
        // selects the night lines.
        ResetStore();
        ResetState();
        DropQuit();
        host_.SetNow(2026, 12, 16, 21, 0, 0);
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        // With both timers stopped, no tick can run in the middle of a case while a modal loop
        // handles messages.
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        // What the program holds now differs from what is stored.
        Members[6].Name = L"Zoë 🐧";
        // Runs while a box is up, the one moment to see the balloon beside the question: by the
        // time the command returns, the balloon has been closed or unloaded.
        host_.whileBoxShows = [this] {
            talkingAtBox_ = TalkMode;
            lineAtBox_ = BalloonWindow().TOVURIF_MSG.caption();
        };
    }
    void TearDown() override {
        // The test may have unloaded the window already, and c_ is null if SetUp stopped before
        // setting it.
        if (c_ && c_->loaded()) c_->Unload();
        DestroyCharacterWindow();
        // A quit message left in the queue would end the loop of a later test.
        DropQuit();
    }
    // Tells whether a quit message was pending as well as removing it, so it serves both as
    // clean-up and as the check that the patrol asked its loop to end. A true answer uses the
    // message up.
    static bool DropQuit() { return DropQuitMessages(); }
    // The patrol started again after a case ended it, with a change the store lacks.
    void StartAgain() {
        // In the first round of a loop the window from SetUp is still loaded, so nothing is done.
        if (c_->loaded()) return;
        DestroyCharacterWindow();
        DropQuit();
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        // Set after Load, so that nothing Load reads from the store can replace it.
        Members[6].Name = L"Zoë 🐧";
    }
    TestHost host_;
    TovuriC* c_ = nullptr;
    // Holds what was seen at the latest box and keeps it until another box shows.
    std::int16_t talkingAtBox_ = 0;
    std::wstring lineAtBox_;
};

TEST_F(Exit, EndingThePatrolSaysGoodbyeSavesAndEnds) {
    JunbiWindow = kTrue;
    host_.answers = {IDOK};
    // At 21:00 a draw of 0.0 picks the first night line, which is the one expected at the box
    // below.
    host_.draws = {0.0};
    RunMenuCommand(MenuCommand::MNU_EXIT);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L"Kesomaru を終了します。");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru Message");
    EXPECT_EQ(host_.boxes[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(talkingAtBox_, 1);  // the parting line stays up while the box asks
    EXPECT_EQ(lineAtBox_, L"おやすみ！");
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
    // The flag was kTrue before the command, so a stored 0 shows that the end clears it before
    // saving.
    EXPECT_EQ(ReadSetting(L"Control", L"JunbiWindow"), L"0");
    EXPECT_EQ(host_.helpCloses, 1);
    // Ending the patrol must leave Windows running, so no exit call may reach the host.
    EXPECT_TRUE(host_.exits.empty());
    EXPECT_FALSE(TrayIconShown());
    EXPECT_FALSE(c_->loaded());
    EXPECT_FALSE(AuxiliaryWindowLoaded());
    EXPECT_TRUE(DropQuit());  // the message loop ends
}

// Windows ending takes the patrol with it: what changed since the last save is stored first.
TEST_F(Exit, ShutDownAndRestartSaveThenCallTheSystem) {
    struct Case { MenuCommand command; const wchar_t* text; UINT flags; };
    const Case cases[] = {{MenuCommand::MNU_WINExit, L"ｺﾝﾋﾟｭｰﾀの電源を切れる状態にします。", 0x41},
                          {MenuCommand::MNU_WINRST, L"ｺﾝﾋﾟｭｰﾀを再起動します。", 0x42}};
    for (const Case& k : cases) {
        StartAgain();
        // The round before stored the same name. Without a fresh store, this round's check would
        // pass even if nothing were saved.
        ResetStore();
        JunbiWindow = kTrue;
        host_.boxes.clear();
        host_.exits.clear();
        host_.answers = {IDOK};
        RunMenuCommand(k.command);
        ASSERT_EQ(host_.boxes.size(), 1u);
        EXPECT_EQ(host_.boxes[0].text, k.text);
        EXPECT_EQ(host_.boxes[0].title, L"Kesomaru Message");
        EXPECT_EQ(talkingAtBox_, 1);
        // The whole list is compared, so the system must be called exactly once, with this
        // command's flags.
        EXPECT_EQ(host_.exits, std::vector<UINT>{k.flags});
        EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
        EXPECT_EQ(ReadSetting(L"Control", L"JunbiWindow"), L"0");
        EXPECT_FALSE(c_->loaded());
        EXPECT_FALSE(TrayIconShown());
        EXPECT_TRUE(DropQuit());
    }
}

TEST_F(Exit, CancellingShutDownLeavesNoBalloonAndGoesOn) {
    // Keeps the fixture's recorder, since the callback set below replaces it. The recorder runs
    // before the balloon is closed, so talkingAtBox_ is 1 in both variants.
    const auto lineUp = host_.whileBoxShows;
    // The parting line may close itself while the box asks (after AutoRerunTime seconds):
    // Cancel then opens nothing either.
    for (bool closedMeanwhile : {false, true})
    for (MenuCommand command : {MenuCommand::MNU_WINExit, MenuCommand::MNU_WINRST, MenuCommand::MNU_EXIT}) {
        host_.whileBoxShows = [&] {
            lineUp();
            if (closedMeanwhile) CloseBalloonIfUp();
        };
        host_.answers = {IDCANCEL};
        RunMenuCommand(command);
        EXPECT_EQ(talkingAtBox_, 1);
        EXPECT_EQ(TalkMode, 0);
        EXPECT_FALSE(BalloonWindow().visible());
        EXPECT_TRUE(c_->loaded());
        EXPECT_TRUE(c_->visible());
        EXPECT_TRUE(TrayIconShown());
        EXPECT_TRUE(host_.exits.empty());
        EXPECT_FALSE(DropQuit());
    }
    // The store is not reset between the six rounds, so one look at the end covers them together:
    // a cancelled end saves nothing.
    EXPECT_NE(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
}

TEST_F(Exit, CancellingTheEndFromThePreparationDialogLeavesBothWindowsNotTopmost) {
    // Both windows are made topmost first; otherwise the cleared style bit checked below would
    // prove nothing. The flags leave position, size and activation alone.
    for (HWND w : {c_->hwnd(), BalloonWindow().hwnd()})
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // The flag alone stands for the preparation dialog here; no dialog is opened.
    JunbiWindow = kTrue;
    host_.answers = {IDCANCEL};
    RunMenuCommand(MenuCommand::MNU_EXIT);
    EXPECT_FALSE(GetWindowLongPtrW(c_->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongPtrW(BalloonWindow().hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(TalkMode, 0);
    EXPECT_FALSE(BalloonWindow().visible()) << "the closed balloon stays out of sight";
    EXPECT_TRUE(c_->visible());
    EXPECT_TRUE(c_->loaded());
}

// The saves at the end of the patrol say when the store cannot be written; the patrol
// ends all the same.
TEST_F(Exit, EndsThatCannotSaveSaySoAndEndAllTheSame) {
    const std::wstring said = L"設定を保存できませんでした。\r" + SystemErrorText(ERROR_WRITE_PROTECT);
    struct Case { const char* what; std::function<void()> end; };
    const Case cases[] = {
        {"end of patrol", [] { RunMenuCommand(MenuCommand::MNU_EXIT); }},
        {"shut-down", [] { RunMenuCommand(MenuCommand::MNU_WINExit); }},
        {"closed from outside", [this] { SendMessageW(c_->hwnd(), WM_CLOSE, 0, 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StartAgain();
        host_.boxes.clear();
        // The menu ends use the first answer for their question and the second for the failure
        // message. Closing from outside asks nothing and needs just one.
        host_.answers = {IDOK, IDOK};
        {
            // The store refuses only within this block, so the next StartAgain loads from a
            // working one.
            StoreRefuses refusing(ERROR_WRITE_PROTECT);
            k.end();
        }
        ASSERT_FALSE(host_.boxes.empty());
        // The failure message is the last box, since the menu ends have shown their question
        // before it.
        const TestHost::Box& box = host_.boxes.back();
        EXPECT_EQ(box.text, said);
        EXPECT_EQ(box.title, L"Kesomaru");
        EXPECT_EQ(box.flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_FALSE(c_->loaded());
        EXPECT_FALSE(TrayIconShown());
        EXPECT_TRUE(DropQuit());
    }
}

// Windows ending the session: the settings are stored when it asks, without a box even
// when the store cannot be written, and the end is never refused.
TEST_F(Exit, TheEndOfTheWindowsSessionSavesWithoutABox) {
    // The question saves but must not unload, because the session may still go on.
    EXPECT_EQ(SendMessageW(c_->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), static_cast<LRESULT>(TRUE));
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
    EXPECT_TRUE(c_->loaded()) << "another program may still refuse the end";
    // Refused elsewhere: the patrol goes on, and the next end saves again.
    SendMessageW(c_->hwnd(), WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_TRUE(c_->loaded());
    EXPECT_FALSE(DropQuit());

    {
        // With the store refusing, the answer must still be TRUE, and the patrol must still close
        // once the end is confirmed.
        StoreRefuses refusing(ERROR_WRITE_PROTECT);
        EXPECT_EQ(SendMessageW(c_->hwnd(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), static_cast<LRESULT>(TRUE));
        SendMessageW(c_->hwnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    }
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_FALSE(c_->loaded());
    EXPECT_FALSE(TrayIconShown());
    EXPECT_TRUE(DropQuit());

    // The end announced without the question first (a forced end) saves at the close.
    StartAgain();
    // The name has been in the store since the first question above, so it can no longer prove a
    // save. A changed alarm field serves instead: index 2 is read back as Alarm02.
    Alarms[2].TimerSetType = 2;
    SendMessageW(c_->hwnd(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(c_->loaded());
    EXPECT_EQ(ReadSetting(L"Alarm", L"Alarm02TimerSetType"), L"2");
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(Exit, ClosingTheCharacterFromOutsideSavesAndSaysFarewell) {
    // With a balloon up and the preparation flag set, the close has both to clean up. Unlike the
    // menu command it asks nothing, which is why no box may appear.
    ShowBalloon(L"こんにちは");
    JunbiWindow = kTrue;
    SendMessageW(c_->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(c_->loaded());
    EXPECT_FALSE(BalloonWindow().loaded());
    EXPECT_FALSE(AuxiliaryWindowLoaded());
    EXPECT_FALSE(TrayIconShown());
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
    EXPECT_EQ(ReadSetting(L"Control", L"JunbiWindow"), L"0");
    EXPECT_TRUE(DropQuit());
}

// Closed from outside while dialogs are open: each closes, and any dialog opened from it,
// so that every modal loop ends and nothing stays loaded behind the ended patrol.
TEST_F(Exit, ClosingTheCharacterFromOutsideClosesEveryDialog) {
    using Find = bool (*)();
    struct Case {
        const char* what;
        MenuCommand open;
        Find up;
        bool withFileDialog;  // a file dialog opened from it is up too
    };
    const Case cases[] = {
        {"preparation", MenuCommand::MNU_JUNBI, [] { return PreparationForm() != nullptr; }, false},
        {"preparation and its file dialog", MenuCommand::MNU_JUNBI, [] { return PreparationForm() != nullptr; }, true},
        {"launcher bar", MenuCommand::MNU_LAUNCHER, [] { return LauncherBarForm() != nullptr; }, false},
        {"system information", MenuCommand::MNU_SYSTEMInfo, [] { return SystemInfoForm() != nullptr; }, false},
        {"alarm and its file dialog", MenuCommand::MNU_TIMERSET, [] { return AlarmForm() != nullptr; }, true},
        {"properties", MenuCommand::MNU_Property, [] { return PropertiesForm() != nullptr; }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        StartAgain();
        // Cleared after the restart, so that the name found below was stored by this case and not
        // by the one before.
        ResetStore();
        bool closed = false, fileDialogUp = false;
        // Notes whether the file dialog is up before the close takes it down. The closed flag is
        // set before sending, since SendMessageW returns only after the window has handled the
        // close, and a step running meanwhile must not send another.
        std::function<void()> closeFromOutside = [&] {
            fileDialogUp = FileDialogForm() != nullptr;
            closed = true;
            SendMessageW(c_->hwnd(), WM_CLOSE, 0, 0);
        };
        // The command blocks in the dialog's modal loop, so the close has to come from the step
        // callback that runs inside that loop. The last callback unloads any form still open, so
        // that a dialog that fails to close cannot hold up the test.
        const ModalRun run = RunModal(
            [&] { RunMenuCommand(k.open); },
            [&] {
                // Nothing is done until the dialog is up, nor again once the close has been sent.
                if (closed || !k.up()) return false;
                if (!k.withFileDialog) {
                    closeFromOutside();
                } else if (!FileDialogForm()) {
                    ChooseFile({});  // its own loop: the next step runs inside it
                } else {
                    closeFromOutside();
                }
                return true;
            },
            [&] {
                // The file dialog comes first because it was opened from one of the others.
                for (ui::Form* f : std::initializer_list<ui::Form*>{FileDialogForm(), PreparationForm(), LauncherBarForm(),
                                                                    SystemInfoForm(), AlarmForm(), PropertiesForm()})
                    if (f) f->Unload();
                return true;
            },
            {.giveUpMs = 15000});
        EXPECT_FALSE(run.gaveUp);
        EXPECT_TRUE(closed);
        // Guards the case itself: the file dialog must have been up exactly in the cases that ask
        // for it.
        EXPECT_EQ(fileDialogUp, k.withFileDialog);
        EXPECT_FALSE(k.up());
        EXPECT_EQ(FileDialogForm(), nullptr);
        EXPECT_FALSE(c_->loaded());
        EXPECT_FALSE(TrayIconShown());
        EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧") << "saved before the dialogs closed";
        EXPECT_TRUE(DropQuit());
    }
}

}  // namespace
}  // namespace kesomaru
