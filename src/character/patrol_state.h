// The patrol's own values: the members, the member on patrol and where it walks, and the
// options of the popup menu. Stored ones keep the names they are stored under.
#pragma once

#include "core/state.h"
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

constexpr int kMemberCount = 6;

// Stored.
inline Table<MemberProfile, 1, kMemberCount> Members;
inline Table<std::wstring, 0, 1> ProfileNewIcons;  // the new member's two icon files
// The new member's frames are drawn mirrored (an image set drawn facing left walks right).
// Any value but 0 is on.
inline std::int16_t ProfileNewIconsMirror = 0;
inline std::int16_t CharaNo = 1;
inline std::int16_t StopCheck = 0;  // stay in place; the menu's check mark shows it
inline std::int16_t AutoChaingChara = 0;
inline std::int16_t AllMonitors = 0;  // the patrol runs over every monitor, not the primary alone

// Run-time, not stored.
inline std::int16_t IconSize = 480;
inline std::int16_t RowCount = 40;
inline std::int16_t WalkStep = 100;
inline Table<std::int16_t, 0, 1> FramePhase;
inline std::int32_t TickStamp = 0;
inline HWND ActiveAtShow = nullptr;  // the active window when the member last showed itself
// A full-screen program owns every monitor the member walks on: it is out of sight,
// quiet, and not walking. Never stored, so a crash meanwhile can't hide it for good.
inline std::int16_t FullScreenQuiet = 0;

// The start values; appDir is the program's directory with its trailing backslash.
void WritePatrolStartValues(const std::wstring& appDir);
// The repairs made after the stored settings were read.
void RepairPatrolAfterLoad(const std::wstring& appDir);

}  // namespace kesomaru
