/*
 * Pins down what the patrolling member says and when: the line RandomTalk picks, the word taken
 * from the user's name, the name and date announcements, and the rhythm of chatter on the clock
 * tick. The Chatter fixture owns a TestHost that supplies the clock and the random numbers, so a
 * test sets the time with SetNow, queues values in host.draws and compares the exact text. Say
 * fills that queue so that one kind of line decides the result; TicksThatSpoke drives ClockTick
 * second by second and notes when a balloon came up. The settings and LastChatter are globals, so
 * SetUp resets them before a fixture test, and loops that reuse them must put them back
 * themselves.
 */
#include "app/clock_tick.h"
#include "character/character_window.h"
#include "character/menu_holder.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/chatter.h"
#include "talk/name_word.h"
#include "talk/talk_lines.h"
#include "talk/talk_state.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

// The draw that picks slot b (1..100): inside its hundredth, clear of rounding.
double DrawFor(int slot) { return (slot - 0.5) / 100; }

// RandomTalk draws 20 stock lines (step 3), 20 lines to the user (4), then ten each
// for the date (5), weekday (6), time (7), time of day (8), season (9), calendar (10)
// and holiday (11), and one last draw for the slot it says.
enum Step { kNoStep = 0, kStock = 3, kUser, kDate, kWeekday, kTime, kTimeOfDay, kSeason, kCalendar, kHoliday };

class Chatter : public ::testing::Test {
protected:
    void SetUp() override {
        host.SetNow(2026, 12, 16, 12, 0, 0);
        ResetState();
        // Well inside the screen, which is 15360 wide in these units. A walking member that hangs
        // over an edge stays quiet, so without this the tick tests could record no speech for a
        // reason they do not test.
        CharacterWindow().Move(7005, 3000, 480, 480);
        LoadBalloon();
        // The two words are parted by a full-width space, so the name word becomes 山田 and the
        // lines to the user begin with 山田さん.
        SetNameWordFrom(L"山田　太郎");
    }
    void TearDown() override { CloseBalloonIfUp(); }

    // What the member says when the draws of `step` all pick `slot`, every other draw
    // picks another slot, and the last draw reads `slot`. Every queued draw is used.
    std::wstring Say(Step step, int slot) {
        // The unwanted draws need a slot that the last draw does not read, or a later kind would
        // overwrite the line under test. Slot 1 serves, except when slot 1 is itself the one
        // tested.
        const int other = slot == 1 ? 2 : 1;
        // Queued in the order RandomTalk takes them: two kinds of 20 and seven of 10 make 110
        // draws. For Say(kDate, 30) that is 40 draws on slot 1, ten on slot 30 and 60 on slot 1
        // again. With kNoStep no kind matches, and the slot read at the end stays unwritten.
        for (int s = kStock; s <= kHoliday; ++s)
            for (int i = 0; i < (s <= kUser ? 20 : 10); ++i) host.draws.push_back(DrawFor(s == step ? slot : other));
        host.draws.push_back(DrawFor(slot));
        const std::wstring line = RandomTalk();
        // An empty queue shows that RandomTalk took all 111 draws. One draw too few in any kind
        // would shift every later kind, so the queue is also cleared, to keep a failure from
        // spreading into the next call.
        EXPECT_TRUE(host.draws.empty()) << host.draws.size() << " draws left over";
        host.draws.clear();
        return line;
    }

    // Runs clock ticks one second apart for `seconds` seconds from now, closing the
    // balloon before each; returns the seconds at which the member spoke.
    std::vector<int> TicksThatSpoke(int seconds, int from = 0) {
        std::vector<int> spoke;
        for (int s = from; s < from + seconds; ++s) {
            // TalkMode stays 1 while a balloon is up, so a balloon left from an earlier second
            // would be counted again as new speech.
            CloseBalloonIfUp();
            ClockTick();
            if (TalkMode == 1) spoke.push_back(s);
            // The clock is left `seconds` later than it was, so a second call carries on from
            // there. `from` only shifts the numbers reported and does not move the clock.
            host.Advance(1);
        }
        return spoke;
    }

    // Members are initialised in the order they are declared, so BalloonWindow() is called before
    // this test's host is built.
    TovuriF& f = BalloonWindow();
    TestHost host;
};

