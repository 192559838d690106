// The alarms' own values: the five alarms (stored), the stock phrases of the alarm
// dialog, the alarm on show in it, and the day the alarms were last armed for.
#pragma once

#include "core/table.h"

#include <cstdint>
#include <string>

namespace kesomaru {

struct AlarmEntry {
    std::wstring TimeHM;  // "hh:mm"
    std::wstring Message;
    std::wstring Soundfile;
    std::int16_t SoundCheck = 0;
    std::int16_t Armed = 0;         // not stored
    std::int16_t TimerSetType = 1;  // 1 off, 2 once, 3 every day
};

constexpr int kAlarmCount = 5;

inline Table<AlarmEntry, 1, kAlarmCount> Alarms;
inline Table<std::wstring, 1, 30> AlarmPhrases;
inline std::int16_t AlarmNo = 1;
inline std::wstring TodayYmd;  // "yyyymmdd"

void WriteAlarmStartValues();

}  // namespace kesomaru
