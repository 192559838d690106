/*
 * Saves the program's global state as text values in the registry, loads it back, and checks what
 * becomes of it when values are missing, damaged, of another type or refused. A typical test sets
 * the globals, calls SaveSettings, changes the registry behind its back, puts the globals at their
 * start values and calls LoadSettings, then compares both the globals and the stored texts.
 * LoadSettings tells a first start, a plain load and a repair apart, and after a repair the store
 * has already been written again. Failures and the order of writing are tested by swapping
 * function pointers for a short time. Globals, registry key and pointers are shared by all the
 * tests, so each must start from an empty store and put back what it swapped.
 */
#include "core/settings.h"

#include "alarm/alarm_state.h"
#include "app/app_state.h"
#include "app/stored_settings.h"
#include "character/patrol_state.h"
#include "core/secret.h"
#include "core/state.h"
#include "core/strings.h"
#include "dialogs/browse_dirs.h"
#include "host/test_host.h"
#include "launcher/launcher_state.h"
#include "preparation/preparation_state.h"
#include "support/reset_state.h"
#include "support/store_refuses.h"
#include "talk/talk_state.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kesomaru {

namespace {
// DLL names in an import table come in either case, so they are brought to one before they are
// compared. Only a to z change.
std::string UpperAscii(std::string s) {
    for (char& ch : s)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return s;
}
}  // namespace
namespace {

// The root of the store. Each section is a subkey of it, and TearDown deletes the whole tree.
const std::wstring kKey = L"Software\\mizel\\Kesomaru";

class Settings : public ::testing::Test {
protected:
    void SetUp() override { FreshStart(); }
    void TearDown() override {
        // The window belongs to the test that made it and is destroyed there. A later save must
        // not ask a dead handle for its place.
        SettingsPlaceWindow = nullptr;
        RegDeleteTreeW(HKEY_CURRENT_USER, kKey.c_str());
    }
    // An empty store, every item at its start value, nothing shown yet.
    void FreshStart() {
        // Tests also call this between their cases, so it has to undo everything an earlier case
        // may have left, the window included.
        ResetStore();
        ResetState();
        SettingsPlaceWindow = nullptr;
        host_.helps.clear();
    }
    // The state as start-up has it just before the stored settings are read.
    static void StartValues() { ResetState(); }
    // Collects the names of the values directly in one section; an empty section means the root
    // key itself. A key that does not exist gives an empty set, the same as a key without values.
    static std::set<std::wstring> ValueNames(const std::wstring& section) {
        std::set<std::wstring> names;
        HKEY key;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, (kKey + L"\\" + section).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
            return names;
        wchar_t name[256];
        for (DWORD i = 0;; ++i) {
            // The call overwrites len with the length of the name it found, so the full buffer
            // size has to be given again each time round. Otherwise a long name after a short one
            // would not fit and would end the loop early.
            DWORD len = 256;
            if (RegEnumValueW(key, i, name, &len, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
            names.insert(name);
        }
        RegCloseKey(key);
        return names;
    }
    // Asks for the type alone, without a buffer for the data. A value that does not exist leaves
    // the answer at 0.
    static DWORD RawType(const std::wstring& section, const std::wstring& name) {
        DWORD type = 0;
        RegGetValueW(HKEY_CURRENT_USER, (kKey + L"\\" + section).c_str(), name.c_str(), RRF_RT_ANY, &type, nullptr,
                     nullptr);
        return type;
    }
    // Stands in for the part of the program that shows things to the user. It keeps the message
    // boxes in a list, where a test can count and read them.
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
    // The counts follow from the list in EverySaveWritesTheValuesInTheStoredOrder: Profile has 6
    // members with 5 values each and 4 more, 34 in all; Launcher has 20 times 3 and 2 more, 62;
    // Alarm has 5 times 5, 25. A value added to the store changes both places.
    EXPECT_EQ(ValueNames(L"").size(), 6u);
    EXPECT_EQ(ValueNames(L"Control").size(), 11u);
    EXPECT_EQ(ValueNames(L"Control").count(L"OpeningTitle"), 0u);
    EXPECT_EQ(ReadSetting(L"Control", L"AllMonitors"), L"0");  // the primary monitor alone until asked
    EXPECT_EQ(ValueNames(L"Profile").size(), 34u);
    EXPECT_EQ(ReadSetting(L"Profile", L"ProfileNewIconsMirror"), L"0");
    EXPECT_EQ(ValueNames(L"Launcher").size(), 62u);
    EXPECT_EQ(ValueNames(L"Alarm").size(), 25u);
    EXPECT_EQ(ValueNames(L"Menu").size(), 3u);
    EXPECT_EQ(ValueNames(L"Browse").size(), 5u);
    for (const wchar_t* name : {L"Profile1SpeedMove", L"Profile6TokuiWaza", L"Profile6CharaName", L"ProfileNewIcons1"})
        EXPECT_EQ(ValueNames(L"Profile").count(name), 1u) << WideToUtf8(name);
    EXPECT_EQ(ValueNames(L"Launcher").count(L"Launcher01App"), 1u);
    EXPECT_EQ(ValueNames(L"Launcher").count(L"Launcher20Icon"), 1u);
    EXPECT_EQ(ValueNames(L"Alarm").count(L"Alarm05TimerSetType"), 1u);
    // Numbers are stored as text too, and a true value as "-1".
    EXPECT_EQ(RawType(L"Control", L"AutoRerunTime"), static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(ReadSetting(L"Control", L"ScreenSaver"), L"-1");
    EXPECT_EQ(ReadSetting(L"Launcher", L"Launcher02App"), L"C:\\windows\\NOTEPAD.EXE");

}

TEST_F(Settings, EverythingComesBackAsSaved) {
    const std::wstring longGreeting(300, L'巡');  // 600 bytes
    // Far longer than a buffer of fixed size would hold, so reading must ask for the length first
    // or grow.
    const std::wstring huge(100000, L'x');
    Members[3].Message = L"  わんわん  ";
    Members[1].Message = longGreeting;
    Members[2].Message = huge;
    // Unlike the member files, the registry keeps Unicode, so nothing here may be lost or refused.
    Members[6].Name = L"Zoë 🐧 펭귄";                  // none of it is in code page 932
    Members[6].Message = L"안녕 😀 ﾆｬﾝ!";
    Members[5].Message = L"ｹｿﾏﾙ巡回中!";              // half-width katakana
    Members[4].SpeedSecnd = 77;
    Members[5].TokuiWaza = L"99";                     // runs nothing, but stays as stored
    Launchers[20].App = L"D:\\ツール\\表.exe";
    Alarms[5].TimerSetType = 3;
    Alarms[4].TimeHM = L"25:99";                      // never due, but stays as stored
    Alarms[2].SoundCheck = 1;
    LauncherWidth = 4000;
    StopCheck = kTrue;
    AutoRerunTime = 100000;
    CharaTop = 40000;  // a wide screen: beyond 16 bits
    CharaLeft = -480;
    AnimeIcoDir = L"C:\\Users\\Zoë\\絵";
    WavSoundDir = L"C:\\소리";
    SaveSettings();

    // Without this the globals would still hold what was saved, and a value that LoadSettings
    // forgot to read would go unnoticed.
    StartValues();
    EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded);
    // The one value here that comes back changed: "  わんわん  " loses the two blanks at each end.
    EXPECT_EQ(Members[3].Message, L"わんわん");  // spaces at both ends are not kept
    EXPECT_EQ(Members[1].Message, longGreeting);
    EXPECT_EQ(Members[2].Message, huge);
    EXPECT_EQ(Members[6].Name, L"Zoë 🐧 펭귄");
    EXPECT_EQ(Members[6].Message, L"안녕 😀 ﾆｬﾝ!");
    EXPECT_EQ(Members[5].Message, L"ｹｿﾏﾙ巡回中!");
    EXPECT_EQ(Members[4].SpeedSecnd, 77);
    EXPECT_EQ(Members[5].TokuiWaza, L"99");
    EXPECT_EQ(Launchers[20].App, L"D:\\ツール\\表.exe");
    EXPECT_EQ(Alarms[5].TimerSetType, 3);
    EXPECT_EQ(Alarms[4].TimeHM, L"25:99");
    EXPECT_EQ(Alarms[2].SoundCheck, 1);
    EXPECT_EQ(LauncherWidth, 4000);
    EXPECT_EQ(StopCheck, kTrue);
    EXPECT_EQ(AutoRerunTime, 100000);
    EXPECT_EQ(CharaTop, 40000);
    EXPECT_EQ(CharaLeft, -480);
    EXPECT_EQ(AnimeIcoDir, L"C:\\Users\\Zoë\\絵");
    EXPECT_EQ(WavSoundDir, L"C:\\소리");

    // And the next save stores them unchanged.
    SaveSettings();
    // What was loaded goes through a second save, so a loss that shows only on the way out is
    // caught as well.
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"Zoë 🐧 펭귄");
    EXPECT_EQ(ReadSetting(L"Browse", L"AnimeIcoDir"), L"C:\\Users\\Zoë\\絵");
    EXPECT_EQ(ReadSetting(L"Profile", L"Profile2Message"), huge);
}

TEST_F(Settings, PasswordIsNeverStoredInTheClear) {
    LockPassWord = L"ひみつ123";
    SaveSettings();
    const std::wstring stored = ReadSetting(L"", L"LockPassWord");
    EXPECT_FALSE(stored.empty());
    // The digits and the kana are looked for apart, so a form that hides only one kind of
    // character fails too.
    EXPECT_EQ(stored.find(L"123"), std::wstring::npos);
    EXPECT_EQ(stored.find(L"ひみつ"), std::wstring::npos);
    // Emptied first, so that the password compared below can only have come from the store.
    LockPassWord.clear();
    LoadSettings();
    EXPECT_EQ(LockPassWord, L"ひみつ123");

    // A password typed into the registry by hand is taken as it stands.
    WriteSetting(L"", L"LockPassWord", L"plain");
    LoadSettings();
    EXPECT_EQ(LockPassWord, L"plain");
}

// The program does not import crypt32 (and the libraries it brings) at its start: it is
// loaded when a password is first protected or opened, and the round trip works through it.
TEST_F(Settings, Crypt32IsLoadedOnlyWhenAPasswordIsProtectedOrOpened) {
    // The handle of the running program is the address it is loaded at, where its DOS header lies.
    // e_lfanew leads from there to the NT headers, and their data directory to the import table.
    const auto* base = reinterpret_cast<const BYTE*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // With no import table the check for CRYPT32.DLL would have nothing to look at, so the test
    // stops here.
    ASSERT_NE(dir.VirtualAddress, 0u);
    std::set<std::string> imports;
    // The table has no count: a descriptor whose Name is 0 ends it. Name and the table's own
    // address are offsets from base, not pointers.
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); d->Name; ++d)
        imports.insert(UpperAscii(reinterpret_cast<const char*>(base + d->Name)));
    EXPECT_EQ(imports.count("KERNEL32.DLL"), 1u) << "the import table was read";
    EXPECT_EQ(imports.count("CRYPT32.DLL"), 0u);

