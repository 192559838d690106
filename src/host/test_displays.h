// The displays for tests: the monitors and the foreground window the test describes.
// Installs itself while it lives; by default one 640 x 480 primary monitor at 96 dpi
// with a 28-pixel task bar at the bottom.
#pragma once

#include "host/displays.h"

#include <vector>

namespace kesomaru {

class TestDisplays final : public host::Displays {
public:
    TestDisplays();
    ~TestDisplays() override;
    TestDisplays(const TestDisplays&) = delete;
    TestDisplays& operator=(const TestDisplays&) = delete;

    std::vector<host::Monitor> monitors;
    host::ForegroundWindow foreground;
    host::UserState state = host::UserState::Free;

    // A monitor at left, top of w x h pixels; its work area leaves the bottom 28 pixels.
    static host::Monitor MakeMonitor(int left, int top, int w, int h, int dpi = 96, bool primary = false);

    std::vector<host::Monitor> Monitors() override;
    host::ForegroundWindow Foreground() override;
    host::UserState NotificationState() override;
};

}  // namespace kesomaru
