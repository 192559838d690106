// The values several parts of the program share, each with the parts that write it. A
// value that one part owns lives with that part (character/patrol_state.h,
// talk/talk_state.h, launcher/launcher_state.h, alarm/alarm_state.h, desktop/desktop_state.h,
// dialogs/browse_dirs.h, preparation/preparation_state.h, sysinfo/sysinfo_state.h,
// app/app_state.h); app/start_values.h gives every value its start value.
#pragma once

#include "core/dialog_open.h"  // whether a dialog is open: counted there, not a flag here
#include "core/table.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace kesomaru {

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;

// Stored.
// -1 while the preparation dialog is open: written by that dialog, start-up and the exit
// commands; read by the random member change and the exit commands.
inline std::int16_t JunbiWindow = 0;
// The watched drive and its threshold in MB: written by the system-information window,
// read by the members' low-space check and the clock tick.
inline std::wstring InfoFreeDisk;
inline std::int16_t InfoFreeSize = 0;
// Where a program was last chosen: written by the file dialog, read by the launcher page.
inline std::wstring AppExeDir;

// Run-time, not stored.
// The screen's twips per pixel: written by start-up, read by every window placed in pixels.
inline std::int32_t TwipsPerPixel = 15;
// 1 while the member talks: written by the balloon and its window, the chatter and the
// alarm; read by the walk tick, the screen saver and the preparation dialog.
inline std::int16_t TalkMode = 0;
// Where and from where the program started: written by start-up, read by the launcher.
inline std::wstring StartDir;
inline std::wstring StartDrive;
inline std::wstring AppDir;
// The help file beside the program: written by start-up, read by every window's help key.
inline std::wstring HelpFilePath;

// The application's title, shown by boxes without a title of their own.
inline const wchar_t* const kAppTitle = L"Kesomaru";
inline const wchar_t* const kMessageTitle = L"Kesomaru Message";
inline const wchar_t* const kVersionText = L"Version 1.2";

// Writes the start value of every item above. windowsDir is the Windows directory
// (no trailing backslash), currentDir the current directory, appDir the program's
// directory with its trailing backslash.
void WriteSharedStartValues(const std::wstring& windowsDir, const std::wstring& currentDir,
                            const std::wstring& appDir);

}  // namespace kesomaru
