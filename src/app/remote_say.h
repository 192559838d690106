// Other programs speak through the running patrol: "TOVURI95.EXE /say TEXT" has the member
// say TEXT, "TOVURI95.EXE /quit" ends the patrol. Such a start makes no window of its own:
// it hands the request to the running instance's character window (WM_COPYDATA) and ends
// with a code the caller can test.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

namespace kesomaru {

enum class RemoteKind { None, Say, Quit };

struct RemoteRequest {
    RemoteKind kind = RemoteKind::None;
    std::wstring text;  // Say only
};

// The longest text /say hands on, in UTF-16 units; a longer one is cut, never inside a
// surrogate pair.
constexpr std::size_t kMaxSayLength = 1000;

// The arguments by the usual rules of Windows programs: blanks divide, double quotes group,
// backslashes escape a quote only directly before it.
std::vector<std::wstring> SplitArguments(const std::wstring& commandLine);

// "/say TEXT" (TEXT: the remaining arguments joined by one space) or "/quit", the switch in
// any case; None for every other command line, which start-up then examines as always.
RemoteRequest ParseRemoteCommandLine(const std::wstring& commandLine);

// The exit codes of a /say or /quit start.
enum RemoteExit : int {
    kRemoteDone = 0,        // said, or the patrol has ended
    kNoPatrol = 1,          // no instance runs
    kNotReached = 2,        // it runs but cannot be reached (another integrity level, hung, not taking requests)
    kStillRunning = 3,      // /quit: the instance had not ended within kQuitWaitMs
};
constexpr unsigned kQuitWaitMs = 10000;

// The second start's side: finds the running patrol (never a window of this process) and
// hands the request on; for /quit it waits until that instance has ended.
int SendToRunningPatrol(const RemoteRequest& request);

// The form of the message, shared by both sides.
constexpr ULONG_PTR kSayData = 0x4B534159;   // a zero-terminated UTF-16 text
constexpr ULONG_PTR kQuitData = 0x4B515554;  // no data
constexpr UINT kRemoteArrived = WM_APP + 0x52;

// Checks one received message: its kind, its size and, for a text, its one terminating
// zero. False (and out untouched) for anything else.
bool ReadRemoteData(ULONG_PTR kind, const void* data, DWORD bytes, RemoteRequest& out);

// The running patrol's side. WM_COPYDATA: a request in the documented form is copied and
// posted to self; TRUE when it was taken.
LRESULT ReceiveRemote(HWND self, const COPYDATASTRUCT* data);
// The posted request (kRemoteArrived): the line waits or is said; the end runs.
void RunArrivedRemote(WPARAM kind);
// The waiting line is said once no dialog is open and no full-screen program holds the
// member (the clock tick asks every second). One line waits: the latest.
void ShowWaitingLine();
bool HasWaitingLine();
// Start-up and tests: nothing waits.
void ForgetWaitingLine();

}  // namespace kesomaru
