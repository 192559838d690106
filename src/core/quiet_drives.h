// Drives are asked with the system's critical-error boxes off: an empty floppy or CD
// drive then answers "not ready" at once, instead of holding the member behind a system
// box that asks for a disk.
#pragma once

#include <windows.h>

namespace kesomaru {

class QuietDriveErrors {
public:
    QuietDriveErrors() { set_ = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old_) != FALSE; }
    ~QuietDriveErrors() {
        if (set_) SetThreadErrorMode(old_, nullptr);
    }
    QuietDriveErrors(const QuietDriveErrors&) = delete;
    QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

private:
    DWORD old_ = 0;
    bool set_ = false;
};

}  // namespace kesomaru
