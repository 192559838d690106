// Ending the patrol, shutting Windows down and restarting the computer: a parting line,
// a confirmation, the farewell animation, then the act itself.
#pragma once

namespace kesomaru {

enum class ExitOutcome {
    Cancelled,                  // the user said no: everything goes on
    CancelledFromPreparation,   // said no while the preparation dialog is loaded: it comes back
    EndNow,                     // the program must end at once, without a second farewell
};

ExitOutcome EndPatrol();
// What ending the patrol does once the user said yes: every setting saved, the help closed,
// the farewell, the tray icon gone. Always EndNow.
ExitOutcome EndPatrolConfirmed();
ExitOutcome ShutDownWindows();
ExitOutcome RestartComputer();

// The member's first frame shrinking in the middle of the screen.
void FarewellAnimation();

// The save every end makes: the preparation dialog counts as closed, then every setting.
// With sayFailure, a box says so when the store cannot be written (not while Windows
// ends the session: no box may hold that up).
void SaveForTheEnd(bool sayFailure);

// The confirmation texts and the flags handed to the system.
inline const wchar_t* const kEndPatrolText = L"Kesomaru を終了します。";
inline const wchar_t* const kShutDownText = L"ｺﾝﾋﾟｭｰﾀの電源を切れる状態にします。";
inline const wchar_t* const kRestartText = L"ｺﾝﾋﾟｭｰﾀを再起動します。";
constexpr unsigned kShutDownFlags = 0x41;
constexpr unsigned kRestartFlags = 0x42;

}  // namespace kesomaru
