// The monitors the patrol knows, in twips: where rows run, where the member stands,
// which monitor it is on and how large its pixel art is drawn there. With AllMonitors
// off the patrol keeps to the primary monitor as it always did.
#pragma once

#include "host/displays.h"

#include <vector>

namespace kesomaru {

struct Area {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
};

struct PatrolMonitor {
    Area area, work;
    int dpi = 96;
    bool primary = false;
    bool fullScreen = false;  // a full-screen program owns it now
};

// --- The geometry, without windows ---

std::vector<PatrolMonitor> ToPatrolMonitors(const std::vector<host::Monitor>& monitors, int twipsPerPixel);
// The monitors the member may walk on: every one (AllMonitors) or the primary alone,
// never one a full-screen program owns.
std::vector<PatrolMonitor> WalkableMonitors(const std::vector<PatrolMonitor>& all, bool allMonitors);
// Whether a row at top holds a cell of this size on the monitor, with `below` twips
// left under the row's top for the balloon.
bool RowFits(const PatrolMonitor& m, double top, double below);
// Every row top (on the cell grid from the top of the highest monitor) that fits on
// some walkable monitor, from the top down.
std::vector<double> RowTops(const std::vector<PatrolMonitor>& walkable, double cell, double below);
// A row at top runs over the monitor: the whole cell height lies on it.
bool RowOn(const PatrolMonitor& m, double top, double cell);
// The first monitor (from the left) a row at top runs over; null for none.
const PatrolMonitor* RowFirst(const std::vector<PatrolMonitor>& walkable, double top, double cell);
// Its left edge (0 for none).
double RowStart(const std::vector<PatrolMonitor>& walkable, double top, double cell);

// Where a walking member goes after a step took it to left: it stays while its cell
// touches a monitor the row runs over; in a gap it skips to just before the next such
// monitor's left edge; past the last one the row is over.
struct RowPlace {
    double left = 0;
    bool rowOver = false;
};
RowPlace AcrossRow(const std::vector<PatrolMonitor>& walkable, double left, double top, double cell);

// The monitor nearest a cell (the one it overlaps most, else the closest); -1 for none.
int NearestMonitor(const std::vector<PatrolMonitor>& monitors, const Area& cell);
// The cell moved the least distance that puts it wholly inside the area.
Area KeepInside(const Area& cell, const Area& inside);
// A box of the given size centred in an area, kept inside it where it is smaller.
Area CentredIn(const Area& area, double width, double height);

// Which monitors a full-screen program owns: the one a foreground window without a
// caption covers wholly (each, when it spans several), or the foreground window's
// monitor when the shell says a full-screen program runs. A captioned window covering a
// monitor (maximised under a task bar that hides itself) and the desktop own nothing.
// The window's rectangle is in pixels.
std::vector<bool> FullScreenFlags(const std::vector<PatrolMonitor>& monitors, const host::ForegroundWindow& foreground,
                                  host::UserState state, int twipsPerPixel);

// The whole multiple of the 32-pixel art nearest to a monitor's scale (144 dpi: 2).
int SpriteScale(int dpi);

// --- The monitors of the running program ---

// Read through the seam at the first use and again after a display change.
const std::vector<PatrolMonitor>& PatrolMonitors();
void RefreshPatrolMonitors();
// The monitors a member patrolling every monitor may walk on now (none a full-screen
// program has), kept up to date with the monitors and the full-screen flags.
const std::vector<PatrolMonitor>& WalkablePatrolMonitors();
// Reads them again at the next use.
void ForgetPatrolMonitors();
// The full-screen flags, one per monitor in PatrolMonitors' order.
void SetFullScreenMonitors(const std::vector<bool>& flags);

// The member's cell as it stands.
Area MemberCell();
// The monitor the member is on (nearest when it is between monitors); the primary
// when there is none.
const PatrolMonitor& MemberMonitor();
// Where balloons and windows open: the work area of the member's monitor with
// AllMonitors on; the primary screen otherwise.
Area PlacementArea();
// PlacementArea for the form engine's centring: false (the primary screen) with
// AllMonitors off.
bool MemberPlacementArea(double& left, double& top, double& right, double& bottom);
// The balloon's scale on the member's monitor against the primary one (1 when both
// have one scale, and always with AllMonitors off).
double BalloonScale();
// The member stands wholly on a monitor it walks on (classic: wholly on the screen).
bool MemberInView();
// The room a row leaves below its top for the balloon (1200 twips with the 32-pixel
// cell; a larger cell takes its growth from there).
double RowLimitBelow();
// The lowest row top the classic draw may take on a screen of this height.
inline double RowLimit(double screenHeight) { return screenHeight - RowLimitBelow(); }

}  // namespace kesomaru
