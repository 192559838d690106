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
    TovuriC& character = CreatePatrolWindow();
    const bool loaded = character.Load();
    if (character.endRequested) {
        const int code = character.exitCode;
        DestroyCharacterWindow();
        return code;
    }
    if (!loaded || !character.loaded()) {
        // Without its window there is no patrol and nothing to end it: say so and stop.
        host::prompts().ShowMessage(nullptr, L"ウィンドウを作成できないため、終了します。", kAppTitle,
                                    MB_OK | MB_ICONSTOP);
        DestroyCharacterWindow();
        return 1;
    }
    const int code = ui::RunMessageLoop();
    DestroyCharacterWindow();
    return code;
}
