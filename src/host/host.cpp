/*
 * Converts calendar dates to and from serial day numbers and hands out the object behind each
 * interface to the outside world. Both conversions go through a count of days from 1970-01-01.
 * Each accessor reads its pointer at every call, so a reference kept from before an Install still
 * names the earlier side. The pointers are not owned and not locked: an installed object has to
 * outlive its installation.
 */
#include "host/host.h"

#include "host/real_host.h"

#include <cmath>
#include <cstdio>

namespace kesomaru {

namespace {

// Days from 1970-01-01 to the given date (proleptic Gregorian; negative before it).
long DaysFromCivil(int y, int m, int d) {
    // The year is taken to begin in March, so the leap day comes last and January and February
    // belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero; the -399 turns it into a floor, so year -1 falls in era -1
    // and not 0.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}
constexpr long kSerialEpoch = -25569;  // 1899-12-30 counted from 1970-01-01
}  // namespace

int DayOfWeek(int year, int month, int day) {
    const long days = DaysFromCivil(year, month, day);
    // The remainder may be negative, hence the +7: 1969-12-31 is day -1, giving (6 + 4) % 7 = 3, a
    // Wednesday.
    return static_cast<int>(((days % 7) + 7 + 4) % 7);  // 1970-01-01 was a Thursday
}

double ToSerial(const LocalTime& t) {
    const long days = DaysFromCivil(t.year, t.month, t.day) - kSerialEpoch;
    return days + (t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0) / 86400.0;
}

LocalTime FromSerial(double serial) {
    // Floor, not truncation, keeps the time of day positive before the epoch: -0.75 is day -1 at
    // 06:00.
    long days = static_cast<long>(std::floor(serial));
    double rest = (serial - days) * 86400.0;
    long secs = std::lround(rest);
    // Rounding to whole seconds can reach 86400 just before midnight; that becomes 00:00:00 of the
    // next day. Milliseconds stay 0 in the result.
    if (secs >= 86400) { secs -= 86400; ++days; }
    long z = days + kSerialEpoch + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    LocalTime t;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February go back to the calendar year they were taken from.
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2));
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    t.dayOfWeek = DayOfWeek(t.year, t.month, t.day);
    return t;
}

namespace host {

double Clock::SecondsSinceMidnight() {
    const LocalTime t = Now();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.millisecond / 1000.0;
}

std::wstring Clock::TodayYmd() {
    const LocalTime t = Now();
    wchar_t buf[16];
    std::swprintf(buf, 16, L"%04d%02d%02d", t.year, t.month, t.day);
    return buf;
}

namespace {
// Installed sides; null means the real one (made on first use, so no start-up order matters).
Clock* g_clock = nullptr;
Prompts* g_prompts = nullptr;
Programs* g_programs = nullptr;
Disks* g_disks = nullptr;
SystemValues* g_system = nullptr;
Help* g_help = nullptr;
SystemReport* g_systemReport = nullptr;

template <typename Real, typename Side>
Side& Pick(Side* installed) {
    // The real object is built at the first call that finds nothing installed, then kept, state
    // included, while others are installed and removed.
    if (installed) return *installed;
    static Real real;
    return real;
}
}  // namespace

Clock& clock() { return Pick<RealClock>(g_clock); }
Prompts& prompts() { return Pick<RealPrompts>(g_prompts); }
Programs& programs() { return Pick<RealPrograms>(g_programs); }
Disks& disks() { return Pick<RealDisks>(g_disks); }
SystemValues& system() { return Pick<RealSystemValues>(g_system); }
Help& help() { return Pick<NoHelp>(g_help); }
SystemReport& systemReport() { return Pick<RealSystemReport>(g_systemReport); }

// The pointer type selects the overload, so a bare nullptr would be ambiguous and has to be cast
// to the interface meant.
void Install(Clock* c) { g_clock = c; }
void Install(Prompts* p) { g_prompts = p; }
void Install(Programs* p) { g_programs = p; }
void Install(Disks* d) { g_disks = d; }
void Install(SystemValues* s) { g_system = s; }
void Install(Help* h) { g_help = h; }
void Install(SystemReport* r) { g_systemReport = r; }

}  // namespace host
}  // namespace kesomaru
