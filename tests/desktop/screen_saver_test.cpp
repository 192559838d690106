// The screen-saver proxy through the seam: the test sets Windows' saver settings, the
// pointer, the keys and the clock, and reads what would have been started.
#include "desktop/screen_saver.h"

#include "app/clock_tick.h"
#include "app/commands.h"
#include "character/keys.h"
#include "character/menu_holder.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "core/strings.h"
#include "desktop/desktop_state.h"
#include "host/desktop_settings.h"
#include "host/real_host.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace kesomaru {
namespace {

const wchar_t kDesktop[] = L"Control Panel\\desktop";
const wchar_t kSaver[] = L"C:\\WINDOWS\\SYSTEM\\Mystify.scr";

// The saver named in System.ini for one test; what was there before is put back.
class SystemIniSaver {
public:
    SystemIniSaver() {
        wchar_t buf[1024];
        GetPrivateProfileStringW(L"boot", L"SCRNSAVE.EXE", L"\x1", buf, 1024, L"System.ini");
        had_ = std::wstring(buf) != L"\x1";
        old_ = buf;
    }
    ~SystemIniSaver() {
        WritePrivateProfileStringW(L"boot", L"SCRNSAVE.EXE", had_ ? old_.c_str() : nullptr, L"System.ini");
    }
    SystemIniSaver(const SystemIniSaver&) = delete;
    SystemIniSaver& operator=(const SystemIniSaver&) = delete;
    void Set(const std::wstring& path) {
        WritePrivateProfileStringW(L"boot", L"SCRNSAVE.EXE", path.c_str(), L"System.ini");
    }
    void Remove() { WritePrivateProfileStringW(L"boot", L"SCRNSAVE.EXE", nullptr, L"System.ini"); }

private:
    bool had_ = false;
    std::wstring old_;
};

class ScreenSaverProxy : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        ResetIdleWatch();
        TalkMode = 0;
        SaverActive = 0;
        SaverTimeout = 60;
        LastSaverCheck = 0;
        Windows(L"1", L"60");
        ini_.Set(kSaver);
        host_.cursor = POINT{300, 200};
    }
    void TearDown() override { ResetIdleWatch(); }
    void Windows(const std::wstring& active, const std::wstring& timeout) {
        host_.desktop.values[std::wstring(kDesktop) + L"\\ScreenSaveActive"] = active;
        host_.desktop.values[std::wstring(kDesktop) + L"\\ScreenSaveTimeOut"] = timeout;
    }
    // Ticks one second apart, the watch on each; the numbers (from 0) of the ticks that
    // started the saver. `before` runs ahead of each tick.
    std::vector<int> Ticks(int count, const std::function<void(int)>& before = {}) {
        std::vector<int> started;
        for (int i = 0; i < count; ++i) {
            if (before) before(i);
            const std::size_t was = host_.fileStarts.size();
            SaverIdleWatch();
            if (host_.fileStarts.size() != was) started.push_back(i);
            host_.Advance(1);
        }
        return started;
    }

    TestHost host_;
    SystemIniSaver ini_;
};

TEST_F(ScreenSaverProxy, ReadsWindowsSettingsAsNumbers) {
    struct Case {
        const wchar_t* active;
        const wchar_t* timeout;
        std::int16_t saverActive, saverTimeout;
    };
    const Case cases[] = {
        {L"1", L"600", 1, 600},
        {L" 1 ", L" 120 ", 1, 120},
        {L"0", L"600", 0, 60},    // not enabled: one minute
        {L"", L"600", 0, 60},
        {L"yes", L"600", 0, 60},
        {L"1", L"", 1, 60},       // enabled but damaged time-outs: one minute
        {L"1", L"abc", 1, 60},
        {L"1", L"0", 1, 60},
        {L"1", L"-30", 1, 60},
        {L"1", L"99999", 1, 60},
        {L"1", L"90.4", 1, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "active '" << WideToUtf8(c.active) << "' timeout '"
                                        << WideToUtf8(c.timeout) << "'");
        Windows(c.active, c.timeout);
        SaverActive = 7;
        SaverTimeout = 7;
        ReadSaverSettings();
        EXPECT_EQ(SaverActive, c.saverActive);
        EXPECT_EQ(SaverTimeout, c.saverTimeout);
    }
    // A key that cannot be opened leaves what was read before.
    host_.desktop.closedKeys.insert(kDesktop);
    SaverActive = 1;
    SaverTimeout = 300;
    ReadSaverSettings();
    EXPECT_EQ(SaverActive, 1);
    EXPECT_EQ(SaverTimeout, 300);
}

