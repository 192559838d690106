// A timer object on a form: an interval, an enabled flag and a tick handler.
// A tick never runs again inside itself: a handler that lets window events run
// can't be entered a second time by its own timer.
#pragma once

#include <windows.h>

#include <functional>

namespace kesomaru::ui {

class Form;

// True while a tick of some timer is running: a handler that lets window events run is
// still on the stack, so whatever those events start runs inside that tick.
bool TickRunning();
// Runs f once, right after the last running tick has returned (at once when none runs).
void AfterTicks(std::function<void()> f);

class Timer {
public:
    Timer(Form& owner, UINT intervalMs, bool enabled, std::function<void()> tick);
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;
    ~Timer();

    UINT interval() const { return interval_; }
    bool enabled() const { return enabled_; }
    void SetInterval(UINT ms);
    void SetEnabled(bool on);
    void SetHandler(std::function<void()> tick) { tick_ = std::move(tick); }
    bool running() const { return running_; }

    // Runs one tick now (the window's WM_TIMER comes here).
    void Fire();
    // Re-arms the system timer after the form's window was created.
    void Arm();
    // Queues one tick for as soon as the message loop is free, rather than a whole
    // interval from now; the ticks after it keep the interval.
    void FireSoon();
    UINT_PTR id() const { return id_; }

private:
    Form& owner_;
    UINT_PTR id_;
    UINT interval_;
    bool enabled_;
    bool running_ = false;
    std::function<void()> tick_;
};

}  // namespace kesomaru::ui
