#include "app/patrol_window.h"

#include "app/clock_tick.h"
#include "app/close_down.h"
#include "app/startup.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/guard.h"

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

bool StartPatrol(int& exitCode) {
    TovuriC& character = CreatePatrolWindow();
    // Start-up runs inside the last guard, as every handler does.
    const bool loaded = ui::Guarded(false, [&] { return character.Load(); });
    if (character.endRequested) {
        exitCode = character.exitCode;
        return false;
    }
    if (loaded && character.loaded()) return true;
    // Without its window, or with start-up cut short, there is no patrol and nothing to end
    // it: what start-up made goes (no farewell), then the box says so.
    ui::Guarded(0, [] {
        EndProgramNow();
        return 0;
    });
    host::prompts().ShowMessage(nullptr, L"ウィンドウを作成できないため、終了します。", kAppTitle, MB_OK | MB_ICONSTOP);
    exitCode = 1;
    return false;
}

}  // namespace kesomaru
