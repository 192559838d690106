#include "alarm/alarm_state.h"
#include "app/app_state.h"
#include "app/start_values.h"
#include "character/character_window.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "character/tray_icon.h"
#include "core/settings.h"
#include "app/patrol_window.h"
#include "alarm/alarm_check.h"
#include "app/startup.h"
#include "dialogs/splash_window.h"
#include "launcher/launcher_state.h"
#include "preparation/preparation_state.h"
#include "support/reset_state.h"
#include "core/state.h"
#include "host/test_host.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

TEST(CommandLine, OnlyTheMakersWordIsAccepted) {
    struct Case { const wchar_t* args; CommandLineKind kind; };
    const Case cases[] = {
        {L"", CommandLineKind::Empty},        {L"   ", CommandLineKind::Empty},
        {L"mizel", CommandLineKind::MakerWord}, {L"  mizel ", CommandLineKind::MakerWord},
        {L"MIZEL", CommandLineKind::Invalid},  {L"/s", CommandLineKind::Invalid},
        {L"mizel x", CommandLineKind::Invalid},
    };
    for (const Case& c : cases) EXPECT_EQ(ClassifyCommandLine(c.args), c.kind);
}

TEST(CommandLine, MakersWordShowsTheVersionBlockAndTheFileDate) {
    VersionBlock v{L"c", L"d", L"co", L"tm", L"p", L"cr", 1, 2, 3};
    const std::wstring text = MakerWordText(v, LocalTime{1997, 3, 8, 9, 5, 0, 0, 0});
    EXPECT_EQ(text,
              L"コメント　　　　：　c\rﾌｧｨﾙの説明　：　d\r会　社　名　　：　co\r商　　　標　　 ：　tm"
              L"\r製　品　名　　：　p\r著　作　権　　：　cr\rﾊﾞｰｼﾞｮﾝ番号 ：　1.2.3\r\r1997/03/08 09:05 版だよ！");
}

TEST(Alarms, ArmedWhileTheirMinuteIsNotPast) {
    WriteStartValues(L"C:\\windows", L"C:\\", L"C:\\app\\");
    Alarms[1].TimeHM = L"10:00";
    Alarms[2].TimeHM = L"23:59";
    Alarms[3].TimeHM = L"9:99";
    Alarms[4].TimeHM = L"";
    Alarms[5].TimeHM = L"ab:cd";
    struct Case { double at; int armed1; };
    for (Case c : {Case{10 * 3600 + 30, 1}, Case{10 * 3600 + 59, 1}, Case{10 * 3600 + 60, 0}, Case{0, 1}}) {
        ArmAlarms(c.at);
        EXPECT_EQ(Alarms[1].Armed, c.armed1) << c.at;
        EXPECT_EQ(Alarms[2].Armed, 1);
        EXPECT_EQ(Alarms[3].Armed, 0);  // not a time
        EXPECT_EQ(Alarms[4].Armed, 0);
        EXPECT_EQ(Alarms[5].Armed, 0);
    }
}

// Start-up runs for real here: windows on the virtual display, the test prefix's registry.
class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
    }
    void TearDown() override {
        CharacterWindow().Unload();
        DestroyCharacterWindow();
        RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\mizel\\Kesomaru");
    }
    // Stores a set with stay-in-place on and the given place, as a previous run would have.
    void StoreStayInPlace(std::int32_t top, std::int32_t left) {
        ResetStore();
        ResetState();
        StopCheck = kTrue;
        CharaTop = top;
        CharaLeft = left;
        SaveSettings();
    }
    TestHost host_;
};

