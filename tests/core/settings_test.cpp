#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"

#include <gtest/gtest.h>

#include <set>

namespace kesomaru {
namespace {

const std::wstring kKey = L"Software\\mizel\\Kesomaru";

class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str());
        WriteStartValues(L"C:\\windows", L"C:\\cur", L"C:\\app\\");
        TwipsPerPixel = 15;
        IconSize = 480;
    }
    void TearDown() override {
        SettingsPlaceWindow = nullptr;
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str());
    }
    static std::set<std::wstring> ValueNames(const std::wstring& section) {
        std::set<std::wstring> names;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (kKey + L"\\" + section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return names;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            DWORD len = 256;
            if (RegEnumValueW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            names.insert(name);
        }
        RegCloseKey(key);
        return names;
    }
    static DWORD RawType(const std::wstring& section, const std::wstring& name) {
        DWORD type = 0;
        RegGetValueW(HKEY_CURRENT_USER, (kKey + L"\\" + section).c_str(), name.c_str(), RRF_RT_ANY, &type, nullptr,
                     nullptr);
        return type;
    }
    TestHost host_;
};

TEST_F(Settings, FirstStartStoresEveryValueButOpeningTitle) {
    // The character window stands off the screen during start-up.
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, -32, -32, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SettingsPlaceWindow = w;
    EXPECT_EQ(LoadSettings(), LoadOutcome::FirstStart);
    DestroyWindow(w);

    EXPECT_EQ(ReadSetting(L"", L"Version"), L"Version 1.2");
    EXPECT_EQ(ReadSetting(L"", L"CharaTop"), L"-480");
    EXPECT_EQ(ReadSetting(L"", L"CharaLeft"), L"-480");
    EXPECT_FALSE(ReadSetting(L"", L"AppPath").empty());
    EXPECT_EQ(ValueNames(L"").size(), 6u);
    EXPECT_EQ(ValueNames(L"Control").size(), 10u);
    EXPECT_EQ(ValueNames(L"Control").count(L"OpeningTitle"), 0u);
    EXPECT_EQ(ValueNames(L"Profile").size(), 33u);
    EXPECT_EQ(ValueNames(L"Launcher").size(), 62u);
    EXPECT_EQ(ValueNames(L"Alarm").size(), 25u);
    EXPECT_EQ(ValueNames(L"Menu").size(), 3u);
    EXPECT_EQ(ValueNames(L"Browse").size(), 5u);
    for (const wchar_t* name : {L"Profile1SpeedMove", L"Profile6TokuiWaza", L"Profile6CharaName", L"ProfileNewIcons1"})
        EXPECT_EQ(ValueNames(L"Profile").count(name), 1u) << WideToUtf8(name);
    EXPECT_EQ(ValueNames(L"Launcher").count(L"Launcher01App"), 1u);
    EXPECT_EQ(ValueNames(L"Launcher").count(L"Launcher20Icon"), 1u);
    EXPECT_EQ(ValueNames(L"Alarm").count(L"Alarm05TimerSetType"), 1u);
    EXPECT_EQ(RawType(L"Control", L"AutoRerunTime"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadSetting(L"Control", L"ScreenSaver"), L"-1");
    EXPECT_EQ(ReadSetting(L"Launcher", L"Launcher02App"), L"C:\\windows\\NOTEPAD.EXE");

    ASSERT_EQ(host_.helps.size(), 1u);
    EXPECT_EQ(host_.helps[0].context, 0);
    EXPECT_EQ(host_.helps[0].file, L"C:\\app\\TOVURI95.HLP");
}

TEST_F(Settings, EverythingComesBackAsSaved) {
    const std::wstring longGreeting(300, L'巡');  // 600 bytes
    Members[3].Message = L"  わんわん  ";
    Members[1].Message = longGreeting;
    Members[6].Name = L"ペンギン";
    Members[4].SpeedSecnd = 77;
    Launchers[20].App = L"D:\\ツール\\表.exe";
    Alarms[5].TimerSetType = 3;
    Alarms[2].SoundCheck = 1;
    LauncherWidth = 4000;
    StopCheck = kTrue;
    AutoRerunTime = 100000;
    CharaTop = 40000;  // a wide screen: beyond 16 bits
    CharaLeft = -480;
    AnimeIcoDir = L"C:\\絵";
    SaveSettings();

    WriteStartValues(L"C:\\windows", L"C:\\cur", L"C:\\app\\");
    EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded);
    EXPECT_EQ(Members[3].Message, L"わんわん");  // spaces at both ends are not kept
    EXPECT_EQ(Members[1].Message, longGreeting);
    EXPECT_EQ(Members[6].Name, L"ペンギン");
    EXPECT_EQ(Members[4].SpeedSecnd, 77);
    EXPECT_EQ(Launchers[20].App, L"D:\\ツール\\表.exe");
    EXPECT_EQ(Alarms[5].TimerSetType, 3);
    EXPECT_EQ(Alarms[2].SoundCheck, 1);
    EXPECT_EQ(LauncherWidth, 4000);
    EXPECT_EQ(StopCheck, kTrue);
    EXPECT_EQ(AutoRerunTime, 100000);
    EXPECT_EQ(CharaTop, 40000);
    EXPECT_EQ(CharaLeft, -480);
    EXPECT_EQ(AnimeIcoDir, L"C:\\絵");
    EXPECT_TRUE(host_.helps.empty());
}

