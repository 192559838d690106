/*
 * Puts the alarm tables into their start state: five alarms with a time and a text, no sound and
 * kind 1 (off), then the stock phrases, with alarm 1 on show.
 */
#include "alarm/alarm_state.h"

#include "host/host.h"

namespace kesomaru {

namespace {

// Row 0 is an empty filler, so a row's index is its alarm number.
const wchar_t* const kAlarmStarts[kAlarmCount + 1][2] = {
    {},
    {L"10:00", L"時間ですよ！"},
    {L"12:00", L"お昼ですよ！"},
    {L"15:00", L"３時ですョ！"},
    {L"17:30", L"退社時刻です"},
    {L"19:00", L"帰りましょ！"},
};

// Slot 0 is null and must stay uncopied: a std::wstring cannot be made from a null pointer.
const wchar_t* const kAlarmPhrases[31] = {
    nullptr,
    L"時間ですよ！", L"お昼ですよ！", L"めしだぞー！", L"３時ですョ！", L"おやつだョ！",
    L"退社時刻です", L"帰りましょ！", L"残業やりすぎ", L"もう寝ましょ", L"会議の時間！",
    L"打合せの時間", L"電話をして！", L"ＴＥＬしてネ", L"始まるよー！", L"もうやめて！",
    L"時間になりました！", L"お昼の時間ですよ！", L"そろそろめしだぞー！", L"３時なりましたョ！",
    L"おやつにしましょう！", L"退社の時刻になりました", L"そろそろ帰りましょ！", L"残業のやりすぎじゃない？",
    L"そろそろもう寝ましょう！", L"会議の時間ですよ！", L"打合せの時間ですよ", L"電話をかける時間ですよ！",
    L"そろそろＴＥＬしてネ", L"そろそろ始まるよー！", L"もうやめましょうョ！",
};

}  // namespace

void WriteAlarmStartValues() {
    for (int nn = 1; nn <= kAlarmCount; ++nn)
        Alarms[nn] = AlarmEntry{kAlarmStarts[nn][0], kAlarmStarts[nn][1], L"", 0, 0, 1};
    for (int n = 1; n <= 30; ++n) AlarmPhrases[n] = kAlarmPhrases[n];
    AlarmNo = 1;
    TodayYmd = host::clock().TodayYmd();
}

}  // namespace kesomaru