TEST_F(StartUpTest, FirstStartWalksInFromTheLeftOnARow) {
    host_.draws = {0.1};  // row 5
    TovuriC& c = CreatePatrolWindow();
    c.Load();
    ASSERT_FALSE(c.endRequested);
    EXPECT_TRUE(c.visible());
    EXPECT_EQ(c.Caption(), L"ｹｿﾏﾙ 巡回中!");
    EXPECT_EQ(IconSize, 32 * TwipsPerPixel);
    EXPECT_EQ(c.Width(), IconSize);
    EXPECT_EQ(c.Left(), -IconSize);
    EXPECT_EQ(c.Top(), 4 * IconSize);
    // Drawn over the see-through colour; shaped only with the pointer near.
    EXPECT_EQ(c.CRIMG(0).left(), 0);
    EXPECT_EQ(c.CRIMG(0).top(), 0);
    EXPECT_EQ(c.CRIMG(1).top(), 1000);
    EXPECT_TRUE(c.Timer1.enabled());
    EXPECT_EQ(c.Timer1.interval(), 300u);  // the cat: 30 x 10 ms
    // The first step is waiting already, not 300 ms away.
    MSG tick{};
    EXPECT_TRUE(PeekMessageW(&tick, c.hwnd(), WM_TIMER, WM_TIMER, PM_NOREMOVE));
    EXPECT_EQ(tick.wParam, c.Timer1.id());
    EXPECT_TRUE(TrayIconShown());
    // The first start stores the start values and opens the help contents.
    EXPECT_EQ(ReadSetting(L"", L"Version"), L"Version 1.2");
    ASSERT_EQ(host_.helps.size(), 1u);
    EXPECT_EQ(host_.helps[0].context, 0);
    EXPECT_TRUE(host_.boxes.empty());

    c.Unload();
    EXPECT_FALSE(TrayIconShown());
}

// Start-up runs inside the last guard: one that throws says so, takes back what it made
// (the tray badge too) and ends, and the next start is no second instance.
TEST_F(StartUpTest, AStartUpThatThrowsSaysSoAndLeavesNoTrayBadge) {
    bool threw = false;
    // The walking member's first row is drawn after the badge went into the tray.
    host_.beforeDraw = [&] {
        if (!TrayIconShown()) return;
        threw = true;
        throw std::runtime_error("start-up");
    };
    int code = 0;
    EXPECT_FALSE(StartPatrol(code));
    ASSERT_TRUE(threw);
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(TrayIconShown());
    EXPECT_FALSE(CharacterWindow().loaded());
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L"ウィンドウを作成できないため、終了します。");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru");
    EXPECT_EQ(host_.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONSTOP));
    DropQuitMessages();

    host_.beforeDraw = nullptr;
    host_.boxes.clear();
    EXPECT_TRUE(StartPatrol(code));
    EXPECT_TRUE(host_.boxes.empty());
    EXPECT_TRUE(TrayIconShown());
}

TEST_F(StartUpTest, ASecondInstanceIsTurnedAwayBeforeItsTrayIcon) {
    CreatePatrolWindow().Load();
    TrayIcon(2);
    PatrolWindow second;
    second.Load();
    EXPECT_TRUE(second.endRequested);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L"既にパトロール中です！");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru");
    EXPECT_EQ(host_.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_FALSE(TrayIconShown());
}

TEST_F(StartUpTest, BadCommandLinesEndTheProgram) {
    StartArguments = L" /bad ";
    TovuriC& c = CreatePatrolWindow();
    c.Load();
    EXPECT_TRUE(c.endRequested);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L" /bad \r\rコマンドラインが不正です。");
    EXPECT_EQ(host_.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_FALSE(TrayIconShown());
}