TEST_F(Settings, PasswordIsNeverStoredInTheClear) {
    LockPassWord = L"ひみつ123";
    SaveSettings();
    const std::wstring stored = ReadSetting(L"", L"LockPassWord");
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(stored.find(L"123"), std::wstring::npos);
    EXPECT_EQ(stored.find(L"ひみつ"), std::wstring::npos);
    LockPassWord.clear();
    LoadSettings();
    EXPECT_EQ(LockPassWord, L"ひみつ123");

    // A password typed into the registry by hand is taken as it stands.
    WriteSetting(L"", L"LockPassWord", L"plain");
    LoadSettings();
    EXPECT_EQ(LockPassWord, L"plain");
}

TEST_F(Settings, NumbersReadTheirLeadingNumberRoundedHalfToEven) {
    SaveSettings();
    struct Case { const wchar_t* stored; int chara; };
    for (Case c : {Case{L"2.5", 2}, Case{L"3.5", 4}, Case{L"5abc", 5}, Case{L"abc", 0}, Case{L"", 0}}) {
        WriteSetting(L"", L"CharaNo", c.stored);
        EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded) << WideToUtf8(c.stored);
        EXPECT_EQ(CharaNo, c.chara) << WideToUtf8(c.stored);
    }
}

TEST_F(Settings, AMissingStrictNumberStopsReadingAndStoresAFullSetAgain) {
    Launchers[20].Icon = L"C:\\before.ico";   // just before LauncherWidth
    LauncherWidth = 3333;
    LauncherSize = 3;
    Alarms[1].Message = L"after";
    SaveSettings();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, (kKey + L"\\Launcher").c_str(), L"LauncherWidth");

    WriteStartValues(L"C:\\windows", L"C:\\cur", L"C:\\app\\");
    EXPECT_EQ(LoadSettings(), LoadOutcome::Repaired);
    EXPECT_EQ(Launchers[20].Icon, L"C:\\before.ico");
    EXPECT_EQ(LauncherWidth, 2500);
    EXPECT_EQ(LauncherSize, 2);
    EXPECT_EQ(Alarms[1].Message, L"時間ですよ！");
    EXPECT_EQ(ReadSetting(L"Launcher", L"LauncherWidth"), L"2500");
    EXPECT_EQ(ReadSetting(L"Alarm", L"Alarm01Message"), L"時間ですよ！");
    ASSERT_EQ(host_.helps.size(), 1u);
    EXPECT_EQ(host_.helps[0].context, 0);
}

TEST_F(Settings, BadValuesAreErrors) {
    struct Case { const wchar_t* section; const wchar_t* name; const wchar_t* stored; };
    const Case cases[] = {
        {L"Menu", L"StopCheck", L""},           // strict: empty
        {L"Menu", L"TopWindowCheck", L"yes"},   // strict: not a number
        {L"Menu", L"AutoChaingChara", L"-1x"},  // strict: not the whole text
        {L"", L"CharaNo", L"40000"},            // out of the 16-bit range
        {L"Launcher", L"LauncherWidth", L"3000000000"},
    };
    for (const Case& c : cases) {
        WriteStartValues(L"C:\\windows", L"C:\\cur", L"C:\\app\\");
        SaveSettings();
        WriteSetting(c.section, c.name, c.stored);
        EXPECT_EQ(LoadSettings(), LoadOutcome::Repaired) << WideToUtf8(c.name);
    }
    // A strict number that is a number reads fine, blanks around it allowed.
    WriteSetting(L"Menu", L"StopCheck", L" -1 ");
    EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded);
    EXPECT_EQ(StopCheck, -1);
}

TEST_F(Settings, ReadSettingOfMissingKeysAndValues) {
    EXPECT_EQ(ReadSetting(L"Nowhere", L"X"), L"");
    WriteSetting(L"Control", L"Other", L"1");
    EXPECT_EQ(ReadSetting(L"Control", L"Missing"), L"");
    EXPECT_EQ(ReadSetting(L"Control", L"Other"), L"1");
}

}  // namespace
}  // namespace kesomaru