    std::wstring stored, plain;
    ASSERT_TRUE(ProtectText(L"ひみつ123", stored));
    // Asked after the first ProtectText, the call that brings the library in. The import table
    // above showed that the program does not name it for loading at its start.
    EXPECT_TRUE(Crypt32Loaded());
    // The prefix marks a protected text. It is how a stored password is told from one typed in by
    // hand, which is taken as it stands.
    EXPECT_NE(stored.find(L"dpapi:"), std::wstring::npos);
    ASSERT_TRUE(UnprotectText(stored, plain));
    EXPECT_EQ(plain, L"ひみつ123");
}

// The system's protection refusing, for as long as it lives.
class ProtectionFails {
public:
    // ProtectData is a pointer the program calls through. The old target is kept and put back by
    // the destructor, so the refusal also ends when a failed ASSERT leaves the scope early.
    ProtectionFails() : saved_(ProtectData) { ProtectData = Refuse; }
    ~ProtectionFails() { ProtectData = saved_; }
    // A copy would put the old target back when it dies, while the first object still counts on
    // the refusal.
    ProtectionFails(const ProtectionFails&) = delete;
    ProtectionFails& operator=(const ProtectionFails&) = delete;

private:
    // Has the exact signature of the system's call, so the pointer can take it. It fails the way
    // that call does, with FALSE and a last error for the caller to read.
    static BOOL WINAPI Refuse(DATA_BLOB*, LPCWSTR, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB*) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    ProtectDataCall saved_;
};

