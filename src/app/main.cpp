#include "app/help_desk.h"
#include "app/patrol_window.h"
#include "app/remote_say.h"
#include "app/startup.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/form.h"

#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

namespace {

// Libraries asked for by name are looked for in the system directory and beside the program
// only, never in the current folder or along the path. Looked up, not linked: a system
// without it starts as before.
void NarrowLibrarySearch() {
    using SetDirs = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto set = kernel ? reinterpret_cast<SetDirs>(reinterpret_cast<void*>(
                                  GetProcAddress(kernel, "SetDefaultDllDirectories")))
                            : nullptr;
    if (set) set(LOAD_LIBRARY_SEARCH_SYSTEM32 | LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    NarrowLibrarySearch();
    using namespace kesomaru;
    StartArguments = ProcessArguments();
    // Another program's /say or /quit: handed to the running patrol; this start makes no
    // window and shows no box.
    const RemoteRequest remote = ParseRemoteCommandLine(StartArguments);
    if (remote.kind != RemoteKind::None) return SendToRunningPatrol(remote);
    // The imaging component that decodes PNG and BMP member frames is a COM one.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    InstallHelpViewer();

    int code = 1;
    if (StartPatrol(code)) code = ui::RunMessageLoop();
    DestroyCharacterWindow();
    if (SUCCEEDED(com)) CoUninitialize();
    return code;
}