TEST_F(ScreenSaverProxy, StartsTheSaverFileItselfOnRequest) {
    struct Case {
        const wchar_t* path;  // nullptr: no entry in System.ini
        int mode;
        const wchar_t* active;
        const wchar_t* switchArg;  // nullptr: nothing started
    };
    const Case cases[] = {
        {kSaver, 0, L"1", L"/s"},
        {kSaver, 1, L"1", L"/c"},
        {kSaver, 5, L"1", L"/c"},
        {kSaver, 0, L"0", L"/s"},  // the manual start does not ask whether Windows has it on
        {L"C:\\Program Files\\My Savers\\Deep Sea.SCR", 0, L"1", L"/s"},
        {L"C:\\WINDOWS\\SYSTEM\\calc.exe", 0, L"1", nullptr},
        {L"C:\\WINDOWS\\SYSTEM\\saver.scr.txt", 0, L"1", nullptr},
        {nullptr, 0, L"1", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.path ? WideToUtf8(c.path) : "none") << " mode " << c.mode);
        if (c.path)
            ini_.Set(c.path);
        else
            ini_.Remove();
        Windows(c.active, L"60");
        host_.fileStarts.clear();
        StartSaver(c.mode);
        if (c.switchArg) {
            ASSERT_EQ(host_.fileStarts.size(), 1u);
            // Exactly that file, the switch as its argument: a path with spaces starts no
            // other program.
            EXPECT_EQ(host_.fileStarts[0].file, c.path);
            EXPECT_EQ(host_.fileStarts[0].arguments, c.switchArg);
            EXPECT_EQ(host_.fileStarts[0].show, SW_SHOWNORMAL);
        } else {
            EXPECT_TRUE(host_.fileStarts.empty());
        }
        EXPECT_TRUE(host_.starts.empty());  // never as a bare command line
        EXPECT_EQ(SaverActive, c.active[0] == L'1' ? 1 : 0);  // the settings were read
    }
}

// The two ways the watch learns of keys: the system's last-input tick, or (where the
// system has no answer, 0) a scan of every key.
constexpr DWORD kLastInput = 123456;
struct InputWatch {
    const char* name;
    DWORD lastInputTick;
};
const InputWatch kWatches[] = {{"last-input tick", kLastInput}, {"key scan", 0}};

TEST_F(ScreenSaverProxy, ASixtySecondStillStretchStartsTheSaverOnceAndAgainAfterAnother) {
    // Also across midnight: the idle clock is a monotonic count.
    const int startHours[][3] = {{12, 0, 0}, {23, 59, 30}};
    for (const InputWatch& w : kWatches) {
        for (const auto& t : startHours) {
            SCOPED_TRACE(testing::Message() << w.name << " " << t[0] << ":" << t[1] << ":" << t[2]);
            ResetIdleWatch();
            LastSaverCheck = 0;
            host_.fileStarts.clear();
            host_.lastInputTick = w.lastInputTick;
            host_.keyStateQueries = 0;
            host_.SetNow(2026, 12, 16, t[0], t[1], t[2]);
            // Tick 0 sees the pointer for the first time, tick 1 begins the stretch; 60
            // seconds later the saver starts, and the next stretch begins on the tick after.
            EXPECT_EQ(Ticks(130), (std::vector<int>{61, 122}));
            for (const auto& s : host_.fileStarts) {
                EXPECT_EQ(s.file, kSaver);
                EXPECT_EQ(s.arguments, L"/s");
                EXPECT_EQ(s.show, SW_SHOWNORMAL);
            }
            EXPECT_TRUE(host_.starts.empty());
            // With the system's answer no key is asked: the scan is what cost the time.
            if (w.lastInputTick != 0)
                EXPECT_EQ(host_.keyStateQueries, 0);
            else
                EXPECT_EQ(host_.keyStateQueries, 130 * 256);
        }
    }
}