TEST_F(Settings, APasswordThatCannotBeProtectedLeavesTheStoredOneAlone) {
    LockPassWord = L"old secret";
    SaveSettings();
    const std::wstring before = ReadSetting(L"", L"LockPassWord");
    ASSERT_FALSE(before.empty());

    LockPassWord = L"new secret";
    {
        // Lives for this one save. The checks after the block run with the real protection again.
        ProtectionFails refusing;
        SaveSettings();
    }
    // The stored text is compared whole. Protecting the old password anew could give another text,
    // so equality shows the value was not written over.
    EXPECT_EQ(ReadSetting(L"", L"LockPassWord"), before);
    LoadSettings();
    // The new password is lost and the old one counts again, which is better than a store that
    // holds neither.
    EXPECT_EQ(LockPassWord, L"old secret");

    // Nothing stored yet: nothing is written for it, neither empty nor in the clear.
    FreshStart();
    LockPassWord = L"new secret";
    {
        ProtectionFails refusing;
        SaveSettings();
    }
    // The names are looked up because ReadSetting gives an empty text both for a missing value and
    // for one stored empty.
    EXPECT_EQ(ValueNames(L"").count(L"LockPassWord"), 0u);
    EXPECT_EQ(ReadSetting(L"", L"Version"), L"Version 1.2");  // the rest was saved
}

