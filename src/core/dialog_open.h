// Whether one of the program's own dialogs is open (the preparation, properties, alarm,
// system information and about dialogs, and the launcher bar). While one is, the tray icon
// ignores the mouse, the alarms wait and no chatter line is said.
//
// Each dialog holds a DialogOpenGuard from its load to its unload. The guards are counted,
// so a dialog opened from another one cannot clear the first one's mark when it closes.
#pragma once

namespace kesomaru {

class DialogOpenGuard {
public:
    DialogOpenGuard();
    ~DialogOpenGuard();
    DialogOpenGuard(const DialogOpenGuard&) = delete;
    DialogOpenGuard& operator=(const DialogOpenGuard&) = delete;

private:
    unsigned generation_;  // the count it was added to: one forgotten since no longer counts it
};

bool AnyDialogOpen();

// No dialog counted from now on, and the guards alive now take nothing away when they go
// (start-up, a test's fresh state).
void ForgetOpenDialogs();

}  // namespace kesomaru
