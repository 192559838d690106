#include "app/help_desk.h"
#include "app/patrol_window.h"
#include "app/startup.h"
#include "core/state.h"
#include "host/host.h"
#include "ui/form.h"

#include <windows.h>
#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    using namespace kesomaru;
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    InstallHelpViewer();

    StartArguments = ProcessArguments();
    int code = 1;
    if (StartPatrol(code)) code = ui::RunMessageLoop();
    DestroyCharacterWindow();
    return code;
}
