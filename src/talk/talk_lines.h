// The lines the member chatters: its self-introduction, the stock grumbles, the lines
// to the user, and the lines for the date, the time of day, the season, the calendar
// and the public holidays. Plain text rules, no windows.
#pragma once

#include "host/host.h"

#include <string>

namespace kesomaru {

// Member n's self-introduction with its name ("ぼくはねこのニャモンだよ！").
std::wstring SelfIntroduction(int memberNo, const std::wstring& name);
// The stock line and the line to the user for a draw b of 1..100.
std::wstring StockLine(int b);
std::wstring UserLine(int b, const std::wstring& nameWord);

// n = weekday with Sunday = 1; the one-character name, empty for any other n.
std::wstring WeekdayKanji(int n);

std::wstring DateLine(const LocalTime& t);     // "本日は 2026/1/4 です！"
std::wstring WeekdayLine(const LocalTime& t);  // "今日は日曜日です！"
std::wstring TimeLine(const LocalTime& t);     // "ただ今 9時 5分 です！"
std::wstring TimeOfDayLine(int hhmm);          // meals and bedtime by the clock read as hhmm
std::wstring SeasonLine(int mmdd);
std::wstring CalendarLine(int mmdd);
// The public holiday's name for "mmdd"; empty on any other day.
std::wstring HolidayName(const std::wstring& mmdd);
// "今日は 元旦だよ！", or on an ordinary day "今日は 3月 5日だよ！".
std::wstring HolidayLine(const LocalTime& t);

}  // namespace kesomaru
