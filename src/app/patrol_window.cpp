#include "app/patrol_window.h"

#include "app/clock_tick.h"
#include "app/close_down.h"
#include "app/startup.h"

#include <memory>

namespace kesomaru {

PatrolWindow::PatrolWindow() { Timer2.SetHandler([] { ClockTick(); }); }

void PatrolWindow::OnLoad() {
    // Start-up runs once per window: one closed from outside and shown again (by a tick
    // that let events run meanwhile) stays closed instead of starting a second patrol.
    if (started_) {
        DestroyWindow(hwnd());
        return;
    }
    started_ = true;
    TovuriC::OnLoad();
    StartUp(*this);
}

void PatrolWindow::OnQueryUnload() { CloseDown(*this); }

TovuriC& CreatePatrolWindow() {
    InstallCharacterWindow(std::make_unique<PatrolWindow>());
    return CharacterWindow();
}

}  // namespace kesomaru
