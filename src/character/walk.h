// The walk cycle: the walk tick with its three modes (talking, stay-in-place,
// walking), the stay-in-place tick, the random row and the frame flip.
#pragma once

#include "character/monitors.h"

#include <cstdint>
#include <vector>

namespace kesomaru {

void WalkTick();
void StandTick();
// The top (twips) of a random cell row that leaves at least 1200 twips below it.
// With every monitor patrolled, a row on some monitor, anywhere on the desktop.
double RandomRowTop();
std::int16_t RandomRowTop(double screenHeight);
// After a display change (a monitor added or removed, another resolution or scale): the
// monitors are read again and a member left off screen comes back onto a row (standing
// in place: onto the nearest monitor).
void DisplayChanged();
// The member takes the scale of the monitor it stands on.
void FitMemberScale();
// A new row at top: the member comes in just left of where the row begins on the walkable
// monitors, at the size of the monitor there.
void EnterRow(std::vector<PatrolMonitor> walkable, double top);
// Shows the other frame; flag is FramePhase(0) (walking, talking) or FramePhase(1).
void FrameFlip(std::int16_t& flag);
// The walk step after its one-time snap to whole pixels.
std::int16_t SnappedStep(std::int16_t step);
// Seconds from TickStamp to now (both seconds of the day), counted on across midnight.
double SecondsSinceTickStamp(double now);
// Stay-in-place mode is on (StopCheck; the menu's MNU_CHARASTOP mark shows it).
bool StayInPlace();

}  // namespace kesomaru
