/*
 * Discards whatever the launcher slots held, then fills slots 1 to 4 and resets the bar's values.
 */
#include "launcher/launcher_state.h"

namespace kesomaru {

namespace {
// Indexed by slot number from 1, so the null at 0 must never be joined to a path.
const wchar_t* const kLauncherPrograms[5] = {nullptr, L"\\EXPLORER.EXE", L"\\NOTEPAD.EXE", L"\\CALC.EXE",
                                             L"\\TASKMAN.EXE"};
}

void WriteLauncherStartValues(const std::wstring& windowsDir) {
    for (auto& slot : Launchers) slot = LauncherEntry{};
    for (int nn = 1; nn <= 4; ++nn) {
        Launchers[nn].App = windowsDir + kLauncherPrograms[nn];
        Launchers[nn].Dir = windowsDir;
        Launchers[nn].Icon = Launchers[nn].App;
    }
    LauncherWidth = 2500;
    LauncherSize = 2;
}

}  // namespace kesomaru
