// The last guard, around everything the system calls back into: window and subclass
// procedures, the message loops' key handling, timers and start-up. A handler that throws
// ends there, with the given result, and the program goes on.
#pragma once

namespace kesomaru::ui {

template <typename R, typename Body>
R Guarded(R ended, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return ended;
    }
}

}  // namespace kesomaru::ui
