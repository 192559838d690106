#include "app/commands.h"
#include "app/patrol_window.h"
#include "character/auxiliary_window.h"
#include "character/tray_icon.h"
#include "core/settings.h"
#include "core/state.h"
#include "desktop/exit_commands.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/farewell.h"

#include <gtest/gtest.h>

#include <set>

namespace kesomaru {
namespace {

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

class Exit : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
        DropQuit();
        host_.SetNow(2026, 12, 16, 21, 0, 0);
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        // What the program holds now differs from what is stored.
        Members[6].Name = L"Zoë 🐧";
        host_.whileBoxShows = [this] {
            talkingAtBox_ = TalkMode;
            lineAtBox_ = BalloonWindow().TOVURIF_MSG.caption();
        };
    }
    void TearDown() override {
        if (c_ && c_->loaded()) c_->Unload();
        DestroyCharacterWindow();
        DropQuit();
    }
    static bool DropQuit() { return DropQuitMessages(); }
    TestHost host_;
    TovuriC* c_ = nullptr;
    std::int16_t talkingAtBox_ = 0;
    std::wstring lineAtBox_;
};

TEST_F(Exit, EndingThePatrolSaysGoodbyeSavesAndEnds) {
    JunbiWindow = kTrue;
    host_.answers = {IDOK};
    host_.draws = {0.0};
    RunMenuCommand(MenuCommand::MNU_EXIT);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L"Kesomaru を終了します。");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru Message");
    EXPECT_EQ(host_.boxes[0].flags, static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
    EXPECT_EQ(talkingAtBox_, 1);  // the parting line stays up while the box asks
    EXPECT_EQ(lineAtBox_, L"おやすみ！");
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
    EXPECT_EQ(ReadSetting(L"Control", L"JunbiWindow"), L"0");
    EXPECT_EQ(host_.helpCloses, 1);
    EXPECT_TRUE(host_.exits.empty());
    EXPECT_FALSE(TrayIconShown());
    EXPECT_FALSE(c_->loaded());
    EXPECT_FALSE(AuxiliaryWindowLoaded());
    EXPECT_TRUE(DropQuit());  // the message loop ends
}

TEST_F(Exit, ShutDownAndRestartCallTheSystemWithoutSaving) {
    struct Case { MenuCommand command; const wchar_t* text; UINT flags; };
    const Case cases[] = {{MenuCommand::MNU_WINExit, L"ｺﾝﾋﾟｭｰﾀの電源を切れる状態にします。", 0x41},
                          {MenuCommand::MNU_WINRST, L"ｺﾝﾋﾟｭｰﾀを再起動します。", 0x42}};
    for (const Case& k : cases) {
        if (!c_->loaded()) {
            DestroyCharacterWindow();
            DropQuit();
            c_ = &CreatePatrolWindow();
            ASSERT_TRUE(c_->Load());
            c_->Timer1.SetEnabled(false);
            c_->Timer2.SetEnabled(false);
            Members[6].Name = L"Zoë 🐧";
        }
        host_.boxes.clear();
        host_.exits.clear();
        host_.answers = {IDOK};
        RunMenuCommand(k.command);
        ASSERT_EQ(host_.boxes.size(), 1u);
        EXPECT_EQ(host_.boxes[0].text, k.text);
        EXPECT_EQ(host_.boxes[0].title, L"Kesomaru Message");
        EXPECT_EQ(talkingAtBox_, 1);
        EXPECT_EQ(host_.exits, std::vector<UINT>{k.flags});
        EXPECT_NE(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");  // not saved
        EXPECT_FALSE(c_->loaded());
        EXPECT_FALSE(TrayIconShown());
        EXPECT_TRUE(DropQuit());
    }
}

TEST_F(Exit, CancellingShutDownLeavesNoBalloonAndGoesOn) {
    for (MenuCommand command : {MenuCommand::MNU_WINExit, MenuCommand::MNU_WINRST, MenuCommand::MNU_EXIT}) {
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
    EXPECT_NE(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
}

TEST_F(Exit, CancellingTheEndFromThePreparationDialogLeavesBothWindowsNotTopmost) {
    for (HWND w : {c_->hwnd(), BalloonWindow().hwnd()})
        SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    JunbiWindow = kTrue;
    host_.answers = {IDCANCEL};
    RunMenuCommand(MenuCommand::MNU_EXIT);
    EXPECT_FALSE(GetWindowLongPtrW(c_->hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(GetWindowLongPtrW(BalloonWindow().hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(TalkMode, 0);
    EXPECT_TRUE(c_->loaded());
}

TEST_F(Exit, ClosingTheCharacterFromOutsideSaysFarewellAndSavesNothing) {
    ShowBalloon(L"こんにちは");
    SendMessageW(c_->hwnd(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(c_->loaded());
    EXPECT_FALSE(BalloonWindow().loaded());
    EXPECT_FALSE(AuxiliaryWindowLoaded());
    EXPECT_FALSE(TrayIconShown());
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_NE(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧");
    EXPECT_TRUE(DropQuit());
}

}  // namespace
}  // namespace kesomaru
