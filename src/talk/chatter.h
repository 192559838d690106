// The member's chatter and the announcements the user asks for (its name, the date
// and time). Everything is said through the balloon.
#pragma once

#include "host/host.h"

#include <string>

namespace kesomaru {

// Run by the clock tick while RandomMessage is on: every RandomMsgTime seconds, with
// no dialog open and the member wholly on the screen (or staying in place), the
// member says a RandomTalk line, replacing a balloon that is up.
void ChatterCheck();
// The chatter waits its whole interval from now (after an alarm or another program's line,
// so that a line due in this very tick does not replace it before anyone could read it).
void ChatterWaitsFromNow();
// The chatter interval in seconds that RandomMsgTime gives.
int ChatterIntervalSeconds(const std::wstring& randomMsgTime);

// One chatter line of the current member, picked by random draws from a table of a
// hundred slots that every kind of line overwrites in part.
std::wstring RandomTalk();

// MNU_NAME: the member says its name.
void SayName();
// MNU_WhatTime: the member says the date and time, without the year when the balloon
// has a fixed width.
void SayDateTime();
std::wstring DateTimeText(const LocalTime& t, bool fixedWidthBalloon);

}  // namespace kesomaru