// --- RandomTalk: the table of a hundred slots --------------------------------------

TEST_F(Chatter, UnwrittenSlotsIntroduceTheMemberOrGreet) {
    // Member 6 has no introduction of its own in the table below: its line is its name followed by
    // だよ！, so the name has to be set for the text to be known.
    Members[6].Name = L"ポチ";
    struct Case { int member; const wchar_t* intro; const wchar_t* greeting; };
    const Case cases[] = {
        {1, L"ぼくはねこのニャモンだよ！", L"どうするﾆｬﾝ!"}, {2, L"にわとりのトサカンだよ！", L"コケコッコー"},
        {3, L"俺がＫ・Ｚだぜ！", L"どうするワン"},           {4, L"リスのクルミンだよ！", L"チュピチュピ"},
        {5, L"僕はカニのハサミオだよ！", L"チョキンチョ"},   {6, L"ポチだよ！", L"はじめまして"},
    };
    for (const Case& c : cases) {
        CharaNo = static_cast<std::int16_t>(c.member);
        // Slots 1 to 50 start out as the introduction and 51 to 100 as the greeting; testing both
        // ends of each half catches a boundary that is off by one.
        for (int slot : {1, 50}) EXPECT_EQ(Say(kNoStep, slot), c.intro) << c.member << " slot " << slot;
        for (int slot : {51, 100}) EXPECT_EQ(Say(kNoStep, slot), c.greeting) << c.member << " slot " << slot;
    }
    EXPECT_GE(host.randomizeCalls, 1) << "the generator is seeded from the clock";
}

TEST_F(Chatter, StockLinesByBandsOfFive) {
    const wchar_t* const lines[] = {
        L"はらへった！",           L"誰か交代してよ！",           L"のどが乾いたよー！",
        L"おなかすいた！",         L"つかれたー！",               L"歩きつかれたー！",
        L"異常なし！",             L"現在のところ異常なし！",     L"いそがしいいそがしい！",
        L"新入隊員も入れてネ！",   L"パトロールに入って早２年！", L"パトロール隊も楽じゃない！",
        L"もっと勉強しなきゃ！",   L"もっとがんばらなきゃ！",     L"この仕事も結構つらいです！",
        L"お仕事でーす！",         L"遊んでる分けじゃないよ！",   L"勤務中でーす！",
        L"ただ今パトロール中です！", L"現在パトロール中です！",
    };
    // One draw settles both the slot and the line written there. Band 3, for example, covers draws
    // 16 to 20, and both 16 and 20 must give lines[3], おなかすいた！.
    for (int band = 0; band < 20; ++band)
        for (int b : {5 * band + 1, 5 * band + 5}) EXPECT_EQ(Say(kStock, b), lines[band]) << "draw " << b;
}

TEST_F(Chatter, LinesToTheUserByBandsOfTenWithTheFirstWordOfTheName) {
    const std::wstring lines[] = {
        L"山田さんお元気ですか？", L"山田さんは男性ですか？", L"山田さんは女性ですか？",
        L"山田さんは独身ですか？", L"山田さんは学生ですか？", L"ご家族は元気ですか？",
        L"兄弟はいますか？",       L"ご家族は元気ですか？",   L"隊員の誰が好きですか？",
        L"山田さんお元気ですか？",
    };
    // Band 2 covers draws 21 to 30. Ten bands share eight texts: the first line also fills the
    // last band, and the question about the family stands at bands 5 and 7.
    for (int band = 0; band < 10; ++band)
        for (int b : {10 * band + 1, 10 * band + 10}) EXPECT_EQ(Say(kUser, b), lines[band]) << "draw " << b;
}

TEST_F(Chatter, DrawsAtTheEndsOfTheRangePickTheFirstAndLastSlot) {
    // A draw of 0.0 must land on slot 1 and one just below 1 on slot 100, never on 0 or 101. The
    // 20 stock draws write that end slot, the next 90 go to slot 50 out of the way, and the last
    // draw reads the end slot back.
    struct Case { double u; const wchar_t* line; };
    for (const Case& c : {Case{0.0, L"はらへった！"}, Case{0.99999999, L"現在パトロール中です！"}}) {
        for (int i = 0; i < 20; ++i) host.draws.push_back(c.u);
        for (int i = 20; i < 110; ++i) host.draws.push_back(DrawFor(50));
        host.draws.push_back(c.u);
        EXPECT_EQ(RandomTalk(), c.line) << c.u;
    }
}

