/*
 * Carries a /say or /quit from a second start to the patrol already running, and acts on it there.
 * The sending side parses its command line, finds the patrol's window and sends one WM_COPYDATA
 * message; its result becomes the exit code. The receiving side checks the data, parks a line in
 * g_waiting and posts kRemoteArrived to itself, so the work runs after the sender has its answer.
 * A line that cannot be shown yet stays parked, and the clock tick tries it again.
 */
#include "app/remote_say.h"

#include "app/commands.h"
#include "app/startup.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "core/dialog_open.h"
#include "talk/chatter.h"
#include "ui/form.h"
#include "ui/timer.h"

#include <cwctype>
#include <optional>

namespace kesomaru {

namespace {

// One slot, not a queue: a second line arriving before the first is said replaces it.
std::optional<std::wstring> g_waiting;  // the latest line not yet said

// The name must be given in lower case, since only the argument is folded, and only A to Z: "/SAY"
// matches L"/say".
bool SameSwitch(const std::wstring& arg, const wchar_t* name) {
    if (arg.size() != wcslen(name)) return false;
    for (std::size_t i = 0; i < arg.size(); ++i) {
        const wchar_t c = arg[i];
        const wchar_t lower = (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
        if (lower != name[i]) return false;
    }
    return true;
}

struct Search {
    DWORD self = 0;
    HWND found = nullptr;
};

// Returning TRUE moves on to the next window, FALSE ends the search at the first match. This
// process's own windows are passed over, and both class and caption must fit.
BOOL CALLBACK LookAt(HWND h, LPARAM lp) {
    Search& s = *reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == s.self) return TRUE;
    wchar_t cls[32] = {};
    if (!GetClassNameW(h, cls, 32) || lstrcmpW(cls, ui::kFormClass) != 0) return TRUE;
    wchar_t caption[32] = {};
    GetWindowTextW(h, caption, 32);
    if (lstrcmpW(caption, kPatrolCaption) != 0) return TRUE;
    s.found = h;
    return FALSE;
}

HWND FindRunningPatrol() {
    Search s;
    s.self = GetCurrentProcessId();
    // The result is not looked at: EnumWindows also returns FALSE when the callback stops it on a
    // match.
    EnumWindows(&LookAt, reinterpret_cast<LPARAM>(&s));
    return s.found;
}

// /quit: until the patrol's process has ended. A process that cannot be opened is watched
// through its window.
int WaitForTheEnd(HANDLE process, HWND window, DWORD started) {
    if (process) {
        const DWORD spent = GetTickCount() - started;
        // The wait counts from before the message was sent, so time spent on the answer comes off
        // it; the test keeps the unsigned subtraction from wrapping to a huge wait.
        const DWORD left = spent >= kQuitWaitMs ? 0 : kQuitWaitMs - spent;
        return WaitForSingleObject(process, left) == WAIT_OBJECT_0 ? kRemoteDone : kStillRunning;
    }
    while (GetTickCount() - started < kQuitWaitMs) {
        if (!IsWindow(window)) return kRemoteDone;
        Sleep(50);
    }
    return IsWindow(window) ? kStillRunning : kRemoteDone;
}

}  // namespace

std::vector<std::wstring> SplitArguments(const std::wstring& line) {
    std::vector<std::wstring> args;
    std::wstring current;
    bool inArg = false, quoted = false;
    const std::size_t n = line.size();
    for (std::size_t i = 0; i < n;) {
        const wchar_t c = line[i];
        if (!quoted && (c == L' ' || c == L'\t')) {
            if (inArg) args.push_back(current);
            current.clear();
            inArg = false;
            ++i;
            continue;
        }
        // Set before the quotes are looked at, so a bare "" still yields one empty argument.
        inArg = true;
        if (c == L'\\') {
            std::size_t slashes = 0;
            while (i < n && line[i] == L'\\') ++slashes, ++i;
            if (i < n && line[i] == L'"') {
                // 2n backslashes before a quote are n, and the quote counts; 2n + 1 are n and a quote.
                current.append(slashes / 2, L'\\');
                // Three backslashes and a quote give one backslash and a literal quote; with two,
                // the quote is left for the next round, where it opens or closes a quoted part.
                if (slashes % 2) {
                    current += L'"';
                    ++i;
                }
            } else {
                current.append(slashes, L'\\');
            }
            continue;
        }
        if (c == L'"') {
            // Inside quotes, "" is one quote character.
            if (quoted && i + 1 < n && line[i + 1] == L'"') {
                current += L'"';
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        current += c;
        ++i;
    }
    // The last argument has no blank after it; an unclosed quote simply runs to the end of the
    // line.
    if (inArg) args.push_back(current);
    return args;
}

// The switch must come first. /quit with anything after it, or /say with nothing, stays None and
// the program starts normally. Unquoted words are joined by one space each, however many were
// typed.
RemoteRequest ParseRemoteCommandLine(const std::wstring& line) {
    const std::vector<std::wstring> args = SplitArguments(line);
    RemoteRequest r;
    if (args.empty()) return r;
    if (SameSwitch(args[0], L"/quit")) {
        if (args.size() == 1) r.kind = RemoteKind::Quit;
        return r;
    }
    if (!SameSwitch(args[0], L"/say") || args.size() < 2) return r;
    r.kind = RemoteKind::Say;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (i > 1) r.text += L' ';
        r.text += args[i];
    }
    if (r.text.size() > kMaxSayLength) {
        std::size_t cut = kMaxSayLength;
        // A cut between the halves of a surrogate pair would leave half a character, so the text
        // ends one unit earlier.
        if (IS_HIGH_SURROGATE(r.text[cut - 1])) --cut;
        r.text.resize(cut);
    }
    return r;
}

int SendToRunningPatrol(const RemoteRequest& request) {
    if (request.kind == RemoteKind::None) return kNoPatrol;
    const HWND patrol = FindRunningPatrol();
    if (!patrol) return kNoPatrol;
    DWORD pid = 0;
    GetWindowThreadProcessId(patrol, &pid);
    // Opened before asking, so the process can be waited on even once it has gone.
    const HANDLE process = request.kind == RemoteKind::Quit ? OpenProcess(SYNCHRONIZE, FALSE, pid) : nullptr;
    COPYDATASTRUCT cds{};
    if (request.kind == RemoteKind::Say) {
        cds.dwData = kSayData;
        // The closing zero is counted: "abc" travels as 8 bytes, and ReadRemoteData turns them
        // back into 3 units.
        cds.cbData = static_cast<DWORD>((request.text.size() + 1) * sizeof(wchar_t));
        cds.lpData = const_cast<wchar_t*>(request.text.c_str());
    } else {
        cds.dwData = kQuitData;
    }
    const DWORD started = GetTickCount();
    DWORD_PTR answer = 0;
    // Refused across integrity levels (access denied), or no answer from a hung patrol.
    const bool sent = SendMessageTimeoutW(patrol, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&cds),
                                          SMTO_ABORTIFHUNG | SMTO_BLOCK, 5000, &answer) != 0;
    int code = sent && answer == TRUE ? kRemoteDone : kNotReached;
    // The patrol's TRUE means only that the request was accepted; for /quit the end itself is
    // still to come.
    if (code == kRemoteDone && request.kind == RemoteKind::Quit) code = WaitForTheEnd(process, patrol, started);
    if (process) CloseHandle(process);
    return code;
}

// Checks the size before touching the text, and writes out only when it returns true.
bool ReadRemoteData(ULONG_PTR kind, const void* data, DWORD bytes, RemoteRequest& out) {
    if (kind == kQuitData) {
        if (bytes != 0) return false;
        out = RemoteRequest{RemoteKind::Quit, {}};
        return true;
    }
    if (kind != kSayData || !data || bytes < sizeof(wchar_t) || bytes % sizeof(wchar_t) != 0 ||
        bytes > (kMaxSayLength + 1) * sizeof(wchar_t))
        return false;
    const wchar_t* text = static_cast<const wchar_t*>(data);
    const std::size_t units = bytes / sizeof(wchar_t) - 1;
    // One zero, at the end.
    if (text[units] != L'\0' || std::wstring::traits_type::find(text, units, L'\0')) return false;
    out = RemoteRequest{RemoteKind::Say, std::wstring(text, units)};
    return true;
}

LRESULT ReceiveRemote(HWND self, const COPYDATASTRUCT* cds) {
    // Only a patrol that runs takes requests (not while it starts or ends).
    if (!cds || !SettingsInHand) return FALSE;
    RemoteRequest r;
    // The text is copied into r here, because the sender's data may be read only while this
    // message is being handled.
    if (!ReadRemoteData(cds->dwData, cds->lpData, cds->cbData, r)) return FALSE;
    // Said later, from this window's own queue: never inside the sender's call.
    if (r.kind == RemoteKind::Say) g_waiting = std::move(r.text);
    PostMessageW(self, kRemoteArrived, static_cast<WPARAM>(r.kind), 0);
    return TRUE;
}

void RunArrivedRemote(WPARAM kind) {
    if (ui::TickRunning()) {
        // Dispatched by a tick's own event pumping: once the tick has returned.
        ui::AfterTicks([kind] { RunArrivedRemote(kind); });
        return;
    }
    // Asked again, since the patrol may have begun to end between the posting and now.
    if (!SettingsInHand) return;
    if (kind == static_cast<WPARAM>(RemoteKind::Quit)) {
        // Dropped first, so no parked line can be said while the patrol ends.
        ForgetWaitingLine();
        EndPatrolUnasked();
    } else if (kind == static_cast<WPARAM>(RemoteKind::Say)) {
        ShowWaitingLine();
    }
}

// Does nothing while a dialog is open or the member is hidden, and keeps the line for a later
// call.
void ShowWaitingLine() {
    if (!g_waiting || !SettingsInHand) return;
    if (AnyDialogOpen() || FullScreenQuiet != 0) return;
    const std::wstring line = std::move(*g_waiting);
    // Emptied before speaking, so a call arriving during Say cannot repeat the line, and a new
    // line parked meanwhile is not wiped.
    g_waiting.reset();
    speech().Say(line);
    ChatterWaitsFromNow();  // as after an alarm
}

bool HasWaitingLine() { return g_waiting.has_value(); }

void ForgetWaitingLine() { g_waiting.reset(); }

}  // namespace kesomaru