TEST_F(Settings, APasswordThatCannotBeOpenedHereIsKeptUntilReplaced) {
    SaveSettings();
    // Has the prefix of a protected text but nothing behind it that can be opened here, as if it
    // came from another account.
    const std::wstring otherUsers = L"dpapi:0123456789abcdef";  // protected elsewhere
    WriteSetting(L"", L"LockPassWord", otherUsers);
    EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded);
    EXPECT_EQ(LockPassWord, L"");
    // The password in memory is empty now, yet this save must not store that. The text that could
    // not be opened stays until a new password is set.
    SaveSettings();
    EXPECT_EQ(ReadSetting(L"", L"LockPassWord"), otherUsers);

    LockPassWord = L"mine";
    SaveSettings();
    EXPECT_NE(ReadSetting(L"", L"LockPassWord"), otherUsers);
    LoadSettings();
    EXPECT_EQ(LockPassWord, L"mine");
}

// A damaged value is repaired, every other value is still read, and the set is stored
// again only when the value was in error (as the store always did: with the help contents).
TEST_F(Settings, BadStoredValuesAreRepairedAndTheRestIsStillRead) {
    // Values other than the start values, spread over the whole stored order.
    struct Marker { const wchar_t* section; const wchar_t* name; const wchar_t* text; };
    const Marker markers[] = {
        {L"", L"CharaNo", L"3"},
        {L"", L"CharaTop", L"1500"},
        {L"Control", L"AutoRerunTime", L"25"},
        {L"Control", L"FukidashiType", L"2"},
        {L"Control", L"InfoFreeSize", L"12"},
        {L"Profile", L"Profile1Message", L"にゃ Zoë 😀"},
        {L"Profile", L"Profile2SpeedMove", L"7"},
        {L"Profile", L"Profile2SpeedSecnd", L"45"},
        {L"Profile", L"Profile6SpeedSecnd", L"77"},
        {L"Profile", L"Profile6CharaName", L"펭귄"},
        {L"Launcher", L"Launcher20Icon", L"C:\\Zoë\\x.ico"},
        {L"Launcher", L"LauncherWidth", L"3333"},
        {L"Launcher", L"LauncherSize", L"3"},
        {L"Alarm", L"Alarm05Message", L"帰ろう"},
        {L"Alarm", L"Alarm05TimerSetType", L"3"},
        {L"Menu", L"StopCheck", L"-1"},
        {L"Menu", L"AutoChaingChara", L"-1"},
        {L"Browse", L"AnimeIcoDir", L"C:\\Users\\Zoë"},
    };
    using State = long long (*)();
    // Lambdas without captures turn into plain function pointers, so the table can hold one reader
    // for each global. All answer in long long, whatever the type of the global.
    const State charaNo = [] { return static_cast<long long>(CharaNo); };
    const State speedMove = [] { return static_cast<long long>(Members[2].SpeedMove); };
    const State speedSecnd = [] { return static_cast<long long>(Members[2].SpeedSecnd); };
    const State mirror = [] { return static_cast<long long>(ProfileNewIconsMirror); };
    // Too many digits for any integer or floating type, so the conversion itself overflows instead
    // of giving a large number.
    const std::wstring digits(100000, L'7');
    // The outcome tells two kinds of error apart. A number that is readable but out of range is
    // corrected in memory and counts as Loaded; one that overflows its type, or a strict value
    // such as LauncherWidth or StopCheck that is no number, counts as Repaired.
    struct Case {
        const wchar_t* section;
        const wchar_t* name;
        std::optional<std::wstring> stored;  // nothing: the value is missing
        State state;
        long long repaired;
        LoadOutcome outcome;
    };
    const auto Loaded = LoadOutcome::Loaded, Repaired = LoadOutcome::Repaired;
    // CharaNo outside 1 to 6 becomes 1, and 40000 is a repair because it is beyond 16 bits.
    // SpeedMove is held to 1 to 10, so 400 gives 10 and -3 gives 1; SpeedSecnd is held to 1 to
    // 100. Lenient values read the number at the front, so "5abc" is 5, while the strict StopCheck
    // refuses "-1x" but allows blanks around "-1". LauncherSize 7 and TimerSetType 9 pass as they
    // are.
    const Case cases[] = {
        {L"", L"CharaNo", L"7", charaNo, 1, Loaded},
        {L"", L"CharaNo", L"0", charaNo, 1, Loaded},
        {L"", L"CharaNo", L"-2", charaNo, 1, Loaded},
        {L"", L"CharaNo", L"abc", charaNo, 1, Loaded},
        {L"", L"CharaNo", std::nullopt, charaNo, 1, Loaded},
        {L"", L"CharaNo", L"", charaNo, 1, Loaded},
        {L"", L"CharaNo", L"６", charaNo, 1, Loaded},  // a full-width digit is no number
        {L"", L"CharaNo", L"40000", charaNo, 1, Repaired},
        {L"", L"CharaNo", digits, charaNo, 1, Repaired},
        {L"", L"CharaNo", L"1e300", charaNo, 1, Repaired},
        {L"", L"CharaNo", L"-1e300", charaNo, 1, Repaired},
        {L"Profile", L"Profile2SpeedSecnd", L"1e300", speedSecnd, 100, Repaired},
        {L"Control", L"AutoRerunTime", L"-1e300", [] { return static_cast<long long>(AutoRerunTime); }, 10, Repaired},
        {L"", L"CharaNo", L"2.5", charaNo, 2, Loaded},  // a half to the even neighbour
        {L"", L"CharaNo", L"3.5", charaNo, 4, Loaded},
        {L"", L"CharaNo", L"5abc", charaNo, 5, Loaded},
        {L"", L"CharaTop", L"99999", [] { return static_cast<long long>(CharaTop); }, 99999, Loaded},
        {L"Profile", L"Profile2SpeedMove", L"400", speedMove, 10, Loaded},
        {L"Profile", L"Profile2SpeedMove", L"0", speedMove, 1, Loaded},
        {L"Profile", L"Profile2SpeedMove", L"-3", speedMove, 1, Loaded},
        {L"Profile", L"Profile2SpeedMove", L"abc", speedMove, 1, Loaded},
        {L"Profile", L"Profile2SpeedMove", L"99999", speedMove, 10, Repaired},
        {L"Profile", L"Profile2SpeedMove", L"-99999", speedMove, 1, Repaired},
        {L"Profile", L"Profile2SpeedMove", L"1e999", speedMove, 10, Repaired},
        {L"Profile", L"Profile2SpeedSecnd", L"0", speedSecnd, 1, Loaded},
        {L"Profile", L"Profile2SpeedSecnd", L"101", speedSecnd, 100, Loaded},
        {L"Profile", L"Profile2SpeedSecnd", L"99999", speedSecnd, 100, Repaired},
        {L"Control", L"FukidashiType", L"9", [] { return static_cast<long long>(FukidashiType); }, 0, Loaded},
        {L"Control", L"FukidashiType", L"-1", [] { return static_cast<long long>(FukidashiType); }, 0, Loaded},
        {L"Control", L"AutoRerunTime", L"99999999999", [] { return static_cast<long long>(AutoRerunTime); }, 10,
         Repaired},
        {L"Launcher", L"LauncherWidth", L"abc", [] { return static_cast<long long>(LauncherWidth); }, 2500, Repaired},
        {L"Launcher", L"LauncherWidth", L"", [] { return static_cast<long long>(LauncherWidth); }, 2500, Repaired},
        {L"Launcher", L"LauncherWidth", std::nullopt, [] { return static_cast<long long>(LauncherWidth); }, 2500,
         Repaired},
        {L"Launcher", L"LauncherSize", L"7", [] { return static_cast<long long>(LauncherSize); }, 7, Loaded},
        {L"Alarm", L"Alarm05TimerSetType", L"9", [] { return static_cast<long long>(Alarms[5].TimerSetType); }, 9,
         Loaded},
        {L"Menu", L"StopCheck", L"abc", [] { return static_cast<long long>(StopCheck); }, 0, Repaired},
        {L"Menu", L"StopCheck", L"", [] { return static_cast<long long>(StopCheck); }, 0, Repaired},
        {L"Menu", L"StopCheck", L"-1x", [] { return static_cast<long long>(StopCheck); }, 0, Repaired},
        {L"Menu", L"StopCheck", L" -1 ", [] { return static_cast<long long>(StopCheck); }, -1, Loaded},
        {L"Menu", L"TopWindowCheck", L"yes", [] { return static_cast<long long>(TopWindowCheck); }, 0, Repaired},
        {L"Launcher", L"LauncherWidth", L"3000000000", [] { return static_cast<long long>(LauncherWidth); }, 2500,
         Repaired},
        // Older stores have no mirror value: the new member is not mirrored.
        {L"Profile", L"ProfileNewIconsMirror", std::nullopt, mirror, 0, Loaded},
        {L"Profile", L"ProfileNewIconsMirror", L"", mirror, 0, Loaded},
        {L"Profile", L"ProfileNewIconsMirror", L"yes", mirror, 0, Loaded},
        {L"Profile", L"ProfileNewIconsMirror", L"-1", mirror, -1, Loaded},
        {L"Profile", L"ProfileNewIconsMirror", L"1e300", mirror, 0, Repaired},
    };
    for (const Case& c : cases) {
        // The label keeps 20 characters of the value, so the case with 100000 digits does not
        // flood the output.
        const std::string what =
            WideToUtf8(std::wstring(c.name) + L"=" + (c.stored ? c.stored->substr(0, 20) : L"(missing)"));
        FreshStart();
        SaveSettings();
        // The markers go in before the case's own value, because CharaNo, StopCheck and a few
        // others are in both lists and the damage has to win.
        for (const Marker& m : markers) WriteSetting(m.section, m.name, m.text);
        if (c.stored)
            WriteSetting(c.section, c.name, *c.stored);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, (kKey + L"\\" + c.section).c_str(), c.name);

        EXPECT_EQ(LoadSettings(), c.outcome) << what;
        EXPECT_EQ(c.state(), c.repaired) << what;
        const std::wstring repairedText = std::to_wstring(c.repaired);
        // After a repair the corrected text is in the store before any further save. After a plain
        // load the bad text may still be there, and the SaveSettings below replaces it.
        if (c.outcome == Repaired) {
            EXPECT_EQ(ReadSetting(c.section, c.name), repairedText) << what;
        }
        // No window is set here, so the place is saved from CharaTop in memory, and its marker
        // 1500 can be checked like the others.
        SaveSettings();  // the next save, as the exit command makes it
        EXPECT_EQ(ReadSetting(c.section, c.name), repairedText) << what;
        for (const Marker& m : markers) {
            // This marker was replaced by the damage and has been checked above.
            if (std::wstring(m.name) == c.name) continue;
            EXPECT_EQ(ReadSetting(m.section, m.name), m.text) << what << " " << WideToUtf8(m.name);
        }
    }
}