TEST_F(Chatter, LaterKindsOverwriteEarlierOnesAndTheHolidayLineIsLast) {
    // New Year's Day has a holiday name, so the expected text can only come from the holiday step,
    // the last of the nine to write slot 42.
    host.SetNow(2026, 1, 1, 0, 5, 0);
    // Every draw on slot 42: each kind writes it in turn, the holiday line last.
    for (int i = 0; i < 111; ++i) host.draws.push_back(DrawFor(42));
    EXPECT_EQ(RandomTalk(), L"今日は 元旦だよ！");
    EXPECT_TRUE(host.draws.empty());
}

TEST_F(Chatter, DateWeekdayAndTimeLines) {
    // Month, day, hour and minute appear without leading zeros here, unlike in SayDateTime, which
    // writes 01/04 09:05 for the same moment.
    host.SetNow(2026, 1, 4, 9, 5, 7);  // a Sunday
    EXPECT_EQ(Say(kDate, 30), L"本日は 2026/1/4 です！");
    EXPECT_EQ(Say(kWeekday, 30), L"今日は日曜日です！");
    EXPECT_EQ(Say(kTime, 30), L"ただ今 9時 5分 です！");
    host.SetNow(2026, 12, 31, 0, 0, 0);
    EXPECT_EQ(Say(kDate, 77), L"本日は 2026/12/31 です！");
    EXPECT_EQ(Say(kTime, 77), L"ただ今 0時 0分 です！");
    host.SetNow(2026, 11, 30, 23, 59, 59);
    EXPECT_EQ(Say(kTime, 77), L"ただ今 23時 59分 です！");

    // 13 to 19 December 2026 run from Sunday to Saturday.
    const wchar_t* const days = L"日月火水木金土";
    // WeekdayKanji counts from 1 for Sunday to 7 for Saturday, hence d + 1. The numbers just
    // outside that range, 0 and 8, give an empty string instead of a character.
    for (int d = 0; d < 7; ++d) {
        host.SetNow(2026, 12, 13 + d, 12, 0, 0);
        EXPECT_EQ(Say(kWeekday, 5), L"今日は" + std::wstring(1, days[d]) + L"曜日です！") << 13 + d;
        EXPECT_EQ(WeekdayKanji(d + 1), std::wstring(1, days[d]));
    }
    EXPECT_EQ(WeekdayKanji(0), L"");
    EXPECT_EQ(WeekdayKanji(8), L"");
}

