#include "ui/timer.h"

#include "ui/form.h"

namespace kesomaru::ui {

Timer::Timer(Form& owner, UINT intervalMs, bool enabled, std::function<void()> tick)
    : owner_(owner), id_(0), interval_(intervalMs), enabled_(enabled), tick_(std::move(tick)) {
    owner_.AddTimer(this);
    for (auto& [id, t] : owner_.timers_)
        if (t == this) id_ = id;
    Arm();
}

Timer::~Timer() { owner_.RemoveTimer(this); }

void Timer::Arm() {
    if (!owner_.hwnd()) return;
    if (enabled_ && interval_ > 0)
        SetTimer(owner_.hwnd(), id_, interval_, nullptr);
    else
        KillTimer(owner_.hwnd(), id_);
}

void Timer::FireSoon() {
    if (owner_.hwnd() && enabled_) PostMessageW(owner_.hwnd(), WM_TIMER, id_, 0);
}

void Timer::SetInterval(UINT ms) {
    interval_ = ms;
    Arm();
}

void Timer::SetEnabled(bool on) {
    enabled_ = on;
    Arm();
}

void Timer::Fire() {
    if (running_ || !enabled_ || !tick_) return;
    running_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{running_};
    // A tick that throws ends there; the timer and the program go on.
    try {
        tick_();
    } catch (...) {
    }
}

}  // namespace kesomaru::ui