TEST_F(StartUpTest, MakersWordShowsTheVersionBoxAndStartsWithoutSplash) {
    StartArguments = L"mizel";
    TovuriC& c = CreatePatrolWindow();
    c.Load();
    EXPECT_FALSE(c.endRequested);
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru for Windows95  Version 1.2");
    EXPECT_NE(host_.boxes[0].text.find(L" 版だよ！"), std::wstring::npos);
    EXPECT_EQ(host_.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_TRUE(StartedWithMakerWord());
    EXPECT_EQ(SplashWindow(), nullptr);
    EXPECT_FALSE(FindWindowW(nullptr, L"Kesomaru Version 1.2"));  // the splash's caption
}

TEST_F(StartUpTest, StayInPlaceStartsAtTheStoredPlaceClamped) {
    const double w = ui::ScreenWidth(), h = ui::ScreenHeight();
    struct Case { std::int32_t top, left; double wantTop, wantLeft; };
    const Case cases[] = {
        {1500, 3000, 1500, 3000},
        {static_cast<std::int32_t>(h), static_cast<std::int32_t>(w + 5000), h - 1200, w - 480},
        {-300, -900, -300, 0},  // a negative top stays while part of the member shows
        {-480, 150, 0, 150},    // wholly above the screen: at the top
        {-2000000000, 2000000000, 0, w - 480},
    };
    for (const Case& k : cases) {
        StoreStayInPlace(k.top, k.left);
        TovuriC& c = CreatePatrolWindow();
        const long reads = ui::ScreenDCUses();
        c.Load();
        EXPECT_EQ(c.Top(), k.wantTop);
        EXPECT_EQ(c.Left(), k.wantLeft);
        EXPECT_EQ(c.CRIMG(0).left(), 0);
        EXPECT_EQ(ui::ScreenDCUses(), reads) << "nothing under it is read";
        c.Unload();
        DestroyCharacterWindow();
    }
}

TEST_F(StartUpTest, AlwaysOnTopMakesCharacterAndBalloonTopmostAndHidesTheBalloon) {
    ResetState();
    TopWindowCheck = kTrue;
    SaveSettings();
    TovuriC& c = CreatePatrolWindow();
    const long reads = ui::ScreenDCUses();
    c.Load();
    TovuriF& f = BalloonWindow();
    EXPECT_TRUE(GetWindowLongPtrW(c.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_TRUE(GetWindowLongPtrW(f.hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_FALSE(f.visible());
    EXPECT_EQ(ui::ScreenDCUses(), reads) << "nothing under either window is read";
    EXPECT_TRUE(c.visible());
}

// Every top-level window made on this thread while it lives, by caption.
class WindowsMade {
public:
    WindowsMade() : hook_(SetWindowsHookExW(WH_CBT, Record, nullptr, GetCurrentThreadId())) { captions_.clear(); }
    ~WindowsMade() { UnhookWindowsHookEx(hook_); }
    WindowsMade(const WindowsMade&) = delete;
    WindowsMade& operator=(const WindowsMade&) = delete;
    bool hooked() const { return hook_ != nullptr; }
    static const std::vector<std::wstring>& captions() { return captions_; }

private:
    static LRESULT CALLBACK Record(int code, WPARAM w, LPARAM l) {
        if (code == HCBT_CREATEWND) {
            const CREATESTRUCTW* cs = reinterpret_cast<CBT_CREATEWNDW*>(l)->lpcs;
            if (!(cs->style & WS_CHILD) && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) captions_.push_back(cs->lpszName);
        }
        return CallNextHookEx(nullptr, code, w, l);
    }
    HHOOK hook_;
    static inline std::vector<std::wstring> captions_;
};

// Start-up builds no preparation dialog, yet leaves what opening and closing it did: the
// current member's walk step and frame interval from its speeds, its special move as its
// list spells it, and neither dialog open.
TEST_F(StartUpTest, StartUpBuildsNoPreparationDialogButSettlesTheMemberAsItDid) {
    struct Case { std::int16_t move, secnd; const wchar_t* waza; std::int16_t moveAfter, secndAfter; const wchar_t* wazaAfter; };
    const Case cases[] = {
        {7, 25, L"3", 7, 25, L"3"},
        {0, 101, L"03", 1, 100, L"3"},  // speeds out of range come back within it
        {11, -4, L"12", 10, 1, L"12"},  // no special move of that number: left as stored
    };
    for (const Case& k : cases) {
        ResetStore();
        ResetState();
        CharaNo = 4;
        Members[4].SpeedMove = k.move;
        Members[4].SpeedSecnd = k.secnd;
        Members[4].TokuiWaza = k.waza;
        SaveSettings();
        WriteSetting(L"Control", L"JunbiWindow", L"-1");
        ResetState();
        const DialogOpenGuard leftOver;  // counted before the start
        TovuriC& c = CreatePatrolWindow();
        {
            WindowsMade made;
            ASSERT_TRUE(made.hooked());
            c.Load();
            ASSERT_FALSE(c.endRequested);
            EXPECT_FALSE(WindowsMade::captions().empty()) << "the hook sees start-up's windows";
            for (const std::wstring& caption : WindowsMade::captions()) EXPECT_NE(caption, L"パトロール準備");
        }
        EXPECT_EQ(CharaNo, 4);
        EXPECT_EQ(Members[4].SpeedMove, k.moveAfter) << k.move;
        EXPECT_EQ(WalkStep, k.moveAfter * 100);
        EXPECT_EQ(Members[4].SpeedSecnd, k.secndAfter) << k.secnd;
        EXPECT_EQ(c.Timer1.interval(), static_cast<UINT>(k.secndAfter * 10));
        EXPECT_EQ(Members[4].TokuiWaza, k.wazaAfter);
        EXPECT_EQ(JunbiWindow, kFalse);
        EXPECT_FALSE(AnyDialogOpen());
        c.Unload();
        DestroyCharacterWindow();
    }
}

TEST_F(StartUpTest, StoredValuesAreRepairedAfterReading) {
    ResetState();
    SaveSettings();
    for (auto [name, value] : {std::pair{L"AutoRerunTime", L"-5"}, std::pair{L"FukidashiType", L"3"},
                               std::pair{L"FukidashiWidht", L"999"}, std::pair{L"RandomMsgTime", L"5"},
                               std::pair{L"JunbiWindow", L"-1"}})
        WriteSetting(L"Control", name, value);
    CreatePatrolWindow().Load();
    EXPECT_EQ(AutoRerunTime, 0);
    EXPECT_EQ(FukidashiWidht, 3000);
    EXPECT_EQ(RandomMsgTime, L"59");
    EXPECT_EQ(JunbiWindow, 0);
}

// A store that lost only its Version is repaired, not started afresh: every other value
// survives the start, and a member in stay-in-place mode stays where it stood (also in the
// store, which the repair writes again).
TEST_F(StartUpTest, AStoreWithoutItsVersionKeepsEverythingElse) {
    StoreStayInPlace(1500, 3000);
    AutoRerunTime = 77;
    Members[1].TokuiWaza = L"7";
    Alarms[4].TimerSetType = 3;
    Launchers[12].App = L"D:\\Zoë\\ツール.exe";
    SaveSettings();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Software\\mizel\\Kesomaru", L"Version");
    ResetState();

    TovuriC& c = CreatePatrolWindow();
    ASSERT_TRUE(c.Load());
    EXPECT_EQ(AutoRerunTime, 77);
    EXPECT_EQ(Members[1].TokuiWaza, L"7");
    EXPECT_EQ(Alarms[4].TimerSetType, 3);
    EXPECT_EQ(Launchers[12].App, L"D:\\Zoë\\ツール.exe");
    EXPECT_EQ(c.Top(), 1500);
    EXPECT_EQ(c.Left(), 3000);
    EXPECT_EQ(ReadSetting(L"", L"Version"), L"Version 1.2");
    EXPECT_EQ(ReadSetting(L"", L"CharaTop"), L"1500");
    EXPECT_EQ(ReadSetting(L"", L"CharaLeft"), L"3000");
    EXPECT_EQ(ReadSetting(L"Control", L"AutoRerunTime"), L"77");
    EXPECT_EQ(host_.helps.size(), 1u);  // as for any repaired value
}

TEST_F(StartUpTest, AlarmsAreArmedByTheMinuteRuleAtStart) {
    host_.SetNow(2026, 12, 16, 10, 0, 30);
    CreatePatrolWindow().Load();
    EXPECT_EQ(Alarms[1].Armed, 1);  // 10:00 at 10:00:30
    EXPECT_EQ(Alarms[2].Armed, 1);  // 12:00
    EXPECT_EQ(TodayYmd, L"20261216");
    CharacterWindow().Unload();
    DestroyCharacterWindow();

    host_.SetNow(2026, 12, 16, 10, 1, 0);
    CreatePatrolWindow().Load();
    EXPECT_EQ(Alarms[1].Armed, 0);
    EXPECT_EQ(Alarms[2].Armed, 1);
}

// A damaged store never stops, hides or freezes the member: each bad value is repaired
// on its own, and everything stored after it is still read.
TEST_F(StartUpTest, BadStoredValuesNeverStopHideOrFreezeTheMember) {
    struct Case {
        const wchar_t* section;
        const wchar_t* name;
        const wchar_t* stored;  // nullptr: the value is missing
        const wchar_t* saved;   // what the next save stores
    };
    const Case cases[] = {
        {L"", L"CharaNo", L"7", L"1"},
        {L"", L"CharaNo", L"0", L"1"},
        {L"", L"CharaNo", L"abc", L"1"},
        {L"", L"CharaNo", nullptr, L"1"},
        {L"Profile", L"Profile1SpeedMove", L"400", L"10"},
        {L"Profile", L"Profile1SpeedMove", L"0", L"1"},
        {L"Profile", L"Profile1SpeedMove", L"-3", L"1"},
        {L"Profile", L"Profile1SpeedSecnd", L"0", L"1"},
        {L"Profile", L"Profile1SpeedSecnd", L"99999", L"100"},
        {L"Alarm", L"Alarm01TimeHM", L"１０:００", L"１０:００"},
        {L"Alarm", L"Alarm01TimeHM", L"25:99", L"25:99"},
        {L"Alarm", L"Alarm01TimeHM", L"ab", L"ab"},
        {L"Control", L"AutoRerunTime", L"99999999999", L"10"},
    };
    for (const Case& k : cases) {
        const std::wstring what = std::wstring(k.name) + L"=" + (k.stored ? k.stored : L"(missing)");
        SCOPED_TRACE(std::string(what.begin(), what.end()));
        ResetStore();
        ResetState();
        // Values stored after every bad one, in the store's order.
        Alarms[1].TimeHM = L"10:00";
        Alarms[1].TimerSetType = 3;
        Alarms[5].Message = L"また明日 😀";
        Launchers[20].App = L"D:\\Zoë\\ツール.exe";
        AnimeIcoDir = L"E:\\아이콘";
        SaveSettings();
        const std::wstring path = std::wstring(kSettingsKey) + k.section;
        if (k.stored)
            WriteSetting(k.section, k.name, k.stored);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, path.c_str(), k.name);
        ResetState();
        host_.SetNow(2026, 12, 16, 8, 0, 0);  // a good alarm at 10:00 would be armed now

        TovuriC& c = CreatePatrolWindow();
        ASSERT_TRUE(c.Load());
        ASSERT_FALSE(c.endRequested);
        EXPECT_TRUE(c.visible());
        ASSERT_TRUE(CharaNo >= 1 && CharaNo <= 6);
        // On a walking row, coming in from the left, and it moves.
        EXPECT_EQ(static_cast<int>(c.Top()) % IconSize, 0);
        EXPECT_LE(c.Top(), ui::ScreenHeight() - 1200);
        EXPECT_EQ(c.Left(), -IconSize);
        EXPECT_TRUE(c.Timer1.enabled());
        EXPECT_GE(c.Timer1.interval(), 10u);
        EXPECT_LE(c.Timer1.interval(), 1000u);
        c.Timer1.SetEnabled(false);
        const double before = c.Left();
        WalkTick();
        WalkTick();
        EXPECT_GT(c.Left(), before);
        EXPECT_LE(c.Left(), before + 2 * 1005);
        EXPECT_EQ(Alarms[1].Armed, std::wstring(k.name) == L"Alarm01TimeHM" ? 0 : 1);

        SaveSettings();
        EXPECT_EQ(ReadSetting(k.section, k.name), k.saved);
        EXPECT_EQ(ReadSetting(L"Alarm", L"Alarm01TimerSetType"), L"3");
        EXPECT_EQ(ReadSetting(L"Alarm", L"Alarm05Message"), L"また明日 😀");
        EXPECT_EQ(ReadSetting(L"Launcher", L"Launcher20App"), L"D:\\Zoë\\ツール.exe");
        EXPECT_EQ(ReadSetting(L"Browse", L"AnimeIcoDir"), L"E:\\아이콘");
        c.Unload();
        DestroyCharacterWindow();
    }
}

}  // namespace
}  // namespace kesomaru
