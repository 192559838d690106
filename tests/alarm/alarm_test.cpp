#include "alarm/alarm_check.h"
#include "alarm/alarm_state.h"
#include "app/clock_tick.h"
#include "app/patrol_window.h"
#include "character/menu_holder.h"
#include "character/patrol_state.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"

#include <gtest/gtest.h>

#include <optional>

namespace kesomaru {
namespace {

// The program started for real at 09:59:00 on the virtual display, the member wholly on
// the screen; the test drives the clock tick.
class Alarm : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
        DropQuitMessages();
        host_.SetNow(2026, 12, 16, 9, 59, 0);
        RandomMessage = kFalse;
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        c_->Move(3000, 3000);
        RandomMessage = kFalse;  // no chatter unless a test asks for it
        for (AlarmEntry& a : Alarms) a.TimerSetType = 1;
    }
    void TearDown() override {
        CloseBalloonIfUp();
        c_->Unload();
        DestroyCharacterWindow();
        DropQuitMessages();
    }
    void Set(int n, const wchar_t* time, int type, const wchar_t* message) {
        Alarms[n].TimeHM = time;
        Alarms[n].TimerSetType = static_cast<std::int16_t>(type);
        Alarms[n].Message = message;
        Alarms[n].Armed = 1;
    }
    void TickAt(int hour, int minute, int second) {
        host_.SetNow(2026, 12, 16, hour, minute, second);
        ClockTick();
    }
    std::wstring Said() const { return TalkMode == 1 ? BalloonWindow().TOVURIF_MSG.caption() : L"(closed)"; }
    TestHost host_;
    TovuriC* c_ = nullptr;
};

TEST_F(Alarm, FiresAtItsTimeOnceADayAndAOnceAlarmSwitchesItselfOff) {
    Set(1, L"10:00", 3, L"時間ですよ！");
    Set(2, L"10:00", 2, L"お昼ですよ！");
    TickAt(9, 59, 59);
    EXPECT_EQ(TalkMode, 0);
    TickAt(10, 0, 0);
    // Both fire in the one tick; the later text stays.
    EXPECT_EQ(Said(), L"お昼ですよ！");
    EXPECT_EQ(Alarms[1].Armed, 0);
    EXPECT_EQ(Alarms[2].Armed, 0);
    EXPECT_EQ(Alarms[1].TimerSetType, 3);
    EXPECT_EQ(Alarms[2].TimerSetType, 1);  // once: now off
    CloseBalloonIfUp();
    TickAt(10, 0, 30);
    EXPECT_EQ(TalkMode, 0);  // done for today
    // The next day the daily one comes again, the once one does not.
    host_.SetNow(2026, 12, 17, 10, 0, 5);
    ClockTick();
    EXPECT_EQ(TodayYmd, L"20261217");
    EXPECT_EQ(Said(), L"時間ですよ！");
    EXPECT_EQ(Alarms[2].TimerSetType, 1);
    // Turning the clock back a day arms nothing again.
    CloseBalloonIfUp();
    host_.SetNow(2026, 12, 16, 10, 0, 5);
    ClockTick();
    EXPECT_EQ(TalkMode, 0);
}

TEST_F(Alarm, WaitsForADialogAndForTheMemberToBeWhollyOnTheScreen) {
    Set(3, L"10:00", 3, L"会議の時間！");
    std::optional<DialogOpenGuard> open(std::in_place);
    TickAt(10, 0, 0);
    EXPECT_EQ(TalkMode, 0);
    open.reset();
    c_->Move(-200, 3000);  // walking in from the left
    TickAt(10, 5, 0);
    EXPECT_EQ(TalkMode, 0);
    StopCheck = kTrue;  // standing there, it may talk
    TickAt(10, 5, 1);
    EXPECT_EQ(Said(), L"会議の時間！");  // however late
    EXPECT_TRUE(c_->visible());
    StopCheck = kFalse;
}

