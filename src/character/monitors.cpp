/*
 * Turns the system's monitors from pixels into twips and works out from them where rows run, which
 * monitor a cell is on and how large things are drawn. The functions down to SpriteScale compute
 * from their arguments alone; the rest apply them to a cached list that is read at the first use.
 * g_walkable is derived from g_monitors, so a refresh or a change of flags must end with
 * KeepWalkable. References handed out point into these vectors and hold only until the next
 * refresh or forget.
 */
#include "character/monitors.h"

#include "character/character_window.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "ui/screen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kesomaru {

std::vector<PatrolMonitor> ToPatrolMonitors(const std::vector<host::Monitor>& monitors, int twipsPerPixel) {
    const double t = twipsPerPixel;
    std::vector<PatrolMonitor> out;
    for (const host::Monitor& m : monitors) {
        // A monitor the system reports without any area is no place to walk.
        if (m.area.right <= m.area.left || m.area.bottom <= m.area.top) continue;
        PatrolMonitor p;
        // At 15 twips a pixel, a 1920 x 1080 monitor at the origin becomes 28800 x 16200 twips.
        p.area = {m.area.left * t, m.area.top * t, m.area.right * t, m.area.bottom * t};
        p.work = {m.work.left * t, m.work.top * t, m.work.right * t, m.work.bottom * t};
        // A work area without extent gives way to the whole monitor, so windows placed by it still
        // get a real box.
        if (p.work.right <= p.work.left || p.work.bottom <= p.work.top) p.work = p.area;
        p.dpi = m.dpi > 0 ? m.dpi : 96;
        p.primary = m.primary;
        out.push_back(p);
    }
    return out;
}

std::vector<PatrolMonitor> WalkableMonitors(const std::vector<PatrolMonitor>& all, bool allMonitors) {
    std::vector<PatrolMonitor> out;
    for (const PatrolMonitor& m : all)
        if ((allMonitors || m.primary) && !m.fullScreen) out.push_back(m);
    return out;
}

bool RowFits(const PatrolMonitor& m, double top, double below) {
    // Both ends count: with a bottom of 16200 and 1200 below, 15000 is the last top that fits.
    return top >= m.area.top && top <= m.area.bottom - below;
}

std::vector<double> RowTops(const std::vector<PatrolMonitor>& walkable, double cell, double below) {
    std::vector<double> tops;
    // A cell of zero would never advance the loop below.
    if (walkable.empty() || cell <= 0) return tops;
    double first = std::numeric_limits<double>::max(), last = std::numeric_limits<double>::lowest();
    for (const PatrolMonitor& m : walkable) {
        first = std::min(first, m.area.top);
        last = std::max(last, m.area.bottom);
    }
    // One grid serves all monitors, counted from the highest top and not from each monitor's own.
    // For a single monitor from 0 to 16200, cell 480 and below 1200, it yields 0, 480 and so on to
    // 14880, 32 rows.
    for (double top = first; top < last; top += cell)
        for (const PatrolMonitor& m : walkable)
            if (RowFits(m, top, below)) {
                tops.push_back(top);
                // A row that fits on several monitors is listed once, so a random draw does not
                // favour it.
                break;
            }
    return tops;
}

bool RowOn(const PatrolMonitor& m, double top, double cell) { return top >= m.area.top && top + cell <= m.area.bottom; }

// The result points into walkable, so the caller must keep that vector alive and unchanged while
// using it.
const PatrolMonitor* RowFirst(const std::vector<PatrolMonitor>& walkable, double top, double cell) {
    const PatrolMonitor* first = nullptr;
    for (const PatrolMonitor& m : walkable)
        if (RowOn(m, top, cell) && (!first || m.area.left < first->area.left)) first = &m;
    return first;
}

double RowStart(const std::vector<PatrolMonitor>& walkable, double top, double cell) {
    const PatrolMonitor* first = RowFirst(walkable, top, cell);
    // 0 can also be a real left edge; a caller that must tell the two apart asks RowFirst.
    return first ? first->area.left : 0;
}