TEST_F(Chatter, TimeOfDayLines) {
    struct Case { int hour, minute; const wchar_t* line; };
    // The rows sit on both sides of the band edges. The midnight line holds through 0:10 and gives
    // way at 0:11 to the on-duty line, which fills the gaps between bands. Within a band the
    // choice can change every few minutes, as with the dishes from 11:00 to 11:35 and from 16:00
    // to 16:35.
    const Case cases[] = {
        {0, 0, L"深夜１２時回ったよ！"},   {0, 10, L"深夜１２時回ったよ！"},
        {0, 11, L"ただ今勤務中です！"},     {4, 59, L"ただ今勤務中です！"},
        {5, 0, L"まだねむいよー！"},       {7, 0, L"まだねむいよー！"},
        {7, 1, L"おはよー！"},             {7, 30, L"おはよー！"},
        {7, 31, L"朝御飯は食べましたか？"}, {8, 0, L"朝御飯は食べましたか？"},
        {8, 1, L"ただ今勤務中です！"},     {10, 59, L"ただ今勤務中です！"},
        {11, 0, L"お昼はﾊﾝﾊﾞｰｸにしようかな！"}, {11, 5, L"お昼はﾊﾝﾊﾞｰｸにしようかな！"},
        {11, 6, L"お昼はｵﾑﾗｲｽにしようかな！"}, {11, 11, L"お昼はラーメンにしようかな！"},
        {11, 20, L"お昼は焼きソバにしようかな！"}, {11, 21, L"お昼はﾁｬｰﾊﾝにしようかな！"},
        {11, 30, L"お昼はカツ丼にしようかな！"}, {11, 35, L"お昼はお弁当にしようかな！"},
        {11, 36, L"もうすぐお昼ですよ！"}, {11, 50, L"もうすぐお昼ですよ！"},
        {11, 51, L"ただ今勤務中です！"},   {12, 0, L"お昼ご飯ですよ！"},
        {12, 10, L"お昼ご飯ですよ！"},     {12, 11, L"ただ今勤務中です！"},
        {13, 0, L"ご飯はなに食べたの？"}, {14, 0, L"ご飯はなに食べたの？"},
        {14, 1, L"ただ今勤務中です！"},   {14, 30, L"３時のおやつは何にしようかな"},
        {15, 0, L"３時のおやつは何にしようかな"}, {15, 1, L"お茶にしませんか？"},
        {15, 30, L"お茶にしませんか？"},   {15, 31, L"ただ今勤務中です！"},
        {16, 0, L"夕飯はﾊﾝﾊﾞｰｸにしようかな！"}, {16, 10, L"夕飯はｵﾑﾗｲｽにしようかな！"},
        {16, 15, L"夕飯はラーメンにしようかな！"}, {16, 16, L"夕飯は焼きソバにしようかな！"},
        {16, 25, L"夕飯はﾁｬｰﾊﾝにしようかな！"}, {16, 26, L"夕飯はカツ丼にしようかな！"},
        {16, 35, L"夕飯はお弁当にしようかな！"}, {16, 36, L"ただ今勤務中です！"},
        {19, 0, L"晩御飯は食べましたか？"}, {20, 0, L"晩御飯は食べましたか？"},
        {20, 1, L"ご飯は何食べたの？"},   {20, 30, L"ご飯は何食べたの？"},
        {20, 31, L"お風呂でもはいろかな！"}, {20, 40, L"お風呂でもはいろかな！"},
        {20, 41, L"ただ今勤務中です！"},   {22, 0, L"晩御飯は食べましたか？"},
        {23, 0, L"晩御飯は食べましたか？"}, {23, 1, L"そろそろ寝ませんか！"},
        {23, 2, L"ただ今勤務中です！"},   {23, 5, L"ただ今勤務中です！"},
        {23, 10, L"ただ今勤務中です！"},   {23, 11, L"もう寝ましょう！"},
        {23, 21, L"もう寝ましょうよ！"},   {23, 31, L"そろそろ寝ましょう！"},
        {23, 40, L"そろそろ寝ましょう！"}, {23, 41, L"ねむいよー！"},
        {23, 59, L"ねむいよー！"},
    };
    for (const Case& c : cases) {
        // The 30 seconds show that the bands go by whole minutes: 0:10:30 still counts as 0:10 and
        // gets the midnight line.
        host.SetNow(2026, 6, 10, c.hour, c.minute, 30);
        EXPECT_EQ(Say(kTimeOfDay, 63), c.line) << c.hour << ":" << c.minute;
    }
}