// A registry cleaner, a partial .reg import or a hand edit took Version away: the store
// is damaged, not new. Everything else comes back, and Version is stored again.
TEST_F(Settings, AStoreThatLostOnlyItsVersionIsRepairedNotStartedAfresh) {
    // One value from each of several sections, all unlike their start values. A store taken for
    // new would show the start values in their place.
    AutoRerunTime = 77;
    Members[1].TokuiWaza = L"7";
    Members[6].Name = L"Zoë";
    Alarms[3].TimerSetType = 3;
    Launchers[9].App = L"D:\\ツール.exe";
    LockPassWord = L"ひみつ";
    SaveSettings();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey.c_str(), L"Version");

    StartValues();
    // Told from a first start by the other values that are still there.
    EXPECT_EQ(LoadSettings(), LoadOutcome::Repaired);
    EXPECT_EQ(AutoRerunTime, 77);
    EXPECT_EQ(Members[1].TokuiWaza, L"7");
    EXPECT_EQ(Members[6].Name, L"Zoë");
    EXPECT_EQ(Alarms[3].TimerSetType, 3);
    EXPECT_EQ(Launchers[9].App, L"D:\\ツール.exe");
    EXPECT_EQ(LockPassWord, L"ひみつ");
    EXPECT_EQ(ReadSetting(L"", L"Version"), L"Version 1.2");
    EXPECT_EQ(ReadSetting(L"Control", L"AutoRerunTime"), L"77");

    // An empty Version is the same damage.
    WriteSetting(L"", L"Version", L"");
    // The repair above stored the whole set again, so the same values must come back a second
    // time.
    StartValues();
    EXPECT_EQ(LoadSettings(), LoadOutcome::Repaired);
    EXPECT_EQ(AutoRerunTime, 77);
    EXPECT_EQ(ReadSetting(L"", L"Version"), L"Version 1.2");
}

