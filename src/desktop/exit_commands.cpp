#include "desktop/exit_commands.h"

#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/image_store.h"
#include "character/members.h"
#include "character/patrol_state.h"
#include "character/tray_icon.h"
#include "core/settings.h"
#include "core/state.h"
#include "host/host.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/farewell.h"
#include "ui/screen.h"

namespace kesomaru {

namespace {

constexpr DWORD kStepPauseMs = 40;  // ten steps: the picture is gone in under half a second

bool Confirmed(const wchar_t* text) {
    return host::prompts().ShowMessage(CharacterWindow().hwnd(), text, kMessageTitle,
                                       MB_OKCANCEL | MB_ICONINFORMATION) == IDOK;
}

void SayFarewell(int kind) {
    CloseBalloonIfUp();
    ShowBalloon(FarewellLine(kind));
}

// A hidden window stays hidden: the closed balloon would show a stale picture of the screen.
void NotTopmost(ui::Form& form) {
    if (!form.loaded()) return;
    RECT r;
    GetWindowRect(form.hwnd(), &r);
    const UINT show = IsWindowVisible(form.hwnd()) ? SWP_SHOWWINDOW : 0;
    SetWindowPos(form.hwnd(), HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
                 show | SWP_NOACTIVATE);
}

ExitOutcome EndWindowsWith(int kind, const wchar_t* text, unsigned flags) {
    SayFarewell(kind);
    if (!Confirmed(text)) {
        // Closes the parting line; when it closed itself meanwhile, nothing else opens.
        CloseBalloonIfUp();
        return ExitOutcome::Cancelled;
    }
    // Windows ending takes the program with it: what was changed since the last save
    // must not go with it.
    SaveForTheEnd(true);
    FarewellAnimation();
    // Refused or not, the patrol is over: its result is not looked at.
    host::programs().EndWindows(flags);
    return ExitOutcome::EndNow;
}

}  // namespace

void FarewellAnimation() {
    TovuriZ& z = AuxiliaryWindow();
    ui::Image& picture = z.Get<ui::Image>(L"TOVURIZ_IMG");
    const int slot = 2 * CharaNo;
    // Square, so a picture member of another shape grows undistorted.
    if (slot >= ImageStore.first && slot <= ImageStore.last) picture.SetPicture(MemberFrame(slot));
    z.Move(0, 0, 1, 1);
    picture.Move(0, 0, IconSize, IconSize);
    z.Show();
    for (int i = 1; i <= 10; ++i) {
        const double s = 2200 - 200 * i;
        z.Move(-(s + 500), -(s + 500), s, s);
        picture.Move(0, 0, s, s);
        ui::CenterForm(z);
        z.Repaint();
        if (z.hwnd()) UpdateWindow(z.hwnd());
        Sleep(kStepPauseMs);
    }
    UnloadAuxiliaryWindow();
}

void SaveForTheEnd(bool sayFailure) {
    JunbiWindow = 0;
    if (sayFailure)
        SaveSettingsOrSay(CharacterWindow().hwnd());
    else
        SaveSettings();
}

ExitOutcome EndPatrol() {
    SayFarewell(1);
    if (!Confirmed(kEndPatrolText)) {
        TovuriC& c = CharacterWindow();
        c.Show();
        CloseBalloonIfUp();
        if (JunbiWindow != 0) {
            NotTopmost(c);
            NotTopmost(BalloonWindow());
            return ExitOutcome::CancelledFromPreparation;
        }
        return ExitOutcome::Cancelled;
    }
    return EndPatrolConfirmed();
}

ExitOutcome EndPatrolConfirmed() {
    SaveForTheEnd(true);
    host::help().CloseHelp(CharacterWindow().hwnd(), HelpFilePath);
    FarewellAnimation();
    TrayIcon(2);
    return ExitOutcome::EndNow;
}

ExitOutcome ShutDownWindows() { return EndWindowsWith(2, kShutDownText, kShutDownFlags); }

ExitOutcome RestartComputer() { return EndWindowsWith(3, kRestartText, kRestartFlags); }

}  // namespace kesomaru