TEST_F(Chatter, SeasonAndCalendarLines) {
    struct Case { int month, day; const wchar_t *season, *calendar; };
    const wchar_t* const patrol = L"現在パトロール中です！";
    const wchar_t* const onRound = L"現在、巡回中です！";
    // Season and calendar lines are chosen separately, so a date may have one and not the other.
    // The 31st of January, March, July and December gets the patrol line as its season, though 30
    // January, 30 March and 30 December are cold; 31 December still has its own calendar line.
    const Case cases[] = {
        {1, 1, L"今日も寒いですねー！", L"明けましておめでとう！"},
        {1, 2, L"今日も寒いですねー！", L"A happy new year！"},
        {1, 3, L"今日も寒いですねー！", L"お年玉はあげましたか？"},
        {1, 4, L"今日も寒いですねー！", L"お年玉はあげましたか？"},
        {1, 5, L"今日も寒いですねー！", L"お年玉は貰いましたか？"},
        {1, 6, L"今日も寒いですねー！", onRound},
        {1, 30, L"今日も寒いですねー！", onRound},
        {1, 31, patrol, onRound},
        {2, 1, L"今日も寒いねー！", onRound},
        {3, 30, L"まだまだ寒いねー！", onRound},
        {3, 31, patrol, onRound},
        {7, 31, patrol, onRound},
        {8, 1, L"今日も暑いですねー！", onRound},
        {9, 10, L"今日も暑いですねー！", onRound},
        {9, 11, L"まだまだ暑いですねー！", onRound},
        {9, 20, L"まだまだ暑いですねー！", onRound},
        {9, 21, L"まだまだ暑いねー！", onRound},
        {10, 1, patrol, onRound},
        {11, 20, L"今日も寒いですねー！", onRound},
        {11, 21, L"今日も寒いねー！", onRound},
        {12, 1, L"今日も寒いねー！", onRound},
        {12, 23, L"今日も寒いねー！", onRound},
        {12, 24, L"今日も寒いねー！", L"今日はクリスマスイブです！"},
        {12, 25, L"今日も寒いねー！", L"今日はクリスマスです！"},
        {12, 26, L"今日も寒いねー！", L"今日も寒いですねー！"},
        {12, 28, L"今日も寒いねー！", L"今日も寒いですねー！"},
        {12, 29, L"今日も寒いねー！", L"今年もあとわずかですね！"},
        {12, 30, L"今日も寒いねー！", L"今年もあとわずかですね！"},
        {12, 31, patrol, L"今年も今日で終わりですね！"},
    };
    for (const Case& c : cases) {
        host.SetNow(2026, c.month, c.day, 10, 0, 0);
        EXPECT_EQ(Say(kSeason, 88), c.season) << c.month << "/" << c.day;
        EXPECT_EQ(Say(kCalendar, 88), c.calendar) << c.month << "/" << c.day;
    }
    host.SetNow(2028, 2, 29, 10, 0, 0);  // a leap day
    EXPECT_EQ(Say(kSeason, 88), L"今日も寒いねー！");
}

TEST_F(Chatter, HolidayLineNamesTheHolidayOrGivesTheDate) {
    struct Case { int month, day; const wchar_t* line; };
    // The first three dates are ordinary days close to holidays: 5 March is 3 May with month and
    // day swapped, 3 December begins with the digits of 31 December, and 10 January with those of
    // 1 January. They must give the plain date.
    const Case cases[] = {
        {3, 5, L"今日は 3月 5日だよ！"},       {12, 3, L"今日は 12月 3日だよ！"},
        {1, 10, L"今日は 1月 10日だよ！"},     {1, 1, L"今日は 元旦だよ！"},
        {1, 15, L"今日は 成人の日だよ！"},     {2, 11, L"今日は 建国記念の日だよ！"},
        {3, 20, L"今日は 春分の日だよ！"},     {4, 29, L"今日は みどりの日だよ！"},
        {5, 3, L"今日は 憲法記念日だよ！"},    {5, 4, L"今日は 国民の休日だよ！"},
        {5, 5, L"今日は こどもの日だよ！"},    {7, 20, L"今日は 海の日だよ！"},
        {9, 15, L"今日は 敬老の日だよ！"},     {9, 23, L"今日は 秋分の日だよ！"},
        {10, 10, L"今日は 体育の日だよ！"},    {11, 3, L"今日は 文化の日だよ！"},
        {11, 23, L"今日は 勤労感謝の日だよ！"}, {12, 23, L"今日は 天皇誕生日だよ！"},
        {12, 31, L"今日は 大晦日だよ！"},
    };
    for (const Case& c : cases) {
        host.SetNow(2026, c.month, c.day, 10, 0, 0);
        EXPECT_EQ(Say(kHoliday, 99), c.line) << c.month << "/" << c.day;
    }
}

// --- NameWord --------------------------------------------------------------------