// A first start is a store with nothing in it: keys without values count as nothing, one
// value anywhere counts as a store.
TEST_F(Settings, AFirstStartIsAStoreWithNoValueAnywhere) {
    // Makes a section key without a value, as an interrupted install or a cleaner may leave it.
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kKey + L"\\Control").c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                              nullptr, &k, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_EQ(LoadSettings(), LoadOutcome::FirstStart);

    FreshStart();
    // A single value, and not even in the root key, is enough to make this a store.
    WriteSetting(L"Menu", L"StopCheck", L"-1");
    StartValues();
    EXPECT_EQ(LoadSettings(), LoadOutcome::Repaired);  // Version and the other strict numbers
    EXPECT_EQ(StopCheck, kTrue);
    EXPECT_EQ(AutoRerunTime, 10);
    EXPECT_EQ(Launchers[1].App, L"C:\\windows\\EXPLORER.EXE");
    // The repair save writes the whole set: the one value that was read keeps its text, and
    // LauncherWidth, which was missing, gets its start value.
    EXPECT_EQ(ReadSetting(L"Menu", L"StopCheck"), L"-1");
    EXPECT_EQ(ReadSetting(L"Launcher", L"LauncherWidth"), L"2500");
}

// A save cut short leaves the values after the cut unwritten: they keep their start values
// (0 would be a balloon that never closes, an empty launcher), while a text stored empty
// stays empty.
TEST_F(Settings, MissingValuesKeepTheirStartValuesStoredEmptyTextsStayEmpty) {
    Members[2].Message = L"";
    SaveSettings();
    // The values removed here are of the lenient kind, so their absence is no damage and the load
    // still answers Loaded. A missing LauncherWidth would have made it Repaired.
    for (auto [section, name] : {std::pair{L"Control", L"AutoRerunTime"}, std::pair{L"Control", L"ScreenSaver"},
                                 std::pair{L"Profile", L"Profile1Message"}, std::pair{L"Launcher", L"Launcher01App"},
                                 std::pair{L"Alarm", L"Alarm02TimeHM"}, std::pair{L"Browse", L"AppExeDir"}})
        RegDeleteKeyValueW(HKEY_CURRENT_USER, (kKey + L"\\" + section).c_str(), name);
    // The counterpart to the Launcher01App removed above: the missing one returns as EXPLORER.EXE,
    // the empty one stays empty.
    WriteSetting(L"Launcher", L"Launcher02App", L"");
    WriteSetting(L"Control", L"RandomMessage", L"");  // stored empty: a number, so 0

    StartValues();
    EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded);
    EXPECT_EQ(AutoRerunTime, 10);
    EXPECT_EQ(ScreenSaver, kTrue);
    EXPECT_EQ(Members[1].Message, L"どうするﾆｬﾝ!");
    EXPECT_EQ(Launchers[1].App, L"C:\\windows\\EXPLORER.EXE");
    EXPECT_EQ(Alarms[2].TimeHM, L"12:00");
    EXPECT_EQ(AppExeDir, L"C:\\windows");
    EXPECT_EQ(Launchers[2].App, L"");
    EXPECT_EQ(Members[2].Message, L"");
    EXPECT_EQ(RandomMessage, 0);
}

