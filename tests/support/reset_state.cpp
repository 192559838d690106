/*
 * Puts the program's globals, its registry store and the quit request in the message queue back to
 * a known start.
 */
#include "support/reset_state.h"

#include "app/start_values.h"
#include "app/startup.h"
#include "character/members.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "core/state.h"

#include <windows.h>
#include <objbase.h>

namespace kesomaru {

// The result is static, so COM is initialised on the first call only.
void ResetState() {
    // As the program's start does: the imaging component (member pictures) is a COM one.
    static const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    (void)com;
    ConnectParts();
    StartArguments.clear();
    WriteStartValues(L"C:\\windows", L"C:\\cur", L"C:\\app\\");
    // 1440 twips to the inch over 96 dots gives 15.
    TwipsPerPixel = 15;
    SetMemberScale(1);
    // In twips: 480 / 15 is 32 pixels.
    IconSize = 480;
    ForgetPatrolMonitors();
}

// The filter takes WM_QUIT alone, so other queued messages stay.
bool DropQuitMessages() {
    MSG quit;
    bool any = false;
    while (PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) any = true;
    return any;
}

void ResetStore() { RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\mizel\\Kesomaru"); }

}  // namespace kesomaru