TEST(NameWord, FirstWordOfTheName) {
    struct Case { const wchar_t *name, *word; };
    const Case cases[] = {
        {L"山田 太郎", L"山田"},
        {L"山田　太郎", L"山田"},
        {L"Taro Yamada", L"Taro"},
        {L"やまだ", L"やまだ"},
        {L"山田　太郎 Jr", L"山田　太郎"},  // a half-width space is looked for first
        {L"Zoë Smith", L"Zoë"},             // a letter outside the code page is kept
        {L"梶@営業部", L"梶@営業部"},        // "梶" ends in byte 0x81 and "@" is 0x40: no space
        {L"梶@営業部　太郎", L"梶@営業部"},
        {L"", L""},
    };
    for (const Case& c : cases) EXPECT_EQ(NameWordFrom(c.name), c.word) << WideToUtf8(c.name);

    // No word at all: the member asks everyone.
    SetNameWordFrom(L"");
    EXPECT_EQ(NameWord(), L"みな");
    EXPECT_EQ(UserLine(1, NameWord()), L"みなさんお元気ですか？");
    SetNameWordFrom(L"鈴木 花子");
    EXPECT_EQ(NameWord(), L"鈴木");

    // From the account this test runs under: one word, never empty.
    ReadNameWord();
    // The account name differs from one machine to the next, so only the form of the word can be
    // checked: it has text and holds neither kind of space.
    EXPECT_FALSE(NameWord().empty());
    EXPECT_EQ(NameWord().find_first_of(L" 　"), std::wstring::npos);
    EXPECT_FALSE(AccountUserName().empty());
}

// --- announcements -----------------------------------------------------------------

TEST_F(Chatter, SayNameClosesWhatIsUpAndSaysTheMembersName) {
    struct Case { int member; const wchar_t* name; };
    Members[6].Name = L"ポチ";
    for (const Case& c : {Case{1, L"ニャモン"}, Case{3, L"Ｋ・Ｚ"}, Case{6, L"ポチ"}}) {
        CharaNo = static_cast<std::int16_t>(c.member);
        // Puts other words on screen first, so that SayName has a balloon to replace.
        ShowBalloon(L"さっきの話");
        SayName();
        EXPECT_EQ(TalkMode, 1) << c.member;
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(f.TOVURIF_MSG.caption(), c.name);
        // The balloon up now already holds the name. SayName must put it up again and not merely
        // take the old one down, as a toggle would.
        SayName();
        EXPECT_EQ(f.TOVURIF_MSG.caption(), c.name) << "said again, not closed";
        EXPECT_TRUE(f.visible());
    }
}

TEST_F(Chatter, SayDateTimeDropsTheYearInAFixedWidthBalloon) {
    host.SetNow(2026, 1, 4, 9, 5, 7);
    struct Case { int type; const wchar_t* text; };
    // Only type 0, whose balloon sizes itself to the text, has the year; types 1 to 3 leave it
    // out. Each case again starts with a balloon up.
    const Case cases[] = {{0, L"2026/01/04 09:05"}, {1, L"01/04 09:05"}, {2, L"01/04 09:05"}, {3, L"01/04 09:05"}};
    for (const Case& c : cases) {
        FukidashiType = static_cast<std::int16_t>(c.type);
        ShowBalloon(L"さっきの話");
        SayDateTime();
        EXPECT_EQ(TalkMode, 1) << c.type;
        EXPECT_TRUE(f.visible());
        EXPECT_EQ(f.TOVURIF_MSG.caption(), c.text) << c.type;
    }
    FukidashiType = 0;
    host.SetNow(2027, 12, 31, 23, 59, 59);
    SayDateTime();
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"2027/12/31 23:59");
}

// --- the chatter check on the clock tick ------------------------------------------

TEST_F(Chatter, RandomMsgTimeTenSpeaksEveryTenSecondsAcrossMidnight) {
    RandomMsgTime = L"10";
    // LastChatter is 0 after the reset, so the first tick may speak. The member then speaks at
    // 23:59:45, 23:59:55, 0:00:05 and 0:00:15, and the last of these, already in the new year, is
    // the time left in LastChatter.
    host.SetNow(2026, 12, 31, 23, 59, 45);
    EXPECT_EQ(TicksThatSpoke(40), (std::vector<int>{0, 10, 20, 30})) << "the first tick may speak at once";
    EXPECT_EQ(LastChatter, ToSerial(LocalTime{2027, 1, 1, 0, 0, 15, 0, 0}));

    // A tick a little late within its second still counts whole seconds.
    host.SetNow(2027, 1, 1, 0, 0, 25, 999);
    EXPECT_EQ(TicksThatSpoke(1), (std::vector<int>{0}));
}