// The save after a repair stores the place just read: the character window stands off the
// screen while start-up reads, and a member in stay-in-place mode must come back where it
// stood, not at the top-left corner.
TEST_F(Settings, TheRepairSaveStoresThePlaceItRead) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, -32, -32, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // Two ways into a repair: a missing Version and a strict number that is none. Both must end in
    // the same save.
    for (const wchar_t* damage : {L"Version", L"StopCheck"}) {
        SCOPED_TRACE(WideToUtf8(damage));
        FreshStart();
        StopCheck = kTrue;
        CharaTop = 1500;
        CharaLeft = 3000;
        // FreshStart has taken the window away, so this save stores 1500 and 3000 from memory and
        // not the window's place.
        SaveSettings();
        if (std::wstring(damage) == L"Version")
            RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey.c_str(), L"Version");
        else
            WriteSetting(L"Menu", L"StopCheck", L"on");

        StartValues();
        // Set only now, after the store was prepared and before it is read. A repair save that
        // asked the window would write -480 over both values.
        SettingsPlaceWindow = w;
        EXPECT_EQ(LoadSettings(), LoadOutcome::Repaired);
        EXPECT_EQ(ReadSetting(L"", L"CharaTop"), L"1500");
        EXPECT_EQ(ReadSetting(L"", L"CharaLeft"), L"3000");
        // Any other save stores where the window stands.
        SaveSettings();
        // The same window and the same call outside a load: now its place counts, again -32 times
        // 15.
        EXPECT_EQ(ReadSetting(L"", L"CharaTop"), L"-480");
    }
    DestroyWindow(w);
}

