// The monitors and the foreground program: the desktop's layout and whether a full-screen
// program owns a monitor. Outside the program, so behind their own side of the seam; tests
// install a side that reports the monitors and the foreground window they describe.
#pragma once

#include <windows.h>

#include <vector>

namespace kesomaru::host {

// One monitor in the program's (physical) pixels.
struct Monitor {
    RECT area{};  // the whole monitor
    RECT work{};  // without the task bar and other docked bars
    int dpi = 96;  // its effective dots per inch
    bool primary = false;
};

// The foreground window as the full-screen rule needs it.
struct ForegroundWindow {
    HWND window = nullptr;  // none when nothing has the foreground
    RECT rect{};            // its window rectangle in pixels
    bool caption = false;   // it has a title bar (WS_CAPTION)
    bool desktop = false;   // the desktop or the shell's task bar, never a full-screen program
};

// What the shell says about the user (SHQueryUserNotificationState): a full-screen
// program, Direct3D full screen or presentation mode all mean "do not disturb".
enum class UserState { Free, FullScreenBusy };

class Displays {
public:
    virtual ~Displays() = default;
    // Every monitor attached to the desktop; never empty (the primary at least).
    virtual std::vector<Monitor> Monitors() = 0;
    virtual ForegroundWindow Foreground() = 0;
    virtual UserState NotificationState() = 0;
};

class RealDisplays final : public Displays {
public:
    std::vector<Monitor> Monitors() override;
    ForegroundWindow Foreground() override;
    UserState NotificationState() override;
};

Displays& displays();
void Install(Displays* d);  // nullptr restores the real side

}  // namespace kesomaru::host
