#include "app/patrol_window.h"

#include "app/clock_tick.h"
#include "app/close_down.h"
#include "app/remote_say.h"
#include "app/startup.h"
#include "core/state.h"
#include "desktop/exit_commands.h"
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

void PatrolWindow::OnQueryUnload() {
    CloseDown(*this, !sessionEnding_ ? CloseSave::SayFailure : sessionSaved_ ? CloseSave::Done : CloseSave::Quiet);
}

LRESULT PatrolWindow::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    // Windows asks before it ends the session: the settings are stored now, while the
    // program may still take its time, and the end is never refused.
    if (msg == WM_QUERYENDSESSION) {
        if (SettingsInHand) {
            SaveForTheEnd(false);
            sessionSaved_ = true;
        }
        return TRUE;
    }
    // Another program's /say or /quit, handed on by a second start.
    if (msg == WM_COPYDATA) return ReceiveRemote(hwnd(), reinterpret_cast<const COPYDATASTRUCT*>(lp));
    if (msg == kRemoteArrived) {
        RunArrivedRemote(wp);
        return 0;
    }
    if (msg == WM_ENDSESSION) {
        sessionEnding_ = wp != 0;
        if (!wp) sessionSaved_ = false;  // the session goes on: the next end saves again
    }
    return TovuriC::HandleMessage(msg, wp, lp);
}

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