TEST_F(Alarm, PlaysItsSoundAfterTheMemberOrBeeps) {
    Members[1].Soundfile = L"C:\\cat.wav";
    host_.playableWaves = {{L"C:\\cat.wav", true}, {L"C:\\bell.wav", true}};
    struct Case { int check; const wchar_t* file; std::vector<std::wstring> played; int beeps; };
    const Case cases[] = {
        {1, L"C:\\bell.wav", {L"C:\\cat.wav", L"C:\\bell.wav"}, 0},
        {1, L"C:\\missing.wav", {L"C:\\cat.wav"}, 1},
        {0, L"C:\\bell.wav", {L"C:\\cat.wav"}, 0},
    };
    for (const Case& k : cases) {
        CloseBalloonIfUp();
        host_.played.clear();
        host_.beeps = 0;
        Set(4, L"11:00", 3, L"ベル");
        Alarms[4].SoundCheck = static_cast<std::int16_t>(k.check);
        Alarms[4].Soundfile = k.file;
        TickAt(11, 0, 0);
        EXPECT_EQ(host_.played, k.played) << k.file;
        EXPECT_EQ(host_.beeps, k.beeps) << k.file;
    }
}

// The stored sound check is outside input: any number but 0 is on, in the announcement and
// in the quiet full-screen path alike; what is no number reads as 0.
TEST_F(Alarm, AnyStoredSoundCheckButZeroPlaysTheSound) {
    host_.playableWaves = {{L"C:\\bell.wav", true}};
    struct Case { const wchar_t* stored; bool plays; };
    const Case cases[] = {{L"-1", true}, {L"1", true}, {L"2", true}, {L"0", false}, {L"", false}, {L"abc", false}};
    SaveSettings();
    int minute = 0;
    for (const Case& k : cases) {
        for (int fullScreen : {0, 1}) {
            CloseBalloonIfUp();
            host_.played.clear();
            host_.beeps = 0;
            WriteSetting(L"Alarm", L"Alarm04SoundCheck", k.stored);
            WriteSetting(L"Alarm", L"Alarm04Soundfile", L"C:\\bell.wav");
            WriteSetting(L"Alarm", L"Alarm04TimerSetType", L"3");
            LoadSettings();  // "abc" is repaired, the rest read
            ++minute;
            wchar_t time[6];
            swprintf(time, 6, L"11:%02d", minute);
            Alarms[4].TimeHM = time;
            Alarms[4].Armed = 1;
            FullScreenQuiet = static_cast<std::int16_t>(fullScreen);
            TickAt(11, minute, 0);
            FullScreenQuiet = 0;
            EXPECT_EQ(Alarms[4].Armed, 0) << "fired";
            EXPECT_EQ(host_.played, k.plays ? std::vector<std::wstring>{L"C:\\bell.wav"} : std::vector<std::wstring>{})
                << "stored \"" << WideToUtf8(k.stored) << "\", full screen " << fullScreen;
            EXPECT_EQ(host_.beeps, 0);
        }
    }
}

TEST_F(Alarm, ATimeThatIsNoTimeNeverFiresAndAnEmptyTextIsAnEmptyBalloon) {
    int day = 16;
    for (const wchar_t* bad : {L"１０:００", L"25:99", L"ab", L"", L"10:0", L"10:00:00"}) {
        Set(5, bad, 3, L"鳴らない");
        TickAt(23, 59, 59);
        EXPECT_EQ(TalkMode, 0) << bad;
        // The next day's re-arm leaves it unarmed.
        host_.SetNow(2026, 12, ++day, 0, 0, 1);
        ClockTick();
        EXPECT_EQ(Alarms[5].Armed, 0) << bad;
        EXPECT_EQ(TalkMode, 0) << bad;
    }
    host_.SetNow(2026, 12, 16, 11, 0, 0);
    TodayYmd = L"20261216";
    Set(5, L"12:00", 3, L"");
    Members[1].Message = L"どうするﾆｬﾝ!";
    TickAt(12, 0, 0);
    EXPECT_EQ(TalkMode, 1);
    EXPECT_EQ(BalloonWindow().TOVURIF_MSG.caption(), L"");
    EXPECT_EQ(BalloonWindow().Width(), 1440);
}

TEST_F(Alarm, TheChatterDueInTheSameTickLeavesTheAlarmsText) {
    Set(1, L"10:00", 3, L"時間ですよ！");
    RandomMessage = kTrue;
    LastChatter = 0;  // due now
    TickAt(10, 0, 0);
    EXPECT_EQ(Said(), L"時間ですよ！");
    TickAt(10, 0, 30);
    EXPECT_EQ(Said(), L"時間ですよ！");  // a minute's interval from the alarm
    TickAt(10, 1, 0);
    EXPECT_NE(Said(), L"時間ですよ！");
}

}  // namespace
}  // namespace kesomaru
