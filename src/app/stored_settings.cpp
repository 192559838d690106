#include "app/stored_settings.h"

#include "alarm/alarm_state.h"
#include "app/app_state.h"
#include "character/patrol_state.h"
#include "core/paths.h"
#include "core/secret.h"
#include "core/settings.h"
#include "core/state.h"
#include "desktop/desktop_state.h"
#include "dialogs/browse_dirs.h"
#include "launcher/launcher_state.h"
#include "preparation/preparation_state.h"
#include "talk/talk_state.h"

#include <optional>
#include <string>

namespace kesomaru {

namespace {

std::wstring TwoDigits(int n) {
    wchar_t buf[8];
    swprintf(buf, 8, L"%02d", n);
    return buf;
}

// The character window's place in twips, when it is known.
void CharacterPlace(std::int32_t& top, std::int32_t& left) {
    top = CharaTop;
    left = CharaLeft;
    RECT r;
    // While the load stores a repaired set the place is the one just read, not the
    // window's, which stands off the screen until start-up has placed it.
    if (!SavingRepairedLoad() && SettingsPlaceWindow && GetWindowRect(SettingsPlaceWindow, &r)) {
        top = r.top * TwipsPerPixel;
        left = r.left * TwipsPerPixel;
    }
}

}  // namespace

SettingsList StoredSettings() {
    SettingsList items;
    const wchar_t* root = L"";
    // Members(CharaNo) is looked up everywhere: a member that does not exist ends the program.
    items.push_back(NumberItem(root, L"CharaNo", CharaNo, SettingForm::Number, StartValueOutside(1, kMemberCount, 1)));
    // CharaTop and CharaLeft are kept as stored: start-up brings them back onto the screen.
    items.push_back({root, L"CharaTop", SettingForm::Number,
                     []() -> std::optional<std::wstring> {
                         std::int32_t top, left;
                         CharacterPlace(top, left);
                         return std::to_wstring(top);
                     },
                     [](const std::wstring& t) { return ReadStoredNumber(CharaTop, t); }});
    items.push_back({root, L"CharaLeft", SettingForm::Number,
                     []() -> std::optional<std::wstring> {
                         std::int32_t top, left;
                         CharacterPlace(top, left);
                         return std::to_wstring(left);
                     },
                     [](const std::wstring& t) { return ReadStoredNumber(CharaLeft, t); }});
    // The password never reaches the registry in the clear; when it cannot be protected,
    // or the stored one cannot be opened here (another user's, another machine's) and was
    // not replaced, the stored value stays as it is rather than being lost.
    items.push_back({root, L"LockPassWord", SettingForm::Text,
                     []() -> std::optional<std::wstring> {
                         std::wstring stored, plain;
                         if (LockPassWord.empty() && !UnprotectText(ReadSetting(L"", L"LockPassWord"), plain))
                             return std::nullopt;
                         if (!ProtectText(LockPassWord, stored)) return std::nullopt;
                         return stored;
                     },
                     [](const std::wstring& t) {
                         LockPassWord = UnprotectText(t);
                         return true;
                     }});
    items.push_back({root, L"AppPath", SettingForm::Text, []() -> std::optional<std::wstring> { return ProgramDir(); },
                     nullptr});

    const wchar_t* control = L"Control";
    items.push_back(NumberItem(control, L"JunbiWindow", JunbiWindow));
    items.push_back(NumberItem(control, L"ShowinTaskbar", ShowinTaskbar));
    items.push_back(NumberItem(control, L"ScreenSaver", ScreenSaver));
    items.push_back(NumberItem(control, L"AutoRerunTime", AutoRerunTime));
    items.push_back(NumberItem(control, L"FukidashiWidht", FukidashiWidht));
    // 0 follows the text, 1..3 are the fixed widths; the balloon knows no other.
    items.push_back(NumberItem(control, L"FukidashiType", FukidashiType, SettingForm::Number, StartValueOutside(0, 3, 0)));
    SettingItem opening = NumberItem(control, L"OpeningTitle", OpeningTitle);
    opening.get = nullptr;  // set by hand only
    items.push_back(opening);
    items.push_back(NumberItem(control, L"RandomMessage", RandomMessage));
    items.push_back(TextItem(control, L"RandomMsgTime", RandomMsgTime));
    items.push_back(TextItem(control, L"InfoFreeDisk", InfoFreeDisk));
    items.push_back(NumberItem(control, L"InfoFreeSize", InfoFreeSize));
    items.push_back(NumberItem(control, L"AllMonitors", AllMonitors));  // any value but 0 is on

    const wchar_t* profile = L"Profile";
    for (int n = 1; n <= kMemberCount; ++n) {
        const std::wstring p = L"Profile" + std::to_wstring(n);
        MemberProfile& m = Members[n];
        // The preparation dialog's slider ranges: a step of 400 leaves the member off the
        // screen for good, 0 or less freezes it or walks it away to the left.
        items.push_back(NumberItem(profile, p + L"SpeedMove", m.SpeedMove, SettingForm::Number,
                                   ClampInto(kSpeedMoveMin, kSpeedMoveMax)));
        items.push_back(NumberItem(profile, p + L"SpeedSecnd", m.SpeedSecnd, SettingForm::Number,
                                   ClampInto(kSpeedSecndMin, kSpeedSecndMax)));
        items.push_back(TextItem(profile, p + L"Message", m.Message));
        items.push_back(TextItem(profile, p + L"Soundfile", m.Soundfile));
        items.push_back(TextItem(profile, p + L"TokuiWaza", m.TokuiWaza));  // outside 0..10 it runs nothing
    }
    items.push_back(TextItem(profile, L"ProfileNewIcons0", ProfileNewIcons[0]));
    items.push_back(TextItem(profile, L"ProfileNewIcons1", ProfileNewIcons[1]));
    items.push_back(TextItem(profile, L"Profile6CharaName", Members[6].Name));
    items.push_back(NumberItem(profile, L"ProfileNewIconsMirror", ProfileNewIconsMirror));  // any value but 0 is on

    const wchar_t* launcher = L"Launcher";
    for (int nn = 1; nn <= kLauncherCount; ++nn) {
        const std::wstring p = L"Launcher" + TwoDigits(nn);
        items.push_back(TextItem(launcher, p + L"App", Launchers[nn].App));
        items.push_back(TextItem(launcher, p + L"Dir", Launchers[nn].Dir));
        items.push_back(TextItem(launcher, p + L"Icon", Launchers[nn].Icon));
    }
    items.push_back(NumberItem(launcher, L"LauncherWidth", LauncherWidth, SettingForm::StrictNumber));
    // Outside 1..3 the launcher has its own defined answer; kept as stored.
    items.push_back(NumberItem(launcher, L"LauncherSize", LauncherSize, SettingForm::StrictNumber));

    const wchar_t* alarm = L"Alarm";
    for (int nn = 1; nn <= kAlarmCount; ++nn) {
        const std::wstring p = L"Alarm" + TwoDigits(nn);
        AlarmEntry& a = Alarms[nn];
        items.push_back(TextItem(alarm, p + L"TimeHM", a.TimeHM));  // not a time: never armed, kept as stored
        items.push_back(TextItem(alarm, p + L"Message", a.Message));
        items.push_back(TextItem(alarm, p + L"Soundfile", a.Soundfile));
        items.push_back(NumberItem(alarm, p + L"SoundCheck", a.SoundCheck));
        // TimerSetType above 1 fires as an alarm does: kept as stored.
        items.push_back(NumberItem(alarm, p + L"TimerSetType", a.TimerSetType));
    }

    const wchar_t* menu = L"Menu";
    items.push_back(NumberItem(menu, L"StopCheck", StopCheck, SettingForm::StrictNumber));
    items.push_back(NumberItem(menu, L"TopWindowCheck", TopWindowCheck, SettingForm::StrictNumber));
    items.push_back(NumberItem(menu, L"AutoChaingChara", AutoChaingChara, SettingForm::StrictNumber));

    const wchar_t* browse = L"Browse";
    items.push_back(TextItem(browse, L"AppExeDir", AppExeDir));
    items.push_back(TextItem(browse, L"WavSoundDir", WavSoundDir));
    items.push_back(TextItem(browse, L"IconfileDir", IconfileDir));
    items.push_back(TextItem(browse, L"WallPaperDir", WallPaperDir));
    items.push_back(TextItem(browse, L"AnimeIcoDir", AnimeIcoDir));
    return items;
}

void UseStoredSettings() { UseSettingsList(&StoredSettings); }

}  // namespace kesomaru
