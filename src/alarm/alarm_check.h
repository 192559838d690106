// The five alarms at their time: once a second the check looks for an armed alarm whose
// time has come, zooms the member's picture, shows the alarm's text and plays its sound.
#pragma once

namespace kesomaru {

// Arms each alarm whose minute (its time with ":59") is not yet past at secondsOfDay; an
// alarm whose time is no valid "hh:mm" stays unarmed.
void ArmAlarms(double secondsOfDay);

// The clock tick's alarm check: the daily re-arm, then every alarm that is due fires.
void AlarmCheck();

// The balloon of an alarm that fired while a full-screen program was up (its sound was
// played then); nothing when there is none.
void ShowDeferredAlarm();
// The member's first frame growing from one to seven cells in the middle of the screen.
void AlarmZoom();

}  // namespace kesomaru
