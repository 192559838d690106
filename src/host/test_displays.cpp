/*
 * Reports the monitors, foreground window and user state that a test has set in its public fields,
 * read afresh at each query.
 */
#include "host/test_displays.h"

namespace kesomaru {

TestDisplays::TestDisplays() {
    // Gives the area 0, 0, 640, 480 and the work area 0, 0, 640, 452.
    monitors.push_back(MakeMonitor(0, 0, 640, 480, 96, true));
    host::Install(static_cast<host::Displays*>(this));
}

TestDisplays::~TestDisplays() { host::Install(static_cast<host::Displays*>(nullptr)); }

host::Monitor TestDisplays::MakeMonitor(int left, int top, int w, int h, int dpi, bool primary) {
    host::Monitor m;
    m.area = {left, top, left + w, top + h};
    m.work = {left, top, left + w, top + h - 28};
    m.dpi = dpi;
    m.primary = primary;
    return m;
}

std::vector<host::Monitor> TestDisplays::Monitors() { return monitors; }
host::ForegroundWindow TestDisplays::Foreground() { return foreground; }
host::UserState TestDisplays::NotificationState() { return state; }

}  // namespace kesomaru
