#include "app/commands.h"

#include "app/close_down.h"
#include "alarm/alarm_dialog.h"
#include "app/help_desk.h"
#include "character/character_window.h"
#include "character/menu_holder.h"
#include "character/menu_toggles.h"
#include "core/paths.h"
#include "core/state.h"
#include "desktop/exit_commands.h"
#include "desktop/screen_saver.h"
#include "dialogs/about_box.h"
#include "dialogs/file_dialog.h"
#include "host/host.h"
#include "launcher/launcher_bar.h"
#include "preparation/preparation_dialog.h"
#include "sysinfo/system_info_window.h"
#include "talk/balloon.h"
#include "talk/chatter.h"
#include "talk/properties_dialog.h"

namespace kesomaru {

namespace {

HICON CharacterIcon() {
    return reinterpret_cast<HICON>(SendMessageW(CharacterWindow().hwnd(), WM_GETICON, ICON_BIG, 0));
}

// The alarm dialog browses for its sound in the program's own file dialog.
void OpenAlarmDialog() {
    SetAlarmFileDialog([](const FileRequest& request) { return ChooseFile(request, CharacterIcon()); });
    AlarmDialogCommand();
}

// The commands whose windows are still to come each have their one place here.
void OpenLauncherBar() { LauncherBarCommand(); }
void OpenLauncherBarAtPointer() { LauncherBarAtPointerCommand(); }
// The system-information window, with the character's icon.
void OpenSystemInformation() { SystemInformationCommand(CharacterIcon()); }
// The balloon is closed already (the close-if-up step of every command).
void StartScreenSaver() { StartSaver(0); }
void OpenScreenSaverSettings() { StartSaver(1); }

// After an exit command: end at once, go on, or go back to the preparation dialog.
void Finish(ExitOutcome outcome) {
    if (outcome == ExitOutcome::EndNow) EndProgramNow();
    // The user is back where they were: the dialog the end was asked from shows again.
    if (outcome == ExitOutcome::CancelledFromPreparation && PreparationForm()) OpenPreparationDialog();
}

void EndWindowsCommand() { Finish(ShutDownWindows()); }
void RestartCommand() { Finish(RestartComputer()); }
void EndPatrolCommand() { Finish(EndPatrol()); }

// The preparation dialog browses in the program's own file dialog, and its
// "PATROL終了(&X)" is the exit command; a cancelled end opens it again (Finish).
void OpenPreparation() {
    SetPreparationFileDialog([](const FileRequest& request) { return ChooseFile(request, CharacterIcon()); });
    SetPreparationEndPatrol([] { EndPatrolCommand(); });
    OpenPreparationDialog();
}

}  // namespace

void EndPatrolUnasked() {
    CloseBalloonIfUp();
    Finish(EndPatrolConfirmed());
}

void ShowAboutCommand() {
    CloseBalloonIfUp();
    HICON icon = reinterpret_cast<HICON>(SendMessageW(CharacterWindow().hwnd(), WM_GETICON, ICON_BIG, 0));
    ShowAboutBox(icon);
}

void RunMenuCommand(MenuCommand command) {
    // The close-if-up step first: whatever the command shows, it shows on its own.
    CloseBalloonIfUp();
    switch (command) {
    case MenuCommand::MNU_NAME: SayName(); break;
    case MenuCommand::MNU_WhatTime: SayDateTime(); break;
    case MenuCommand::MNU_TIMERSET: OpenAlarmDialog(); break;
    case MenuCommand::MNU_LAUNCHER: OpenLauncherBar(); break;
    case MenuCommand::MNU_SYSTEMInfo: OpenSystemInformation(); break;
    case MenuCommand::MNU_CHARASTOP: ToggleStayInPlace(); break;
    case MenuCommand::MNU_AutoChaing: ToggleAutoChange(); break;
    case MenuCommand::MNU_JUNBI: OpenPreparation(); break;
    case MenuCommand::MNU_ABOUT: ShowAboutCommand(); break;
    case MenuCommand::MNU_HELP: ShowHelpContents(); break;
    case MenuCommand::MNU_MN_Exec1: RunSystemTool(1); break;
    case MenuCommand::MNU_MN_Exec2: RunSystemTool(2); break;
    case MenuCommand::MNU_SAVER: StartScreenSaver(); break;
    case MenuCommand::SaverSettings: OpenScreenSaverSettings(); break;
    case MenuCommand::MNU_WINExit: EndWindowsCommand(); break;
    case MenuCommand::MNU_WINRST: RestartCommand(); break;
    case MenuCommand::MNU_EXIT: EndPatrolCommand(); break;
    case MenuCommand::MNU_Property: PropertiesCommand(); break;
    case MenuCommand::LauncherAtPointer: OpenLauncherBarAtPointer(); break;
    case MenuCommand::None: break;
    }
}

bool CommandFunctionKeys(int vk, int) {
    switch (vk) {
    case VK_F2: MenuHolder().RunCommand(MenuCommand::SaverSettings); return true;
    case VK_F3: MenuHolder().RunCommand(MenuCommand::MNU_SAVER); return true;
    case VK_F4: RunSystemTool(2); return true;
    default: return false;
    }
}

void RunSystemTool(int n) {
    CloseBalloonIfUp();
    // By their whole paths, the task list where the launcher's defaults look for it: a file
    // of the same name in the program's or the current folder is never started instead. A
    // missing one is a failed start, which says nothing.
    const std::wstring dir = n == 1 ? WindowsDir() : n == 2 ? SystemDir() : std::wstring();
    if (dir.empty()) return;
    host::programs().StartFile(JoinPath(dir, n == 1 ? L"TASKMAN.EXE" : L"CONTROL.EXE"), L"", SW_SHOWNORMAL);
}

}  // namespace kesomaru