TEST_F(Settings, ASaveThatCannotWriteSaysSoWithTheSystemsReason) {
    // The good case first: no error code, and no message box either, or the count of one further
    // down would mean nothing.
    EXPECT_EQ(SaveSettings(), static_cast<DWORD>(ERROR_SUCCESS));
    EXPECT_TRUE(SaveSettingsOrSay(nullptr));
    EXPECT_TRUE(host_.boxes.empty());
    {
        // While this object lives, writing to the store fails with access denied. The scope ends
        // before the checks on the message box.
        StoreRefuses refusing;
        EXPECT_EQ(SaveSettings(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_FALSE(SaveSettingsOrSay(nullptr));
    }
    // SaveSettings failed as well but only returned the code. The one box comes from
    // SaveSettingsOrSay.
    ASSERT_EQ(host_.boxes.size(), 1u);
    // The program's own sentence, a carriage return, then the system's text for the error. The
    // next check makes sure that text is not empty, or a message without a reason would pass.
    EXPECT_EQ(host_.boxes[0].text, L"設定を保存できませんでした。\r" + SystemErrorText(ERROR_ACCESS_DENIED));
    EXPECT_NE(SystemErrorText(ERROR_ACCESS_DENIED), L"");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru");
    EXPECT_EQ(host_.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
}

TEST_F(Settings, ValuesOfOtherTypesAreOutsideInputToo) {
    SaveSettings();
    const std::wstring root = kKey;
    const DWORD three = 3;
    // Written past WriteSetting, which stores text, to get a value of another type into the store.
    RegSetKeyValueW(HKEY_CURRENT_USER, root.c_str(), L"CharaNo", REG_DWORD, &three, sizeof three);
    // Three bytes cannot be a whole number of two-byte characters, so a reader that takes the data
    // for text has to cope with the odd end. The value counts as no number, and SpeedMove gets 1,
    // as it does for "abc".
    const BYTE odd[3] = {0xFF, 0x00, 0x41};
    RegSetKeyValueW(HKEY_CURRENT_USER, (root + L"\\Profile").c_str(), L"Profile1SpeedMove", REG_BINARY, odd,
                    sizeof odd);
    EXPECT_EQ(LoadSettings(), LoadOutcome::Loaded);
    EXPECT_EQ(CharaNo, 3);  // a number typed in as a DWORD means that number
    EXPECT_EQ(Members[1].SpeedMove, 1);
}

TEST_F(Settings, ReadSettingOfMissingKeysAndValues) {
    EXPECT_EQ(ReadSetting(L"Nowhere", L"X"), L"");
    // Creates the section, so that the next line fails on the missing value and not on a missing
    // key as the line above did.
    WriteSetting(L"Control", L"Other", L"1");
    EXPECT_EQ(ReadSetting(L"Control", L"Missing"), L"");
    EXPECT_EQ(ReadSetting(L"Control", L"Other"), L"1");
}

// Each save writes the values in the order the store has always held them: Version, the
// product key's own, then section by section. Other programs and older copies read it so.
std::vector<std::wstring> g_written;
// Takes the place of the registry call that SaveSettings writes through. It notes the name and
// passes everything on, so the save is a real one and its result code too.
LONG WINAPI RecordName(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size) {
    g_written.push_back(name);
    return RegSetValueExW(key, name, reserved, type, data, size);
}

TEST_F(Settings, EverySaveWritesTheValuesInTheStoredOrder) {
    // Launchers and alarms are numbered with two digits, 01 to 20 and 01 to 05, while the members
    // use one.
    auto two = [](int n) { return std::wstring(n < 10 ? L"0" : L"") + std::to_wstring(n); };
    // Root key first, then Control, Profile, Launcher, Alarm, Menu and Browse, 146 names in all.
    // Section names are not recorded, so a value moved to another section at the same place in the
    // order would not show here.
    std::vector<std::wstring> expected = {L"Version", L"CharaNo", L"CharaTop", L"CharaLeft", L"LockPassWord",
                                          L"AppPath", L"JunbiWindow", L"ShowinTaskbar", L"ScreenSaver",
                                          L"AutoRerunTime", L"FukidashiWidht", L"FukidashiType", L"RandomMessage",
                                          L"RandomMsgTime", L"InfoFreeDisk", L"InfoFreeSize", L"AllMonitors"};
    for (int n = 1; n <= 6; ++n)
        for (const wchar_t* v : {L"SpeedMove", L"SpeedSecnd", L"Message", L"Soundfile", L"TokuiWaza"})
            expected.push_back(L"Profile" + std::to_wstring(n) + v);
    expected.insert(expected.end(), {L"ProfileNewIcons0", L"ProfileNewIcons1", L"Profile6CharaName",
                                     L"ProfileNewIconsMirror"});
    for (int n = 1; n <= 20; ++n)
        for (const wchar_t* v : {L"App", L"Dir", L"Icon"}) expected.push_back(L"Launcher" + two(n) + v);
    expected.insert(expected.end(), {L"LauncherWidth", L"LauncherSize"});
    for (int n = 1; n <= 5; ++n)
        for (const wchar_t* v : {L"TimeHM", L"Message", L"Soundfile", L"SoundCheck", L"TimerSetType"})
            expected.push_back(L"Alarm" + two(n) + v);
    expected.insert(expected.end(), {L"StopCheck", L"TopWindowCheck", L"AutoChaingChara", L"AppExeDir",
                                     L"WavSoundDir", L"IconfileDir", L"WallPaperDir", L"AnimeIcoDir"});

    LockPassWord = L"pass";  // so that it is written too
    const SetValueCall saved = SetRegistryValue;
    SetRegistryValue = RecordName;
    g_written.clear();
    const DWORD rc = SaveSettings();
    // Put back before the first check, since a failed ASSERT leaves the test at once and later
    // tests would go on recording.
    SetRegistryValue = saved;
    EXPECT_EQ(rc, static_cast<DWORD>(ERROR_SUCCESS));
    // The loop below indexes both lists by one counter, so a difference in length has to end the
    // test here.
    ASSERT_EQ(g_written.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(WideToUtf8(g_written[i]), WideToUtf8(expected[i])) << "value " << i;
}

}  // namespace
}  // namespace kesomaru