TEST_F(Chatter, IntervalIsTheSecondsOfRandomMsgTime) {
    RandomMsgTime = L"59";
    EXPECT_EQ(TicksThatSpoke(120), (std::vector<int>{0, 59, 118}));
    struct Case { const wchar_t* setting; int seconds; };
    // The digits at the start of the setting count and the rest is dropped, so 30秒 gives 30 and
    // 10.5 gives 10. Text without leading digits, a negative number, 60 and a number too long to
    // hold all fall back to 59.
    const Case cases[] = {{L"10", 10}, {L"59", 59}, {L"30秒", 30}, {L"10.5", 10}, {L"", 59},
                          {L"abc", 59}, {L"60", 59}, {L"-5", 59}, {L"99999999999999999999", 59}};
    for (const Case& c : cases) EXPECT_EQ(ChatterIntervalSeconds(c.setting), c.seconds) << WideToUtf8(c.setting);
}

TEST_F(Chatter, QuietWhileADialogIsOpenThenSpeaksAtOnce) {
    RandomMsgTime = L"10";
    // Held in an optional so that the guard can be released halfway through the test. While it
    // lives, a dialog counts as open and the tick stays quiet.
    std::optional<DialogOpenGuard> open(std::in_place);
    EXPECT_TRUE(TicksThatSpoke(30).empty());
    EXPECT_EQ(LastChatter, 0) << "only a line said moves it";
    open.reset();
    // Since LastChatter did not move, the interval has long run out and second 30 speaks at once;
    // ten seconds later comes second 40.
    EXPECT_EQ(TicksThatSpoke(12, 30), (std::vector<int>{30, 40}));
}

TEST_F(Chatter, QuietAtTheScreenEdgeWhileWalkingTalksThereStayingInPlace) {
    ASSERT_EQ(ui::ScreenWidth(), 15360);  // 1024 pixels
    RandomMsgTime = L"10";
    struct Case { double left; bool stay, speaks; };
    // The window is 480 wide, so a left edge of 14880 ends exactly at 15360 and still speaks,
    // while 14895 is one pixel over. On the left, 0 speaks and -15 does not. When staying in place
    // the position does not matter, even fully off the screen.
    const Case cases[] = {
        {-480, false, false}, {-15, false, false}, {0, false, true},       {7005, false, true},
        {14880, false, true}, {14895, false, false}, {15360, false, false},
        {-480, true, true},   {-15, true, true},   {15360, true, true},
    };
    for (const Case& c : cases) {
        CloseBalloonIfUp();
        // Without this, the interval since the previous case's line would silence the member,
        // whatever its position.
        LastChatter = 0;
        StopCheck = c.stay ? kTrue : kFalse;
        CharacterWindow().Move(c.left, 3000, 480, 480);
        ClockTick();
        EXPECT_EQ(TalkMode == 1, c.speaks) << c.left << (c.stay ? " staying" : " walking");
        EXPECT_EQ(LastChatter != 0, c.speaks);
    }
    StopCheck = kFalse;
}

TEST_F(Chatter, ReplacesABalloonThatIsUpWithTheLine) {
    host.SetNow(2026, 3, 5, 10, 0, 0);
    ShowBalloon(L"時間ですよ！");
    ClockTick();  // every draw 0: slot 1, written last by the holiday line
    EXPECT_EQ(TalkMode, 1);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(f.TOVURIF_MSG.caption(), L"今日は 3月 5日だよ！");
}

TEST_F(Chatter, NothingWithRandomMessageOff) {
    RandomMessage = 0;
    // Ten seconds would pass three times in the 30 ticks, so the silence can only come from
    // RandomMessage being off.
    RandomMsgTime = L"10";
    EXPECT_TRUE(TicksThatSpoke(30).empty());
    EXPECT_EQ(LastChatter, 0);
}

TEST_F(Chatter, AClockPutBackDoesNotSilenceTheMember) {
    RandomMsgTime = L"59";
    EXPECT_EQ(TicksThatSpoke(1), (std::vector<int>{0}));
    // LastChatter now lies an hour ahead of the clock. Waiting for the difference to reach 59
    // seconds would take over an hour, so a last line in the future must let the member speak at
    // once, after which the interval runs as usual to second 59.
    host.SetNow(2026, 12, 16, 11, 0, 0);  // an hour back
    EXPECT_EQ(TicksThatSpoke(61), (std::vector<int>{0, 59}));
}

}  // namespace
}  // namespace kesomaru
