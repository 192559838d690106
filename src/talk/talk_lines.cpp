/*
 * Turns numbers and clock readings into finished lines of speech, keeping no state between calls.
 * StockLine and UserLine clamp a number to 1..100 and divide it into equal bands, while the time,
 * season and calendar lines look theirs up in tables of inclusive ranges through FirstMatch. Those
 * ranges are plain decimal numbers made of hour and minute or month and day. HolidayName works on
 * four-digit text instead, which HolidayLine prepares.
 */
#include "talk/talk_lines.h"

#include <cstdio>
#include <string_view>

namespace kesomaru {

namespace {

struct Band {
    int from, to;  // inclusive
    const wchar_t* line;
};

// The first band that holds n; fallback when none does.
template <size_t N>
const wchar_t* FirstMatch(const Band (&bands)[N], int n, const wchar_t* fallback) {
    // Table order decides where ranges overlap, so sorting or moving rows can change what is said;
    // a number in a gap between ranges gets the fallback.
    for (const Band& b : bands)
        if (n >= b.from && n <= b.to) return b.line;
    return fallback;
}

// A pattern with two conversions leaves c unused. Three ints of up to 11 characters each, with the
// separators used here, fit in 64; check the size again before adding a longer pattern.
std::wstring Format(const wchar_t* pattern, int a, int b, int c = 0) {
    wchar_t buf[64];
    std::swprintf(buf, 64, pattern, a, b, c);
    return buf;
}

}  // namespace

// Number 6 and any number outside 1 to 6 give the bare name with its suffix, since both reach the
// last row.
std::wstring SelfIntroduction(int memberNo, const std::wstring& name) {
    struct Intro { const wchar_t *prefix, *suffix; };
    static const Intro intros[] = {
        {L"ぼくはねこの", L"だよ！"}, {L"にわとりの", L"だよ！"}, {L"俺が", L"だぜ！"},
        {L"リスの", L"だよ！"},       {L"僕はカニの", L"だよ！"}, {L"", L"だよ！"},
    };
    // The user-made member has no kind of animal to name.
    const Intro& i = (memberNo >= 1 && memberNo <= 6) ? intros[memberNo - 1] : intros[5];
    return i.prefix + name + i.suffix;
}

std::wstring StockLine(int b) {
    static const wchar_t* const lines[] = {
        L"はらへった！",           L"誰か交代してよ！",           L"のどが乾いたよー！",
        L"おなかすいた！",         L"つかれたー！",               L"歩きつかれたー！",
        L"異常なし！",             L"現在のところ異常なし！",     L"いそがしいいそがしい！",
        L"新入隊員も入れてネ！",   L"パトロールに入って早２年！", L"パトロール隊も楽じゃない！",
        L"もっと勉強しなきゃ！",   L"もっとがんばらなきゃ！",     L"この仕事も結構つらいです！",
        L"お仕事でーす！",         L"遊んでる分けじゃないよ！",   L"勤務中でーす！",
        L"ただ今パトロール中です！", L"現在パトロール中です！",
    };
    if (b < 1) b = 1;
    // Without the upper clamp, 101 would index row 20, one past the last of the twenty lines.
    if (b > 100) b = 100;
    // For example b = 37 gives 36 / 5 = 7, the eighth line.
    return lines[(b - 1) / 5];  // bands of five
}

std::wstring UserLine(int b, const std::wstring& nameWord) {
    // A named line is only the tail of a sentence and needs nameWord in front; the others stand
    // alone.
    struct Line { bool named; const wchar_t* text; };
    static const Line lines[] = {
        {true, L"さんお元気ですか？"}, {true, L"さんは男性ですか？"}, {true, L"さんは女性ですか？"},
        {true, L"さんは独身ですか？"}, {true, L"さんは学生ですか？"}, {false, L"ご家族は元気ですか？"},
        {false, L"兄弟はいますか？"},   {false, L"ご家族は元気ですか？"}, {false, L"隊員の誰が好きですか？"},
        {true, L"さんお元気ですか？"},
    };
    if (b < 1) b = 1;
    if (b > 100) b = 100;
    // For example b = 55 gives 54 / 10 = 5, the first question about the family. That question
    // also stands in row 7, so it answers to twenty of the hundred numbers.
    const Line& l = lines[(b - 1) / 10];  // bands of ten
    return l.named ? nameWord + l.text : std::wstring(l.text);
}

std::wstring WeekdayKanji(int n) {
    static const wchar_t* const names[] = {L"日", L"月", L"火", L"水", L"木", L"金", L"土"};
    // Numbers outside 1 to 7 give an empty text rather than reading past the table.
    return (n >= 1 && n <= 7) ? names[n - 1] : L"";
}

std::wstring DateLine(const LocalTime& t) {
    return L"本日は " + Format(L"%d/%d/%d", t.year, t.month, t.day) + L" です！";
}

// dayOfWeek counts from 0 for Sunday while WeekdayKanji counts from 1, hence the added one: 3
// becomes 4, which is 水.
std::wstring WeekdayLine(const LocalTime& t) { return L"今日は" + WeekdayKanji(t.dayOfWeek + 1) + L"曜日です！"; }

std::wstring TimeLine(const LocalTime& t) { return L"ただ今 " + Format(L"%d時 %d分", t.hour, t.minute) + L" です！"; }

// hhmm is the hour times 100 plus the minute, so 7:15 is 715 and falls in 701 to 730. A time in no
// row, such as 3:00 (300), gets the on-duty line.
std::wstring TimeOfDayLine(int hhmm) {
    // Rows overlap on purpose (15:00 is still snack time); the first row wins.
    static const Band bands[] = {
        {0, 10, L"深夜１２時回ったよ！"},
        {500, 700, L"まだねむいよー！"},
        {701, 730, L"おはよー！"},
        {731, 800, L"朝御飯は食べましたか？"},
        {1100, 1105, L"お昼はﾊﾝﾊﾞｰｸにしようかな！"},
        {1106, 1110, L"お昼はｵﾑﾗｲｽにしようかな！"},
        {1111, 1115, L"お昼はラーメンにしようかな！"},
        {1116, 1120, L"お昼は焼きソバにしようかな！"},
        {1121, 1125, L"お昼はﾁｬｰﾊﾝにしようかな！"},
        {1126, 1130, L"お昼はカツ丼にしようかな！"},
        {1131, 1135, L"お昼はお弁当にしようかな！"},
        {1136, 1150, L"もうすぐお昼ですよ！"},
        {1200, 1210, L"お昼ご飯ですよ！"},
        {1430, 1500, L"３時のおやつは何にしようかな"},
        {1500, 1530, L"お茶にしませんか？"},
        {1300, 1400, L"ご飯はなに食べたの？"},
        {1600, 1605, L"夕飯はﾊﾝﾊﾞｰｸにしようかな！"},
        {1606, 1610, L"夕飯はｵﾑﾗｲｽにしようかな！"},
        {1611, 1615, L"夕飯はラーメンにしようかな！"},
        {1616, 1620, L"夕飯は焼きソバにしようかな！"},
        {1621, 1625, L"夕飯はﾁｬｰﾊﾝにしようかな！"},
        {1626, 1630, L"夕飯はカツ丼にしようかな！"},
        {1631, 1635, L"夕飯はお弁当にしようかな！"},
        {1900, 2000, L"晩御飯は食べましたか？"},
        {2001, 2030, L"ご飯は何食べたの？"},
        {2031, 2040, L"お風呂でもはいろかな！"},
        {2200, 2300, L"晩御飯は食べましたか？"},
        {2301, 2301, L"そろそろ寝ませんか！"},
        {2311, 2320, L"もう寝ましょう！"},
        {2321, 2330, L"もう寝ましょうよ！"},
        {2331, 2340, L"そろそろ寝ましょう！"},
        {2341, 2400, L"ねむいよー！"},
    };
    return FirstMatch(bands, hhmm, L"ただ今勤務中です！");
}

// mmdd is the month times 100 plus the day: 15 September is 915 and falls in 911 to 920. April to
// July and October have no rows, so they get the patrol line.
std::wstring SeasonLine(int mmdd) {
    static const Band bands[] = {
        {101, 130, L"今日も寒いですねー！"},
        {201, 229, L"今日も寒いねー！"},
        {301, 330, L"まだまだ寒いねー！"},
        {801, 831, L"今日も暑いですねー！"},
        {901, 910, L"今日も暑いですねー！"},
        {911, 920, L"まだまだ暑いですねー！"},
        {921, 930, L"まだまだ暑いねー！"},
        {1101, 1120, L"今日も寒いですねー！"},
        {1121, 1130, L"今日も寒いねー！"},
        {1201, 1230, L"今日も寒いねー！"},
    };
    return FirstMatch(bands, mmdd, L"現在パトロール中です！");
}

std::wstring CalendarLine(int mmdd) {
    // 104 stands in two rows and the earlier one wins, so the question about receiving New Year
    // money is heard on 5 January alone.
    static const Band bands[] = {
        {101, 101, L"明けましておめでとう！"},
        {102, 102, L"A happy new year！"},
        {103, 104, L"お年玉はあげましたか？"},
        {104, 105, L"お年玉は貰いましたか？"},
        {1224, 1224, L"今日はクリスマスイブです！"},
        {1225, 1225, L"今日はクリスマスです！"},
        {1226, 1228, L"今日も寒いですねー！"},
        {1229, 1230, L"今年もあとわずかですね！"},
        {1231, 1231, L"今年も今日で終わりですね！"},
    };
    return FirstMatch(bands, mmdd, L"現在、巡回中です！");
}

std::wstring HolidayName(const std::wstring& mmdd) {
    struct Holiday { std::wstring_view mmdd; const wchar_t* name; };
    // The program's own calendar: fixed days, as they have always been listed here.
    static const Holiday holidays[] = {
        {L"0101", L"元旦"},         {L"0115", L"成人の日"},   {L"0211", L"建国記念の日"}, {L"0320", L"春分の日"},
        {L"0429", L"みどりの日"},   {L"0503", L"憲法記念日"}, {L"0504", L"国民の休日"},   {L"0505", L"こどもの日"},
        {L"0720", L"海の日"},       {L"0915", L"敬老の日"},   {L"0923", L"秋分の日"},     {L"1010", L"体育の日"},
        {L"1103", L"文化の日"},     {L"1123", L"勤労感謝の日"}, {L"1223", L"天皇誕生日"}, {L"1231", L"大晦日"},
    };
    // The match is on the whole text, so the leading zero counts: "101" would not find "0101". A
    // day not listed gives an empty name.
    for (const Holiday& h : holidays)
        if (h.mmdd == mmdd) return h.name;
    return {};
}

std::wstring HolidayLine(const LocalTime& t) {
    // Padding to two digits each matches the keys of the table: 3 November becomes "1103" and
    // finds 文化の日, while 4 November finds nothing and is spoken as 11月 4日.
    std::wstring name = HolidayName(Format(L"%02d%02d", t.month, t.day));
    if (name.empty()) name = Format(L"%d月 %d日", t.month, t.day);
    return L"今日は " + name + L"だよ！";
}

}  // namespace kesomaru
