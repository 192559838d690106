#include "desktop/screen_saver.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "desktop/desktop_state.h"
#include "host/desktop_settings.h"
#include "host/host.h"
#include "ui/form.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace kesomaru {

namespace {

const wchar_t kDesktopKey[] = L"Control Panel\\desktop";

// What the previous tick saw.
struct IdleSnapshot {
    std::int32_t x = 0, y = 0;
    DWORD lastInput = 0;  // the system's last-input tick; 0 when it had none
    std::int32_t keyState = 0;
    std::int16_t keyCode = 0;
    bool operator==(const IdleSnapshot&) const = default;
};
IdleSnapshot g_snapshot;

// The number a text starts with, as Windows' own settings were always read; 0 for none.
double NumericValue(const std::wstring& text) {
    double v = 0;
    return LeadingNumber(TrimSpaces(text), v) ? v : 0.0;
}

std::wstring SaverPath() { return SystemIniValue(L"boot", L"SCRNSAVE.EXE"); }

bool EndsInScr(const std::wstring& path) {
    std::wstring tail = AnsiRight(path, 3);
    for (wchar_t& ch : tail)
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
    return tail == L"SCR";
}

// The saver's own file, with its switch as the argument.
void RunSaver(const std::wstring& path, const wchar_t* sw) {
    host::programs().StartFile(path, sw, SW_SHOWNORMAL);
}

// The idle clock: whole seconds of a monotonic count.
std::int64_t ClockSecond() { return static_cast<std::int64_t>(std::floor(host::clock().MonotonicSeconds())); }

// The highest key code the system reports anything for, and its answer; window events run
// between the queries, as the scan takes a while.
void KeyScan(IdleSnapshot& seen) {
    seen.keyState = 0;
    seen.keyCode = 0;
    for (int code = 0; code <= 255; ++code) {
        ui::DoEvents();
        const std::int16_t answer = host::system().AsyncKeyState(code);
        if (answer != 0) {
            seen.keyState = answer;
            seen.keyCode = static_cast<std::int16_t>(code);
            ui::DoEvents();
        }
    }
}

}  // namespace

void ReadSaverSettings() {
    std::wstring text;
    if (!host::desktop().ReadUserText(kDesktopKey, L"ScreenSaveActive", text)) return;
    std::int16_t active = 0;
    if (!RoundToInteger(NumericValue(text), active)) active = 0;
    SaverActive = active;
    if (SaverActive != 1) {
        SaverTimeout = 60;
        return;
    }
    std::wstring timeout;
    host::desktop().ReadUserText(kDesktopKey, L"ScreenSaveTimeOut", timeout);
    std::int16_t seconds = 0;
    // A time-out of no time would start the saver on every tick: a damaged value counts
    // as the one-minute default.
    if (!RoundToInteger(NumericValue(timeout), seconds) || seconds < 1) seconds = 60;
    SaverTimeout = seconds;
}

void StartSaver(int mode) {
    const std::wstring path = SaverPath();
    ReadSaverSettings();
    if (!EndsInScr(path)) return;
    RunSaver(path, mode == 0 ? L"/s" : L"/c");
}

void SaverIdleWatch() {
    // While the balloon talks the user is looking: no stretch grows or ends.
    if (TalkMode == 1) return;
    const double now = ToSerial(host::clock().Now());
    // Windows' settings again once a minute (counted in whole seconds of the date-time).
    if (std::llround((now - LastSaverCheck) * 86400.0) >= 60) {
        ReadSaverSettings();
        LastSaverCheck = now;
    }
    IdleSnapshot seen;
    const POINT p = host::system().CursorPos();
    seen.x = p.x;
    seen.y = p.y;
    // The system's own last-input tick tells of any key or button. Asking all 256 keys
    // instead, with window events run between, cost a share of a core every second: the
    // keys are scanned only when the system has no answer.
    seen.lastInput = host::system().LastInputTick();
    if (seen.lastInput == 0) KeyScan(seen);
    if (seen == g_snapshot) {
        const std::int64_t second = ClockSecond();
        if (IdleSince == 0) IdleSince = static_cast<std::int32_t>(second);
        if (second >= static_cast<std::int64_t>(IdleSince) + SaverTimeout) {
            IdleSince = 0;
            const std::wstring path = SaverPath();
            ReadSaverSettings();
            if (SaverActive != 1) return;
            if (EndsInScr(path)) RunSaver(path, L"/s");
        }
    } else {
        IdleSince = 0;
    }
    g_snapshot = seen;
}

void ResetIdleWatch() {
    g_snapshot = IdleSnapshot{};
    IdleSince = 0;
}

}  // namespace kesomaru