TEST_F(ScreenSaverProxy, AnyChangeOfPointerOrKeysBeginsTheStretchAgain) {
    struct Case {
        const char* what;
        DWORD lastInputTick;
        bool keysHeld;  // Shift and Q held from the start
        std::function<void(TestHost&)> atTick30;
        int firstStart;
    };
    const Case cases[] = {
        {"nothing", kLastInput, false, [](TestHost&) {}, 61},
        {"pointer one pixel right", kLastInput, false, [](TestHost& h) { h.cursor.x += 1; }, 91},
        {"pointer one pixel up", kLastInput, false, [](TestHost& h) { h.cursor.y -= 1; }, 91},
        {"a key or button since the last look", kLastInput, false, [](TestHost& h) { h.lastInputTick += 17; }, 91},
        // The tick count wraps after 49.7 days: any other value is new input.
        {"the last-input tick wrapped", 0xFFFFFFF0u, false, [](TestHost& h) { h.lastInputTick += 0x20; }, 91},
        // Where the system answers, held keys with no new input are no activity.
        {"keys held, no new input", kLastInput, true, [](TestHost& h) { h.keys[VK_F12] = true; }, 61},
        // Without the system's answer, the keys themselves.
        {"scan: nothing", 0, false, [](TestHost&) {}, 61},
        {"scan: pointer one pixel right", 0, false, [](TestHost& h) { h.cursor.x += 1; }, 91},
        {"scan: left button held", 0, false, [](TestHost& h) { h.keys[VK_LBUTTON] = true; }, 91},
        {"scan: a key pressed since the last look", 0, false, [](TestHost& h) { h.keyStates['A'] = 1; }, 91},
        {"scan: keys held all along", 0, true, [](TestHost&) {}, 61},
        {"scan: a higher key joins held ones", 0, true, [](TestHost& h) { h.keys[VK_F12] = true; }, 91},
        // Only the highest key answering is seen.
        {"scan: a lower key let go under a held one", 0, true, [](TestHost& h) { h.keys[VK_SHIFT] = false; }, 61},
        // The system's answer failing midway: the watch scans from then on, and the
        // change of method counts as activity once.
        {"the system stops answering", kLastInput, false, [](TestHost& h) { h.lastInputTick = 0; }, 91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetIdleWatch();
        host_.fileStarts.clear();
        host_.cursor = POINT{300, 200};
        host_.keys.clear();
        host_.keyStates.clear();
        host_.lastInputTick = c.lastInputTick;
        if (c.keysHeld) host_.keys[VK_SHIFT] = host_.keys['Q'] = true;
        const std::vector<int> started = Ticks(95, [&](int i) {
            if (i == 30) c.atTick30(host_);
        });
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started[0], c.firstStart);
    }
}

TEST_F(ScreenSaverProxy, TheWatchNeverStartsWhatWindowsHasOffOrWhatIsNoSaver) {
    Windows(L"0", L"60");
    EXPECT_TRUE(Ticks(200).empty());
    EXPECT_EQ(SaverActive, 0);

    Windows(L"1", L"60");
    ini_.Set(L"C:\\WINDOWS\\SYSTEM\\saver.exe");
    ResetIdleWatch();
    EXPECT_TRUE(Ticks(200).empty());
    ini_.Remove();
    ResetIdleWatch();
    EXPECT_TRUE(Ticks(200).empty());
    EXPECT_TRUE(host_.starts.empty());
}

TEST_F(ScreenSaverProxy, WhileTheBalloonIsUpTheStretchNeitherGrowsNorEnds) {
    for (const InputWatch& w : kWatches) {
        SCOPED_TRACE(w.name);
        host_.lastInputTick = w.lastInputTick;
        // The stretch begins at tick 1 and is due at tick 61, while the balloon talks
        // (ticks 20 to 99); the pointer moving and coming back meanwhile is not seen. When
        // the balloon has gone, the stretch that began at tick 1 is over due: the saver
        // starts on the first tick.
        ResetIdleWatch();
        host_.fileStarts.clear();
        host_.keyStateQueries = 0;
        const std::vector<int> started = Ticks(130, [&](int i) {
            TalkMode = (i >= 20 && i < 100) ? 1 : 0;
            if (i == 40) host_.cursor.x += 5;
            if (i == 60) host_.cursor.x -= 5;
        });
        ASSERT_FALSE(started.empty());
        EXPECT_EQ(started[0], 100);
        // Not even a look while it talks.
        EXPECT_EQ(host_.keyStateQueries, w.lastInputTick != 0 ? 0 : (130 - 80) * 256);

        // The snapshot is not taken while the balloon is up: a pointer that moved or a key
        // pressed during it counts as a change on the first tick after.
        for (const bool key : {false, true}) {
            SCOPED_TRACE(key ? "key" : "pointer");
            ResetIdleWatch();
            host_.fileStarts.clear();
            host_.keyStates.clear();
            const std::vector<int> moved = Ticks(200, [&](int i) {
                TalkMode = (i >= 20 && i < 100) ? 1 : 0;
                if (i == 40 && !key) host_.cursor.x += 5;
                if (i == 40 && key) {
                    if (w.lastInputTick != 0)
                        host_.lastInputTick += 40;
                    else
                        host_.keyStates['A'] = 1;
                }
            });
            ASSERT_FALSE(moved.empty());
            EXPECT_EQ(moved[0], 161);  // the change is seen at tick 100, the stretch begins at 101
        }
    }
}

