// The program's shared state: the patrol members, launcher slots, alarms, stock
// texts, options and the run-time flags of the walking character. It lives as long
// as the process; WriteStartValues gives every item its start value.
#pragma once

#include "core/dialog_open.h"  // whether a dialog is open: counted there, not a flag here
#include "core/table.h"

#include <windows.h>

#include <cstdint>
#include <string>

namespace kesomaru {

struct MemberProfile {
    std::int16_t SpeedMove = 0;   // step in units of 100 twips
    std::int16_t SpeedSecnd = 0;  // walk tick in units of 10 ms
    std::wstring Name;
    std::wstring Message;         // the greeting
    std::wstring Soundfile;
    std::wstring TokuiWaza;       // the special move: a command number 0..10 as text
};

// The valid speeds, the preparation dialog's slider ranges; the settings store clamps
// stored speeds into them, so WalkStep (SpeedMove x 100) and the walk interval
// (SpeedSecnd x 10 ms) stay small.
constexpr std::int16_t kSpeedMoveMin = 1, kSpeedMoveMax = 10;
constexpr std::int16_t kSpeedSecndMin = 1, kSpeedSecndMax = 100;

struct LauncherEntry {
    std::wstring App;
    std::wstring Dir;
    std::wstring Icon;
};

struct AlarmEntry {
    std::wstring TimeHM;  // "hh:mm"
    std::wstring Message;
    std::wstring Soundfile;
    std::int16_t SoundCheck = 0;
    std::int16_t Armed = 0;         // not stored
    std::int16_t TimerSetType = 1;  // 1 off, 2 once, 3 every day
};

constexpr std::int16_t kTrue = -1;
constexpr std::int16_t kFalse = 0;
constexpr int kMemberCount = 6;
constexpr int kLauncherCount = 20;
constexpr int kAlarmCount = 5;

// Tables.
inline Table<MemberProfile, 1, kMemberCount> Members;
inline Table<std::wstring, 0, 1> ProfileNewIcons;
inline Table<LauncherEntry, 1, kLauncherCount> Launchers;
inline Table<AlarmEntry, 1, kAlarmCount> Alarms;
inline Table<std::wstring, 1, 30> AlarmPhrases;
inline Table<std::wstring, 0, 10> CommandNames;
inline Table<std::int16_t, 1, 3> DesktopColor;

// Options, stored under the same names.
inline std::int16_t CharaNo = 1;
// Kept in 32 bits: twips on a wide screen pass 32767, and an overflow here would
// make every later setting fall back to its start value at each start.
inline std::int32_t CharaTop = 0;
inline std::int32_t CharaLeft = 0;
inline std::wstring LockPassWord;
inline std::int16_t JunbiWindow = 0;
inline std::int16_t ShowinTaskbar = kTrue;
inline std::int16_t ScreenSaver = kTrue;
inline std::int32_t AutoRerunTime = 10;
inline std::int16_t FukidashiType = 0;
inline std::int32_t FukidashiWidht = 1440;
inline std::int16_t OpeningTitle = 0;
inline std::int16_t RandomMessage = kTrue;
inline std::wstring RandomMsgTime = L"59";
inline std::wstring InfoFreeDisk;
inline std::int16_t InfoFreeSize = 0;
inline std::int16_t StopCheck = 0;
inline std::int16_t TopWindowCheck = 0;
inline std::int16_t AutoChaingChara = 0;
inline std::int16_t AllMonitors = 0;  // the patrol runs over every monitor, not the primary alone
inline std::int32_t LauncherWidth = 2500;
inline std::int16_t LauncherSize = 2;
inline std::wstring AppExeDir;
inline std::wstring WavSoundDir;
inline std::wstring IconfileDir;
inline std::wstring WallPaperDir;
inline std::wstring AnimeIcoDir;

// Run-time state, not stored.
inline std::int32_t TwipsPerPixel = 15;
inline std::int16_t IconSize = 480;
inline std::int16_t RowCount = 40;
inline std::int16_t WalkStep = 100;
inline Table<std::int16_t, 0, 1> FramePhase;
inline std::int16_t TalkMode = 0;
inline std::int32_t TickStamp = 0;
inline HWND ActiveAtShow = nullptr;
// A full-screen program owns every monitor the member walks on: it is out of sight,
// quiet, and not walking. Never stored, so a crash meanwhile can't hide it for good.
inline std::int16_t FullScreenQuiet = 0;
inline double LastDiskCheck = 0;   // date-time values; zero = due at the first clock tick
inline double LastSaverCheck = 0;
inline double LastChatter = 0;
inline std::wstring TodayYmd;
inline std::int16_t AlarmNo = 1;
inline std::wstring StartDir;
inline std::wstring StartDrive;
inline std::wstring AppDir;
inline std::wstring HelpFilePath;
inline std::wstring PictureFilePattern;
// The screen-saver proxy.
inline std::int16_t SaverActive = 0;    // Windows' ScreenSaveActive as last read; 1 = enabled
inline std::int16_t SaverTimeout = 60;  // idle seconds before the saver starts
inline std::int32_t IdleSince = 0;      // clock second the idle stretch began; 0 = none under way
// The wallpaper page: the desktop settings as last read, and screen twips per model twip.
inline std::int16_t WallTile = 0;
inline std::int16_t WallOriginX = 0;
inline std::int16_t WallOriginY = 0;
inline std::wstring WallFileName;
inline double PreviewScale = 1;

// The application's title, shown by boxes without a title of their own.
inline const wchar_t* const kAppTitle = L"Kesomaru";
inline const wchar_t* const kMessageTitle = L"Kesomaru Message";
inline const wchar_t* const kVersionText = L"Version 1.2";

// Writes the start value of every item above. windowsDir is the Windows directory
// (no trailing backslash), currentDir the current directory, appDir the program's
// directory with its trailing backslash.
void WriteStartValues(const std::wstring& windowsDir, const std::wstring& currentDir, const std::wstring& appDir);

// The repairs made after the stored settings were read.
void RepairAfterLoad(const std::wstring& currentDir, const std::wstring& appDir);

}  // namespace kesomaru
