/*
 * Draws one parting line at random. FarewellLine turns the clock and the balloon type into a line
 * number, and FarewellLineAt maps that number to a table row, so both must agree on the ranges
 * 1..10 and 51..60.
 */
#include "talk/farewell.h"

#include "core/state.h"
#include "host/host.h"
#include "talk/talk_state.h"

namespace kesomaru {

namespace {

// Kinds 1 and 2 differ only in rows 3 and 4.
const wchar_t* const kDayLines[2][10] = {
    {L"やめちゃうの", L"さようなら！", L"またねー！", L"やめるの？", L"バイバイ！", L"また会いましょう！",
     L"では、さようなら！", L"じゃっ またねー！", L"もうやめるちゃうの？", L"グッド バイバイ！"},
    {L"やめちゃうの", L"さようなら！", L"やめるの？", L"またねー？", L"バイバイ！", L"また会いましょう！",
     L"では、さようなら！", L"じゃっ またねー！", L"もうやめるちゃうの？", L"グッド バイバイ！"},
};
const wchar_t* const kNightLines[10] = {
    L"おやすみ！", L"バイバイ！", L"Good Night!", L"m(__)mｵﾔｽﾐ!", L"またねー！",
    L"おやすみなさい！", L"明日も宜しくネ！", L"Ｇｏｏｄ Ｎｉｇｈｔ！", L"また会いましょう！", L"失礼致しまーす！",
};
// Repeated entries weight the draw: the first line fills three of the first five rows.
const wchar_t* const kRestartDay[10] = {
    L"再起動するよ", L"再起動するよ", L"再起動するよ", L"再起動だよ！", L"再起動だよ！",
    L"再起動致しまっせ", L"再起動致しまーす", L"再起動致しまーす", L"再起動だよ～ん！", L"再起動だよ～ん！",
};
const wchar_t* const kRestartNight[10] = {
    L"再起動するよ", L"再起動するよ", L"再起動だよ！", L"再起動だよ！", L"再起動だよ！",
    L"再起動致しまっせ！", L"再起動致しまーす！", L"再起動致しまーす！", L"再起動だよ～ん！", L"再起動だよ～ん！",
};

}  // namespace

std::wstring FarewellLineAt(int kind, int c) {
    const bool night = c >= 51;
    const int row = (night ? c - 51 : c - 1);
    // Numbers between or beyond the two ranges give an empty line: c = 30 makes row 29, past the
    // ten rows.
    if (row < 0 || row > 9) return {};
    if (kind == 3) return night ? kRestartNight[row] : kRestartDay[row];
    if (kind != 1 && kind != 2) return {};
    return night ? kNightLines[row] : kDayLines[kind - 1][row];
}

std::wstring FarewellLine(int kind) {
    host::Clock& clock = host::clock();
    clock.Randomize();
    // The hours after midnight count as day: 02:00 is 7200 seconds, below 72000.
    const int base = clock.SecondsSinceMidnight() < 20 * 3600 ? 1 : 51;
    const int count = FukidashiType == 0 ? 10 : 5;
    int c = static_cast<int>(count * clock.Rnd() + base);
    if (c > base + count - 1) c = base + count - 1;  // a draw of 1.0 from a wayward generator
    return FarewellLineAt(kind, c);
}

}  // namespace kesomaru