TEST_F(ScreenSaverProxy, WindowsSettingsAreReadAgainOnceAMinute) {
    Ticks(1);
    EXPECT_EQ(SaverTimeout, 60);
    Windows(L"1", L"300");
    Ticks(59);  // up to 59 seconds after the first read
    EXPECT_EQ(SaverTimeout, 60);
    // The minute is up on the next tick: the new time-out holds before the old one was due.
    std::vector<int> started = Ticks(100);
    EXPECT_EQ(SaverTimeout, 300);
    EXPECT_TRUE(started.empty());
}

TEST_F(ScreenSaverProxy, TheClockTickWatchesOnlyWhileTheOptionIsOn) {
    RandomMessage = kFalse;
    InfoFreeSize = 0;
    for (const std::int16_t option : {kTrue, kFalse}) {
        SCOPED_TRACE(option);
        ScreenSaver = option;
        ResetIdleWatch();
        host_.fileStarts.clear();
        for (int i = 0; i < 62; ++i) {
            ClockTick();
            host_.Advance(1);
        }
        EXPECT_EQ(host_.fileStarts.size(), option != 0 ? 1u : 0u);
    }
}

TEST_F(ScreenSaverProxy, EveryEntryPointReachesTheSaver) {
    InstallMenuHolder(std::make_unique<AppMenuHolder>());
    Members[CharaNo].TokuiWaza = L"7";
    struct Case {
        const char* what;
        std::function<void()> act;
        const wchar_t* switchArg;
    };
    const Case cases[] = {
        {"menu entry", [] { RunMenuCommand(MenuCommand::MNU_SAVER); }, L"/s"},
        {"F3", [] { FunctionKeys(VK_F3, 0); }, L"/s"},
        {"F2", [] { FunctionKeys(VK_F2, 0); }, L"/c"},
        {"balloon E", [] { MenuHolder().RunCommand(BalloonLetterCommand('E')); }, L"/s"},
        {"balloon O", [] { MenuHolder().RunCommand(BalloonLetterCommand('O')); }, L"/c"},
        {"special move 7", [] {
             MemberClick(2);
             ui::DoEvents();  // a special move runs from the message loop
         }, L"/s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host_.fileStarts.clear();
        c.act();
        ASSERT_EQ(host_.fileStarts.size(), 1u);
        EXPECT_EQ(host_.fileStarts[0].file, kSaver);
        EXPECT_EQ(host_.fileStarts[0].arguments, c.switchArg);
    }
    UnloadMenuHolder();
}

TEST(RealDesktopSettings, ReadTheUsersTextValues) {
    const wchar_t kKey[] = L"Software\\mizel\\KesomaruSaverTest";
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    auto text = [k](const wchar_t* name, const std::wstring& value, bool withNul) {
        RegSetValueExW(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + (withNul ? 1 : 0)) * sizeof(wchar_t)));
    };
    text(L"Active", L"1", true);
    text(L"NoNul", L"600", false);
    // Values of any length, about the 511 characters an old fixed buffer held.
    const std::wstring s510(510, L'9'), s511(511, L'8'), s512(512, L'7'), s100k(100000, L'壁');
    text(L"L510", s510, true);
    text(L"L511", s511, true);
    text(L"L512", s512, false);
    text(L"L100k", s100k, true);
    const DWORD number = 1;
    RegSetValueExW(k, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
    RegCloseKey(k);

    host::RealDesktopSettings real;
    const struct {
        const wchar_t* name;
        std::wstring value;
    } cases[] = {
        {L"Active", L"1"}, {L"NoNul", L"600"}, {L"Missing", L""}, {L"Number", L""},
        {L"L510", s510},   {L"L511", s511},    {L"L512", s512},   {L"L100k", s100k},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.name));
        std::wstring value = L"earlier";
        EXPECT_TRUE(real.ReadUserText(kKey, c.name, value));
        EXPECT_EQ(value, c.value);
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, kKey);
    std::wstring value = L"earlier";
    EXPECT_FALSE(real.ReadUserText(kKey, L"Active", value));
    EXPECT_EQ(value, L"earlier");
}

}  // namespace
}  // namespace kesomaru
