/*
 * Sets the patrol's global values in two steps around the loading of the stored settings.
 * WritePatrolStartValues overwrites them with defaults, and RepairPatrolAfterLoad afterwards fills
 * only what loading left empty, so a stored choice survives.
 */
#include "character/patrol_state.h"

namespace kesomaru {

namespace {

struct MemberStart {
    const wchar_t* name;
    const wchar_t* message;
    std::int16_t speedMove, speedSecnd;
    const wchar_t* tokuiWaza;
};

// Entry 0 is an unused filler, so that member numbers 1 to 6 index the table directly.
const MemberStart kMemberStarts[kMemberCount + 1] = {
    {},
    {L"ニャモン", L"どうするﾆｬﾝ!", 1, 30, L"0"},
    {L"トサカン", L"コケコッコー", 3, 50, L"1"},
    {L"Ｋ・Ｚ", L"どうするワン", 2, 40, L"2"},
    {L"クルミン", L"チュピチュピ", 10, 1, L"3"},
    {L"ハサミオ", L"チョキンチョ", 1, 1, L"4"},
    {L"新入隊員", L"はじめまして", 1, 20, L"5"},
};

const wchar_t* const kNewMemberName = L"新入隊員";
const wchar_t* const kNewMemberIcon1 = L"TOVURI01.ICO";
const wchar_t* const kNewMemberIcon2 = L"TOVURI02.ICO";

}  // namespace

void WritePatrolStartValues(const std::wstring& appDir) {
    for (int n = 1; n <= kMemberCount; ++n) {
        const MemberStart& s = kMemberStarts[n];
        Members[n] = MemberProfile{s.speedMove, s.speedSecnd, s.name, s.message, L"", s.tokuiWaza};
    }
    // Joined without a separator, hence the trailing backslash appDir must bring.
    ProfileNewIcons[0] = appDir + kNewMemberIcon1;
    ProfileNewIcons[1] = appDir + kNewMemberIcon2;
    ProfileNewIconsMirror = 0;
    CharaNo = 1;
    StopCheck = 0;
    AutoChaingChara = 0;
    AllMonitors = 0;
    RowCount = 40;
    // Needs Members and CharaNo set first: member 1 has speed 1, which gives a step of 100 twips.
    WalkStep = static_cast<std::int16_t>(Members[CharaNo].SpeedMove * 100);
    FramePhase[0] = FramePhase[1] = 0;
    FullScreenQuiet = 0;
    TickStamp = 0;
    ActiveAtShow = nullptr;
}

void RepairPatrolAfterLoad(const std::wstring& appDir) {
    if (ProfileNewIcons[0].empty()) ProfileNewIcons[0] = appDir + kNewMemberIcon1;
    if (ProfileNewIcons[1].empty()) ProfileNewIcons[1] = appDir + kNewMemberIcon2;
    if (Members[6].Name.empty()) Members[6].Name = kNewMemberName;
}

}  // namespace kesomaru