RowPlace AcrossRow(const std::vector<PatrolMonitor>& walkable, double left, double top, double cell) {
    double next = std::numeric_limits<double>::max();
    for (const PatrolMonitor& m : walkable) {
        if (!RowOn(m, top, cell)) continue;
        // Touching the left edge counts: the member walks in from there.
        if (left < m.area.right && left + cell >= m.area.left) return {left, false};
        // Only remembered here, since a later monitor in the list may still touch the cell and
        // win.
        if (m.area.left > left) next = std::min(next, m.area.left);
    }
    if (next == std::numeric_limits<double>::max()) return {left, true};
    // Example: the row's monitors end at 28800 and start again at 30000, with a cell of 480. At
    // left 28800 the cell touches neither, so it goes to 29520; its right side is then exactly
    // 30000, which counts as touching, and the next step walks in.
    return {next - cell, false};
}

namespace {
double Overlap(const Area& a, const Area& b) {
    const double w = std::min(a.right, b.right) - std::max(a.left, b.left);
    const double h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
    return w > 0 && h > 0 ? w * h : 0;
}
double Distance(const Area& a, const Area& b) {
    // The gap on each axis, 0 where the spans overlap, so a cell straight above a monitor is
    // measured by height alone.
    const double dx = std::max({0.0, b.left - a.right, a.left - b.right});
    const double dy = std::max({0.0, b.top - a.bottom, a.top - b.bottom});
    return std::hypot(dx, dy);
}
}  // namespace

// Distance is tried only when nothing overlaps. Both comparisons are strict, so of equal
// candidates the first in the list wins.
int NearestMonitor(const std::vector<PatrolMonitor>& monitors, const Area& cell) {
    int best = -1;
    double bestOverlap = 0, bestDistance = std::numeric_limits<double>::max();
    for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
        const double o = Overlap(cell, monitors[i].area);
        if (o > bestOverlap) best = i, bestOverlap = o;
    }
    if (best >= 0) return best;
    for (int i = 0; i < static_cast<int>(monitors.size()); ++i) {
        const double d = Distance(cell, monitors[i].area);
        if (d < bestDistance) best = i, bestDistance = d;
    }
    return best;
}

Area KeepInside(const Area& cell, const Area& inside) {
    double dx = 0, dy = 0;
    if (cell.right > inside.right) dx = inside.right - cell.right;
    // Left and top are corrected last and so win when the cell is too large: a cell from 100 to
    // 600 in an area from 0 to 400 first gets dx -200, then -100, and ends at 0 to 500.
    if (cell.left + dx < inside.left) dx = inside.left - cell.left;
    if (cell.bottom > inside.bottom) dy = inside.bottom - cell.bottom;
    if (cell.top + dy < inside.top) dy = inside.top - cell.top;
    return {cell.left + dx, cell.top + dy, cell.right + dx, cell.bottom + dy};
}

Area CentredIn(const Area& area, double width, double height) {
    const double left = area.left + (area.width() - width) / 2, top = area.top + (area.height() - height) / 2;
    return KeepInside({left, top, left + width, top + height}, area);
}

std::vector<bool> FullScreenFlags(const std::vector<PatrolMonitor>& monitors, const host::ForegroundWindow& foreground,
                                  host::UserState state, int twipsPerPixel) {
    std::vector<bool> flags(monitors.size(), false);
    // No foreground window, or the desktop in front, clears every monitor, whatever the shell's
    // state says.
    if (!foreground.window || foreground.desktop) return flags;
    const double t = twipsPerPixel;
    const Area window{foreground.rect.left * t, foreground.rect.top * t, foreground.rect.right * t,
                      foreground.rect.bottom * t};
    if (!foreground.caption)
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            const Area& a = monitors[i].area;
            flags[i] = window.left <= a.left && window.top <= a.top && window.right >= a.right && window.bottom >= a.bottom;
        }
    // Adds to the flags set above and applies to captioned windows too.
    if (state == host::UserState::FullScreenBusy) {
        int i = NearestMonitor(monitors, window);
        if (i < 0)
            for (std::size_t j = 0; j < monitors.size(); ++j)
                if (monitors[j].primary) i = static_cast<int>(j);
        if (i >= 0) flags[static_cast<std::size_t>(i)] = true;
    }
    return flags;
}

// 120 dpi gives 1.25 + 0.5, floored to 1; 240 dpi gives 3. Below 48 dpi the floor is 0, which the
// max lifts to 1.
int SpriteScale(int dpi) {
    if (dpi <= 0) return 1;
    // Half-way rounds up: at 150 % the member is drawn twice as large, not left small.
    return std::max(1, static_cast<int>(std::floor(dpi / 96.0 + 0.5)));
}

// --- The running program ---

