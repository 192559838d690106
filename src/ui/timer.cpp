#include "ui/timer.h"

#include "ui/form.h"
#include "ui/guard.h"

#include <utility>
#include <vector>

namespace kesomaru::ui {

namespace {
int g_ticksRunning = 0;
std::vector<std::function<void()>> g_afterTicks;

void RunAfterTicks() {
    // What runs here may start ticks of its own; it waits for them in turn.
    while (g_ticksRunning == 0 && !g_afterTicks.empty()) {
        std::function<void()> f = std::move(g_afterTicks.front());
        g_afterTicks.erase(g_afterTicks.begin());
        if (f) f();
    }
}
}  // namespace

bool TickRunning() { return g_ticksRunning > 0; }

void AfterTicks(std::function<void()> f) {
    g_afterTicks.push_back(std::move(f));
    RunAfterTicks();
}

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
    {
        running_ = true;
        ++g_ticksRunning;
        struct Reset {
            bool& flag;
            ~Reset() {
                flag = false;
                --g_ticksRunning;
            }
        } reset{running_};
        // A tick that throws ends there; the timer and the program go on.
        Guarded(0, [&] {
            tick_();
            return 0;
        });
    }
    // (The timer itself may be gone by now: only what waited for the tick runs.)
    RunAfterTicks();
}

}  // namespace kesomaru::ui
