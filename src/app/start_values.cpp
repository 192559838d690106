/*
 * Sets the program's shared values to their defaults part by part, and lets three parts repair
 * theirs once the stored settings have been read over them.
 */
#include "app/start_values.h"

#include "alarm/alarm_state.h"
#include "app/app_state.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "desktop/desktop_state.h"
#include "dialogs/browse_dirs.h"
#include "launcher/launcher_state.h"
#include "preparation/preparation_state.h"
#include "sysinfo/sysinfo_state.h"
#include "talk/talk_state.h"

namespace kesomaru {

// Must run before LoadSettings, or it would overwrite the loaded place, password and options.
void WriteStartValues(const std::wstring& windowsDir, const std::wstring& currentDir, const std::wstring& appDir) {
    WriteSharedStartValues(windowsDir, currentDir, appDir);
    WritePatrolStartValues(appDir);
    WriteTalkStartValues();
    WriteLauncherStartValues(windowsDir);
    WriteAlarmStartValues();
    WriteDesktopStartValues(windowsDir);
    WriteBrowseStartValues(windowsDir);
    WritePreparationStartValues(currentDir);
    LastDiskCheck = 0;
    CharaTop = 0;
    CharaLeft = 0;
    LockPassWord.clear();  // no password is built in
    ShowinTaskbar = kTrue;
    // 0 shows the splash unless the maker's word was given; saving never writes this value back.
    OpeningTitle = 0;
}

// InitProgram calls this before loading the new member icons and settling the current member.
void RepairAfterLoad(const std::wstring& currentDir, const std::wstring& appDir) {
    RepairTalkAfterLoad();
    RepairPreparationAfterLoad(currentDir);
    RepairPatrolAfterLoad(appDir);
}

}  // namespace kesomaru