namespace {
// Never empty while g_known is true; MemberMonitor's last resort, front(), relies on it.
std::vector<PatrolMonitor> g_monitors;
std::vector<PatrolMonitor> g_walkable;  // every monitor no full-screen program has
bool g_known = false;

// Passes true whatever AllMonitors says, so code for the primary alone must filter for itself, as
// DisplayChanged does with WalkableMonitors.
void KeepWalkable() { g_walkable = WalkableMonitors(g_monitors, true); }
}  // namespace

const std::vector<PatrolMonitor>& PatrolMonitors() {
    if (!g_known) RefreshPatrolMonitors();
    return g_monitors;
}

void RefreshPatrolMonitors() {
    // The new entries start with fullScreen false; the flags must be set again after a refresh.
    g_monitors = ToPatrolMonitors(host::displays().Monitors(), ui::TwipsPerPixel());
    if (g_monitors.empty()) {
        PatrolMonitor only;
        only.area = only.work = {0, 0, ui::ScreenWidth(), ui::ScreenHeight()};
        only.primary = true;
        g_monitors.push_back(only);
    }
    // Without a primary among them (a side that does not say), the first one serves.
    if (std::none_of(g_monitors.begin(), g_monitors.end(), [](const PatrolMonitor& m) { return m.primary; }))
        g_monitors.front().primary = true;
    g_known = true;
    KeepWalkable();
}

const std::vector<PatrolMonitor>& WalkablePatrolMonitors() {
    if (!g_known) RefreshPatrolMonitors();
    return g_walkable;
}

void ForgetPatrolMonitors() {
    g_monitors.clear();
    g_walkable.clear();
    g_known = false;
}

void SetFullScreenMonitors(const std::vector<bool>& flags) {
    std::vector<PatrolMonitor>& all = g_monitors;
    // A refresh assigns into the same vector, so the reference taken above stays good.
    if (!g_known) RefreshPatrolMonitors();
    // Monitors beyond the end of flags count as free, and surplus flags are ignored.
    for (std::size_t i = 0; i < all.size(); ++i) all[i].fullScreen = i < flags.size() && flags[i];
    KeepWalkable();
}

Area MemberCell() {
    const TovuriC& c = CharacterWindow();
    return {c.Left(), c.Top(), c.Left() + c.Width(), c.Top() + c.Height()};
}

const PatrolMonitor& MemberMonitor() {
    const std::vector<PatrolMonitor>& all = PatrolMonitors();
    if (AllMonitors != 0) {
        const int i = NearestMonitor(all, MemberCell());
        if (i >= 0) return all[static_cast<std::size_t>(i)];
    }
    for (const PatrolMonitor& m : all)
        if (m.primary) return m;
    return all.front();
}

Area PlacementArea() {
    if (AllMonitors != 0) return MemberMonitor().work;
    return {0, 0, ui::ScreenWidth(), ui::ScreenHeight()};
}

bool MemberPlacementArea(double& left, double& top, double& right, double& bottom) {
    // The four outputs are left untouched when this returns false.
    if (AllMonitors == 0) return false;
    const Area a = PlacementArea();
    left = a.left, top = a.top, right = a.right, bottom = a.bottom;
    return true;
}

double BalloonScale() {
    if (AllMonitors == 0) return 1;
    int primaryDpi = 96;
    for (const PatrolMonitor& m : PatrolMonitors())
        if (m.primary) primaryDpi = m.dpi;
    const int dpi = MemberMonitor().dpi;
    // A ratio that is not rounded, unlike SpriteScale: 144 dpi against a primary of 96 gives 1.5.
    return dpi == primaryDpi || primaryDpi <= 0 ? 1.0 : static_cast<double>(dpi) / primaryDpi;
}

bool MemberInView() {
    const Area cell = MemberCell();
    // Here only the horizontal position decides.
    if (AllMonitors == 0) return cell.left >= 0 && cell.left <= ui::ScreenWidth() - IconSize;
    // The cell's width must fit on one monitor, so a member straddling two is not in view, nor is
    // one on a monitor a full-screen program has.
    for (const PatrolMonitor& m : WalkablePatrolMonitors())
        if (cell.left >= m.area.left && cell.left + IconSize <= m.area.right && cell.top >= m.area.top &&
            cell.top < m.area.bottom)
            return true;
    return false;
}

// At 15 twips a pixel, an IconSize of 480 leaves 1200 and one of 960 leaves 1680.
double RowLimitBelow() { return 1200 + (IconSize - ui::ToTwips(32)); }

}  // namespace kesomaru
