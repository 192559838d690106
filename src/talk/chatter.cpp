#include "talk/chatter.h"

#include "character/character_window.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "core/numbers.h"
#include "core/state.h"
#include "core/table.h"
#include "talk/balloon.h"
#include "talk/name_word.h"
#include "talk/talk_lines.h"
#include "talk/talk_state.h"
#include "ui/screen.h"

#include <cmath>
#include <cstdio>

namespace kesomaru {

namespace {

constexpr int kDefaultInterval = 59;

// A random slot 1..100 from a draw in [0, 1).
int DrawSlot(host::Clock& clock) {
    const int b = static_cast<int>(100 * clock.Rnd()) + 1;
    return b < 1 ? 1 : (b > 100 ? 100 : b);
}

}  // namespace

int ChatterIntervalSeconds(const std::wstring& randomMsgTime) {
    // The setting is the seconds field of a time: start-up keeps it within 10..59, but
    // whatever it holds must not stop the clock tick, so anything that is no seconds
    // count at all is the usual minute.
    double seconds = 0;
    if (!LeadingNumber(randomMsgTime, seconds) || !(seconds >= 0 && seconds < 60)) return kDefaultInterval;
    return static_cast<int>(seconds);
}

void ChatterWaitsFromNow() {
    // Whole seconds, as the interval is counted.
    LocalTime t = host::clock().Now();
    t.millisecond = 0;
    LastChatter = ToSerial(t);
}

void ChatterCheck() {
    // Whole seconds, as the interval is counted.
    LocalTime t = host::clock().Now();
    t.millisecond = 0;
    const double now = ToSerial(t);
    const double elapsed = std::round((now - LastChatter) * 86400.0);
    // A clock put back (by hand, or at the end of summer time) must not silence the
    // member until it has caught up with the last line again.
    const bool due = elapsed >= ChatterIntervalSeconds(RandomMsgTime) || now < LastChatter;
    if (!due || AnyDialogOpen()) return;

    // Walking in from or out at an edge it stays quiet; standing in place it talks
    // wherever it stands.
    if (FullScreenQuiet != 0) return;  // it talks again once the full-screen program is gone
    if (!MemberInView() && !StayInPlace()) return;

    // Cleared first, so a balloon that is up takes the new line instead of closing.
    TalkMode = 0;
    ShowBalloon(RandomTalk());
    LastChatter = now;
}

std::wstring RandomTalk() {
    host::Clock& clock = host::clock();
    clock.Randomize();
    // One reading of the clock, so the lines agree with each other across midnight.
    const LocalTime t = clock.Now();
    const MemberProfile& member = Members[CharaNo];

    Table<std::wstring, 1, 100> TalkTable;
    for (int i = 1; i <= 50; ++i) TalkTable[i] = SelfIntroduction(CharaNo, member.Name);
    for (int i = 51; i <= 100; ++i) TalkTable[i] = member.Message;

    for (int i = 0; i < 20; ++i) {
        const int b = DrawSlot(clock);
        TalkTable[b] = StockLine(b);
    }
    const std::wstring& nameWord = NameWord();
    for (int i = 0; i < 20; ++i) {
        const int b = DrawSlot(clock);
        TalkTable[b] = UserLine(b, nameWord);
    }
    // The rest say one line each, whatever slot the draw picks.
    const int hhmm = t.hour * 100 + t.minute;
    const int mmdd = t.month * 100 + t.day;
    const std::wstring sameLines[] = {
        DateLine(t),          WeekdayLine(t),     TimeLine(t),     TimeOfDayLine(hhmm),
        SeasonLine(mmdd),     CalendarLine(mmdd), HolidayLine(t),
    };
    for (const std::wstring& line : sameLines)
        for (int i = 0; i < 10; ++i) TalkTable[DrawSlot(clock)] = line;

    return TalkTable[DrawSlot(clock)];
}

std::wstring DateTimeText(const LocalTime& t, bool fixedWidthBalloon) {
    wchar_t buf[48];
    if (fixedWidthBalloon)
        std::swprintf(buf, 48, L"%02d/%02d %02d:%02d", t.month, t.day, t.hour, t.minute);
    else
        std::swprintf(buf, 48, L"%04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    return buf;
}

void SayName() {
    CloseBalloonIfUp();
    ShowBalloon(Members[CharaNo].Name);
}

void SayDateTime() {
    CloseBalloonIfUp();
    ShowBalloon(DateTimeText(host::clock().Now(), FukidashiType >= 1 && FukidashiType <= 3));
}

}  // namespace kesomaru
