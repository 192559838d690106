/*
 * Checks the program's global state against literal expected values. The first test writes the
 * start values for three given directories and reads the tables back, the second spoils single
 * fields and lets RepairAfterLoad mend them, and the third probes the index limits of the tables.
 * The tables are shared globals, so the first two tests begin with WriteStartValues, which gives
 * them a known state before they compare or spoil anything.
 */
#include "alarm/alarm_state.h"
#include "app/app_state.h"
#include "app/start_values.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "desktop/desktop_state.h"
#include "host/test_host.h"
#include "launcher/launcher_state.h"
#include "preparation/preparation_state.h"
#include "talk/talk_state.h"

#include <gtest/gtest.h>

namespace kesomaru {
namespace {

TEST(StartValues, MembersLaunchersAlarmsAndOptions) {
    TestHost h;
    // The clock is set before the start values are written, because TodayYmd is expected to be
    // 20261216 further down.
    h.SetNow(2026, 12, 16, 9, 30, 0);
    // The three directories sit on different drives, so each path checked below shows which
    // argument it was built from. Only the last one ends in a backslash.
    WriteStartValues(L"C:\\windows", L"D:\\work", L"E:\\kesomaru\\");

    struct M { const wchar_t* name; const wchar_t* message; int move, secnd; const wchar_t* waza; };
    const M members[] = {{L"ニャモン", L"どうするﾆｬﾝ!", 1, 30, L"0"}, {L"トサカン", L"コケコッコー", 3, 50, L"1"},
                         {L"Ｋ・Ｚ", L"どうするワン", 2, 40, L"2"},   {L"クルミン", L"チュピチュピ", 10, 1, L"3"},
                         {L"ハサミオ", L"チョキンチョ", 1, 1, L"4"},  {L"新入隊員", L"はじめまして", 1, 20, L"5"}};
    // Members counts from 1 and the local array from 0, hence members[n - 1].
    for (int n = 1; n <= 6; ++n) {
        const M& m = members[n - 1];
        EXPECT_EQ(Members[n].Name, m.name);
        EXPECT_EQ(Members[n].Message, m.message);
        EXPECT_EQ(Members[n].SpeedMove, m.move);
        EXPECT_EQ(Members[n].SpeedSecnd, m.secnd);
        EXPECT_EQ(Members[n].TokuiWaza, m.waza);
        EXPECT_EQ(Members[n].Soundfile, L"");
    }
    EXPECT_EQ(ProfileNewIcons[0], L"E:\\kesomaru\\TOVURI01.ICO");
    EXPECT_EQ(ProfileNewIcons[1], L"E:\\kesomaru\\TOVURI02.ICO");

    EXPECT_EQ(Launchers[1].App, L"C:\\windows\\EXPLORER.EXE");
    EXPECT_EQ(Launchers[4].App, L"C:\\windows\\TASKMAN.EXE");
    EXPECT_EQ(Launchers[4].Dir, L"C:\\windows");
    // A launcher's icon path starts as its program path; the entries without a program, such as 5
    // and 20, hold empty texts.
    EXPECT_EQ(Launchers[3].Icon, Launchers[3].App);
    EXPECT_EQ(Launchers[5].App, L"");
    EXPECT_EQ(Launchers[20].Icon, L"");

    EXPECT_EQ(Alarms[4].TimeHM, L"17:30");
    EXPECT_EQ(Alarms[5].Message, L"帰りましょ！");
    for (const AlarmEntry& a : Alarms) {
        EXPECT_EQ(a.TimerSetType, 1);
        EXPECT_EQ(a.Armed, 0);
        EXPECT_EQ(a.SoundCheck, 0);
    }
    EXPECT_EQ(AlarmPhrases[1], L"時間ですよ！");
    EXPECT_EQ(AlarmPhrases[30], L"もうやめましょうョ！");
    EXPECT_EQ(CommandNames[0], L"名前は？");
    EXPECT_EQ(CommandNames[9], L"ｺﾝﾋﾟｭｰﾀ再起動");
    EXPECT_EQ(CommandNames[10], L"パトロール終了");

    EXPECT_EQ(InfoFreeDisk, L"C:\\");
    EXPECT_EQ(AppExeDir, L"C:\\windows");
    EXPECT_EQ(AnimeIcoDir, L"D:\\work");
    EXPECT_EQ(StartDrive, L"D:");
    EXPECT_EQ(HelpFilePath, L"E:\\kesomaru\\TOVURI95.HLP");
    EXPECT_EQ(TodayYmd, L"20261216");
    EXPECT_EQ(WalkStep, 100);
    EXPECT_EQ(LockPassWord, L"");
    EXPECT_EQ(AutoRerunTime, 10);
    EXPECT_EQ(RandomMessage, kTrue);
    EXPECT_EQ(ScreenSaver, kTrue);
    EXPECT_EQ(LauncherWidth, 2500);
    EXPECT_EQ(DesktopColor[1], 255);
}

TEST(StartValues, RepairsAfterReading) {
    TestHost h;
    WriteStartValues(L"C:\\windows", L"D:\\work", L"E:\\k\\");

    struct Fukidashi { int type; int width; };
    for (Fukidashi c : {Fukidashi{0, 1440}, Fukidashi{1, 1440}, Fukidashi{2, 2200}, Fukidashi{3, 3000}, Fukidashi{7, 1440}}) {
        FukidashiType = static_cast<std::int16_t>(c.type);
        // 12345 is none of the expected widths, so a match proves the width was set again from the
        // type. Type 7 gets the same 1440 as types 0 and 1.
        FukidashiWidht = 12345;
        RepairAfterLoad(L"D:\\work", L"E:\\k\\");
        EXPECT_EQ(FukidashiWidht, c.width) << c.type;
    }

    struct Minutes { const wchar_t* stored; const wchar_t* after; };
    for (Minutes c : {Minutes{L"5", L"59"}, Minutes{L"60", L"59"}, Minutes{L"x1", L"59"}, Minutes{L"", L"59"},
                      Minutes{L"10", L"10"}, Minutes{L"59", L"59"}, Minutes{L"30", L"30"}}) {
        // The texts 10, 30 and 59 stay as stored. A number below or above them (5, 60), a text
        // that is no number and an empty one become 59, not the nearest limit.
        RandomMsgTime = c.stored;
        RepairAfterLoad(L"D:\\work", L"E:\\k\\");
        EXPECT_EQ(RandomMsgTime, c.after);
    }

    AutoRerunTime = -5;
    AnimeIcoDir.clear();
    ProfileNewIcons[1].clear();
    Members[6].Name.clear();
    // D:\now differs from the D:\work of the start values, so the refilled AnimeIcoDir must come
    // from this call's argument.
    RepairAfterLoad(L"D:\\now", L"E:\\k\\");
    EXPECT_EQ(AutoRerunTime, 0);
    EXPECT_EQ(AnimeIcoDir, L"D:\\now");
    EXPECT_EQ(ProfileNewIcons[1], L"E:\\k\\TOVURI02.ICO");
    EXPECT_EQ(Members[6].Name, L"新入隊員");
}

TEST(Tables, KeepTheirNumbering) {
    // Members holds 1 to 6 and throws on either side of that, while CommandNames has a real entry
    // at 0.
    EXPECT_THROW(Members[0], std::out_of_range);
    EXPECT_THROW(Members[7], std::out_of_range);
    EXPECT_THROW(Alarms[6], std::out_of_range);
    EXPECT_NO_THROW(CommandNames[0]);
}

}  // namespace
}  // namespace kesomaru
