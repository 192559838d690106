// The system-information window: opened through its command and driven inside its modal
// loop one step per tick, with the system's values fixed through the test host.
#include "app/commands.h"
#include "app/patrol_window.h"
#include "character/image_store.h"
#include "character/menu_holder.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "core/paths.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "support/modal_script.h"
#include "support/laid_out.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "sysinfo/disk_watch.h"
#include "sysinfo/sysinfo_state.h"
#include "sysinfo/system_info_window.h"
#include "sysinfo/system_report.h"
#include "talk/balloon.h"
#include "talk/talk_state.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

using Step = std::function<void(TovuriS&)>;

using Script = ModalRun;

// Opens the window through the menu command and runs the steps; the last must close it.
Script RunSystemInfo(const std::vector<Step>& steps) {
    // The menu command does not return until the modal window has closed, so the steps run inside
    // this call. Callers compare the result's ran with the number of steps they passed, and gaveUp
    // tells whether the limit of 10000 ms ended the run.
    return RunModalSteps<TovuriS>(&SystemInfoForm, steps, [] { RunMenuCommand(MenuCommand::MNU_SYSTEMInfo); },
                                  [](TovuriS& t) { t.Unload(); }, {.giveUpMs = 10000});
}

// Longer text is cut at 255 characters; the zeroed buffer makes a failed call give an empty
// string.
std::wstring TextOf(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

// Screen pixels become pixels of the form's client area. A RECT is two POINTs in memory, hence the
// cast and the count of 2, which converts both corners in one call.
RECT PlaceOf(HWND child, HWND form) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, form, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// Does nothing unless the variable is set and not empty, so ordinary runs write no files. A prefix
// of shots\a and the page "disk" give shots\a_disk.bmp.
void SaveShot(TovuriS& t, const char* page) {
    const char* prefix = std::getenv("KESOMARU_SYSINFO_SHOT");
    if (!prefix || !*prefix) return;
    const std::string path = std::string(prefix) + "_" + page + ".bmp";
    SaveWindowShot(t.hwnd(), path.c_str());
}

// The user's choice in a list, as the system reports it to the form.
void Choose(ui::ComboBox& box, int index) {
    // CB_SETCURSEL changes the selection without notifying the parent, so the notification is sent
    // by hand. The selection has to come first, because the form's handler runs within the second
    // call and must find the new choice in place.
    SendMessageW(box.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(box.form().hwnd(), WM_COMMAND, MAKEWPARAM(box.id(), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(box.hwnd()));
}

// Typing into the threshold box: the text as it stands after the keystroke.
void TypeInto(ui::ComboBox& box, const std::wstring& text) {
    // The text is set before the notification is sent, so the handler already finds the new text
    // in the box. When this returns the handler has finished, and its message box and any
    // correction can be checked at once.
    SetWindowTextW(box.hwnd(), text.c_str());
    SendMessageW(box.form().hwnd(), WM_COMMAND, MAKEWPARAM(box.id(), CBN_EDITCHANGE),
                 reinterpret_cast<LPARAM>(box.hwnd()));
}

// Gives -1 when the drive is not listed. The comparison is exact, so the letter must be in the
// case the list uses, which is lower case for the callers here.
int IndexOfDrive(const ui::DriveList& list, wchar_t letter) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.itemText(i)[0] == letter) return i;
    return -1;
}

// The program started with its member on the screen; Wine gives drives c: and z:.
class SystemInfo : public ::testing::Test {
protected:
    // ResetState overwrites the globals, so the fixture's own values are set after it. A quit
    // request left by an earlier test would end the first modal loop at once and is dropped before
    // any window opens.
    void SetUp() override {
        ResetStore();
        ResetState();
        DropQuitMessages();
        host.SetNow(2026, 12, 16, 10, 0, 0);
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        // With both timers of the character window off, no tick of theirs can change state while a
        // test pumps messages.
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        RandomMessage = kFalse;
        HelpFilePath = L"C:\\app\\TOVURI95.HLP";
        // Empties what loading the character window may have recorded, so that a test can count
        // boxes and help calls from zero.
        host.helps.clear();
        host.boxes.clear();
        host.starts.clear();
        // Only c: gets a figure for its free space. z: has none, and the disk page test expects it
        // to be reported as a drive without a medium.
        host.driveTypes = {{L"c:\\", DRIVE_FIXED}, {L"z:\\", DRIVE_CDROM}};
        host.diskFree = {{L"c:\\", 123456789}};
        host.systemIni = {{L"boot.description/display.drv", L"Super VGA 800x600"},
                          {L"boot.description/mouse.drv", L"Microsoft Mouse"},
                          {L"boot.description/network.drv", L"Microsoft Network"},
                          {L"boot.description/language.dll", L"Japanese"},
                          {L"boot.description/keyboard.typ", L"106 Keyboard"}};
        // The watch looks at c: with a threshold of 30 MB. LastDiskCheck gets a value that no
        // other step here produces: finding 46000.5 later proves nobody touched it, while 0 shows
        // that OK reset it.
        InfoFreeDisk = L"c:\\";
        InfoFreeSize = 30;
        LastDiskCheck = 46000.5;
    }
    // A test that stopped early can leave its window open, so that goes first, while the character
    // window it was opened from still exists. Unloading the character window asks the message loop
    // to end, so the quit request is dropped last.
    void TearDown() override {
        if (TovuriS* t = SystemInfoForm()) t->Unload();
        CloseBalloonIfUp();
        c_->Unload();
        DestroyCharacterWindow();
        DropQuitMessages();
    }

    TestHost host;
    // Set by SetUp and usable until TearDown calls DestroyCharacterWindow.
    TovuriC* c_ = nullptr;
};

// Everything about the open window is checked in one step inside the modal loop; what closing by
// OK leaves behind is checked after the loop has ended.
TEST_F(SystemInfo, OpensCentredWithPrefixesOnlyAndOkRearmsTheDiskCheck) {
    // The member is chosen before the window opens, because the picture checked below,
    // ImageStore[6], depends on it.
    CharaNo = 3;
    ShowBalloon(L"やあ");
    ASSERT_TRUE(BalloonUp());
    const Script run = RunSystemInfo({[&](TovuriS& t) {
        EXPECT_FALSE(BalloonUp()) << "a balloon that was up closes first";
        EXPECT_TRUE(AnyDialogOpen());
        EXPECT_TRUE(t.modal());
        EXPECT_EQ(t.Caption(), L"システム情報");
        RECT r;
        GetWindowRect(t.hwnd(), &r);
        EXPECT_EQ(r.right - r.left, ui::ToPixels(6660));
        // The height is only a lower bound, since the client area must also hold the whole frame:
        // it starts at 660, is 4300 high and has 120 below it, 5080 twips together. One pixel is
        // allowed there for rounding.
        EXPECT_GE(r.bottom - r.top, ui::ToPixels(5115));
        RECT client;
        GetClientRect(t.hwnd(), &client);
        EXPECT_GE(client.bottom, ui::ToPixels(660 + 4300 + 120) - 1) << "the frame shows whole";
        // When screen and window differ by an odd number of pixels the space cannot be halved
        // evenly, so the centre may be off by a pixel.
        EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
        EXPECT_FALSE(IsIconic(t.hwnd()) || IsZoomed(t.hwnd()));
        const LONG_PTR style = GetWindowLongPtrW(t.hwnd(), GWL_STYLE);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        // An owned window gets no task bar button, and as the owner is hidden, the owner shows
        // none either.
        const HWND owner = GetWindow(t.hwnd(), GW_OWNER);
        EXPECT_TRUE(owner && !IsWindowVisible(owner)) << "no task bar button";
        // Both windows must return the very same icon handle, not merely a similar picture; the
        // assertion before it keeps two null handles from passing as equal.
        const HICON icon = reinterpret_cast<HICON>(SendMessageW(c_->hwnd(), WM_GETICON, ICON_BIG, 0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(t.hwnd(), WM_GETICON, ICON_BIG, 0)), icon);
        EXPECT_EQ(t.Get<ui::Image>(L"TOVURIS_ICO").picture(), ImageStore[6]) << "member 3's first frame";
        EXPECT_EQ(t.Get<ui::Label>(L"Label1").caption(), L"システム情報を報告します。");

        // Only the prefixes until the first tick.
        EXPECT_TRUE(t.systemPageShown());
        EXPECT_TRUE(t.Get<ui::Frame>(L"FrameOPSys").visible());
        EXPECT_FALSE(t.Get<ui::Frame>(L"FrameDiskFree").visible());
        EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 0).caption(), L"");
        for (int i = 1; i <= 12; ++i) EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", i).caption(), kSystemIfoPrefix[i]) << i;
        EXPECT_TRUE(t.tmrSysInfo.enabled());
        EXPECT_EQ(t.tmrSysInfo.interval(), 1000u);

        EXPECT_TRUE(t.Get<ui::CommandButton>(L"TOVURIS_OK").isDefault());
        EXPECT_TRUE(t.Get<ui::CommandButton>(L"TOVURIS_OK").isCancel());

        // Every control: place (client twips), size, caption, font and tab order; a page's
        // controls from its frame's corner. The drop-downs' heights are the system's.
        const double fx = 120, fy = 660;
        const Placed placed[] = {
            {L"TOVURIL_PN", -1, 0, 0, 6675, 5175, L"", 0, -1},
            {L"TOVURIS_ICO", -1, 300, 90, 480, 480, nullptr, 0, -1},
            {L"Label1", -1, 900, 280, 2655, 285, L"システム情報を報告します。", 9.75, -1},
            {L"FrameOPSys", -1, fx, fy, 6375, 4300, L" オペレーティングシステム ", 9.75, 0},
            {L"FrameDiskFree", -1, fx, fy, 6375, 4300, L" ディスクの空き容量と領域不足の警告  ", 9.75, 1},
            {L"FrameChaing", -1, 3600, 180, 615, 390, L"&>>", 9.75, 2},
            {L"TOVURIS_OK", -1, 4320, 180, 975, 390, L"&OK", 8.25, 3},
            {L"TOVURIT_HELP", -1, 5400, 180, 1035, 390, L"ﾍﾙﾌﾟ(&H)", 11.25, 4},
            {L"SystemIfo", 0, fx + 180, fy + 300, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 1, fx + 180, fy + 660, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 2, fx + 180, fy + 900, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 3, fx + 180, fy + 1140, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 4, fx + 180, fy + 1380, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 5, fx + 180, fy + 1620, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 6, fx + 180, fy + 1860, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 7, fx + 180, fy + 2100, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 8, fx + 180, fy + 2340, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 9, fx + 180, fy + 2580, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 10, fx + 180, fy + 2820, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 11, fx + 180, fy + 3060, 6100, 255, nullptr, 9.75, -1},
            {L"SystemIfo", 12, fx + 180, fy + 3300, 6100, 255, nullptr, 9.75, -1},
            {L"DriveInfoDrive", -1, fx + 180, fy + 360, 1995, -1, nullptr, 9.75, 5},
            {L"ComboFreeSize", -1, fx + 2280, fy + 360, -1, -1, nullptr, 9.75, 6},
            {L"Label2", 0, fx + 3060, fy + 420, 915, 315, L"MB以下で", 9.75, -1},
            {L"Label2", 1, fx + 4500, fy + 420, 1095, 315, L"その半分で", 9.75, -1},
            {L"ImagePatrolCar", 0, fx + 3960, fy + 240, 480, 480, nullptr, 0, -1},
            {L"ImagePatrolCar", 1, fx + 5580, fy + 240, 480, 480, nullptr, 0, -1},
            {L"DriveInfoLabel", -1, fx + 240, fy + 900, 5895, 3375, L"", 11.25, -1},
        };
        ExpectLaidOut(t, placed);
        // The table leaves the width of ComboFreeSize at -1, so it is measured here from the real
        // window, along with the drive list's.
        const struct {
            HWND h;
            double width;
        } drops[] = {{t.DriveInfoDrive.hwnd(), 1995}, {t.Get<ui::ComboBox>(L"ComboFreeSize").hwnd(), 735}};
        for (const auto& d : drops) {
            const RECT p = PlaceOf(d.h, t.hwnd());
            EXPECT_EQ(p.right - p.left, ui::ToPixels(d.width));
        }

        // The first tick fills the report; then the picture as the user sees it.
        t.tmrSysInfo.Fire();
        EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 0).caption(), L"   Windows 95  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ");
        SaveShot(t, "system");
        // Neither opening the window nor filling the report may touch the watch's time; that makes
        // the 0 found after the loop the work of OK.
        EXPECT_EQ(LastDiskCheck, 46000.5);
        t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
    }});
    EXPECT_EQ(run.ran, 1);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(SystemInfoForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_EQ(LastDiskCheck, 0) << "OK has the watch look again";
    // ... at the very next clock tick, though it ran moments ago.
    host.diskFree[L"c:\\"] = 4 * 1048576;  // below half of 30 MB
    // 4 MB is less than 15, half the threshold of 30, so the character's picture changes to the
    // ambulance. LastDiskCheck taking the host's fixed time shows that the check really ran.
    DiskSpaceCheck();
    EXPECT_EQ(LastDiskCheck, ToSerial(host.now));
    EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[kAmbulanceSlot]);
}

TEST_F(SystemInfo, TheCloseBoxLeavesTheDiskCheckAndEscapeIsOk) {
    // The message is posted, so the step returns first and the modal loop closes the window
    // afterwards.
    RunSystemInfo({[](TovuriS& t) { PostMessageW(t.hwnd(), WM_CLOSE, 0, 0); }});
    EXPECT_EQ(SystemInfoForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_EQ(LastDiskCheck, 46000.5) << "the close box does not touch it";

    // The second run starts with LastDiskCheck still at 46000.5, as just checked, so a 0
    // afterwards can only come from this run.
    const Script run = RunSystemInfo({[](TovuriS& t) {
        t.Get<ui::ComboBox>(L"ComboFreeSize").Focus();
        // The key has to pass through the modal loop to be turned into a press of the cancel
        // button. Sent directly, it would reach the combo box's window procedure and skip the
        // loop.
        PostMessageW(t.Get<ui::ComboBox>(L"ComboFreeSize").hwnd(), WM_KEYDOWN, VK_ESCAPE, 1);
    }});
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(SystemInfoForm(), nullptr);
    EXPECT_EQ(LastDiskCheck, 0) << "Escape presses OK";
}

// Each case changes the fixed Windows 95 machine in one respect and names the lines that show it.
TEST_F(SystemInfo, TheReportFollowsTheSystemsValues) {
    struct Case {
        const char* name;
        // Changes the host before the window loads; the first case changes nothing and pins the
        // starting values that the others build on.
        std::function<void(TestHost&)> set;
        std::vector<std::pair<int, std::wstring>> lines;
    };
    const Case cases[] = {
        {"a Windows 95 machine", [](TestHost&) {},
         {{0, L"   Windows 95  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ"},
          {1, L"ＣＰＵ　　　　　：Pentium"},
          {2, L"全メモリ容量　　：16384 KB"},
          {3, L"使用可能メモリ　：4096 KB"},
          {4, L"仮想メモリサイズ：49152 KB"},
          {5, L"使用可能スワップ：32768 KB"},
          {6, L"ビデオドライバ　：Super VGA 800x600"},
          {8, L"表　示　色　　　：16777216色"},
          {9, L"マ　ウ　ス　　　：Microsoft Mouse"},
          {10, L"ネットワーク　　：Microsoft Network"},
          {11, L"言　語　　　　　：Japanese"},
          {12, L"キーボード　　　：106 Keyboard"}}},
        {"a 486", [](TestHost& h) { h.processorType = 486; }, {{1, L"ＣＰＵ　　　　　：486"}}},
        {"32 bits per pixel", [](TestHost& h) { h.bitsPerPixel = 32; }, {{8, L"表　示　色　　　：16777216色"}}},
        {"no answer about the display", [](TestHost& h) { h.colourKnown = false; }, {{8, L"表　示　色　　　：0色"}}},
        {"no mouse", [](TestHost& h) { h.mousePresent = false; }, {{9, L"マ　ウ　ス無し"}}},
        {"keys missing or empty",
         [](TestHost& h) {
             h.systemIni.erase(L"boot.description/display.drv");
             h.systemIni[L"boot.description/keyboard.typ"] = L"";
         },
         {{6, L"ビデオドライバ　：unknown"}, {12, L"キーボード　　　：unknown"}, {11, L"言　語　　　　　：Japanese"}}},
        // A machine of today: System.ini has no driver lines; the system names its devices.
        {"a machine of today",
         [](TestHost& h) {
             // With no driver lines at all, each device line falls back to what the system
             // reports: three buttons and a wheel become one mouse text, and keyboard type 7 with
             // subtype 2 becomes the 106/109 keyboard.
             h.systemIni.clear();
             h.displayAdapter = L"NVIDIA GeForce RTX 3060";
             h.mouseButtons = 3;
             h.mouseWheel = true;
             h.networkAdapter = L"Intel(R) Ethernet Connection";
             h.uiLanguage = L"日本語 (日本)";
             h.keyboardType = 7;
             h.keyboardSubtype = 2;
         },
         {{6, L"ビデオドライバ　：NVIDIA GeForce RTX 3060"},
          {9, L"マ　ウ　ス　　　：3ボタン ホイール付き"},
          {10, L"ネットワーク　　：Intel(R) Ethernet Connection"},
          {11, L"言　語　　　　　：日本語 (日本)"},
          {12, L"キーボード　　　：日本語 106/109 キーボード"}}},
        {"System.ini's values before today's",
         [](TestHost& h) {
             // The adapter is known both ways and System.ini wins. The keyboard's key is removed,
             // so type 4 gives the 101/102 text: the choice is made line by line.
             h.displayAdapter = L"NVIDIA GeForce RTX 3060";
             h.keyboardType = 4;
             h.systemIni.erase(L"boot.description/keyboard.typ");
         },
         {{6, L"ビデオドライバ　：Super VGA 800x600"}, {12, L"キーボード　　　：101/102 キーボード"}}},
        {"neither System.ini nor the system has an answer", [](TestHost& h) { h.systemIni.clear(); },
         {{6, L"ビデオドライバ　：unknown"},
          {9, L"マ　ウ　ス　　　：unknown"},
          {10, L"ネットワーク　　：unknown"},
          {11, L"言　語　　　　　：unknown"},
          {12, L"キーボード　　　：unknown"}}},
        {"no mouse, whatever the system counts",
         [](TestHost& h) {
             h.systemIni.clear();
             // Three buttons are reported although no mouse is present; the missing mouse decides
             // the line.
             h.mousePresent = false;
             h.mouseButtons = 3;
         },
         {{9, L"マ　ウ　ス無し"}}},
        {"Windows NT 4.0", [](TestHost& h) { h.version = {VER_PLATFORM_WIN32_NT, 4, 0, 32}; },
         {{0, L"   Windows NT  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ"}}},
        {"minor version 10", [](TestHost& h) { h.version = {VER_PLATFORM_WIN32_NT, 4, 10, 32}; },
         {{0, L"   Windows NT  ﾊﾞｰｼﾞｮﾝ 4.10  32ﾋﾞｯﾄ"}}},
    };
    // The window is built, loaded and refreshed directly, without a modal loop, since only the
    // captions matter here.
    for (const Case& c : cases) {
        TestHost h;  // a fresh machine for each case
        // Takes over the fixture's driver lines before the case edits its own copy; edits made to
        // h do not reach the next case.
        h.systemIni = host.systemIni;
        c.set(h);
        TovuriS t(nullptr);
        ASSERT_TRUE(t.Load());
        t.Refresh();
        for (const auto& [i, text] : c.lines) EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", i).caption(), text) << c.name << ": line " << i;
        // The screen's size is held in twips, so it is divided back into pixels: 15360 / 15 would
        // be shown as 1024.
        const long w = static_cast<long>(ui::ScreenWidth()) / ui::TwipsPerPixel();
        const long hgt = static_cast<long>(ui::ScreenHeight()) / ui::TwipsPerPixel();
        EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 7).caption(),
                  std::wstring(kSystemIfoPrefix[7]) + std::to_wstring(w) + L"x" + std::to_wstring(hgt))
            << c.name;
        t.Unload();
    }
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN) * ui::TwipsPerPixel() / ui::TwipsPerPixel(),
              static_cast<long>(ui::ScreenWidth()) / ui::TwipsPerPixel());
}

// The real side of the seam: the figures agree with what the machine says elsewhere.
TEST_F(SystemInfo, TheRealSystemsFiguresAreShown) {
    // Passing null takes the fixed report away, so the window asks the real system. The cast picks
    // the overload, since Install also takes other interfaces.
    host::Install(static_cast<host::SystemReport*>(nullptr));
    TovuriS t(nullptr);
    ASSERT_TRUE(t.Load());
    t.Refresh();
    const std::wstring os = t.Get<ui::Label>(L"SystemIfo", 0).caption();
    // rfind with position 0 can only match at the start, so this is a test for a prefix; the
    // version number that follows is left open.
    EXPECT_EQ(os.rfind(L"   Windows NT  ﾊﾞｰｼﾞｮﾝ ", 0), 0u) << WideToUtf8(os);
    // The ending is 8 characters long: two spaces, two digits and four half-width kana, where the
    // voicing mark counts as a character of its own.
    EXPECT_EQ(os.substr(os.size() - 8), L"  64ﾋﾞｯﾄ") << "a 64-bit program runs on a 64-bit system";
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 7).caption(), std::wstring(kSystemIfoPrefix[7]) + std::to_wstring(GetSystemMetrics(SM_CXSCREEN)) +
                                            L"x" + std::to_wstring(GetSystemMetrics(SM_CYSCREEN)));
    const ui::WindowDC dc(t.hwnd());
    // The expected count goes through the same ColourCount, so this checks which device figures
    // are fed in and not the arithmetic.
    const int colours = ColourCount(GetDeviceCaps(dc.get(), PLANES), GetDeviceCaps(dc.get(), BITSPIXEL));
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 8).caption(), std::wstring(kSystemIfoPrefix[8]) + std::to_wstring(colours) + L"色");
    // No System.ini of today names the drivers: the lines say what the system answers now.
    auto ini = [](const wchar_t* key) { return host::systemReport().SystemIniEntry(L"boot.description", key); };
    std::wstring adapter;
    DISPLAY_DEVICEW dd{};
    // EnumDisplayDevicesW needs the structure's size filled in beforehand. The loop ends at the
    // primary adapter or when the list runs out, in which case adapter stays empty.
    dd.cb = sizeof dd;
    for (DWORD i = 0; adapter.empty() && EnumDisplayDevicesW(nullptr, i, &dd, 0); ++i)
        if (dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) adapter = dd.DeviceString;
    // DriverLine gets the System.ini entry first and the system's answer second, so the
    // expectation also holds on a machine whose System.ini does name a driver.
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 6).caption(), std::wstring(kSystemIfoPrefix[6]) + DriverLine(ini(L"display.drv"), adapter));
    const std::wstring keyboard = KeyboardText(GetKeyboardType(0), GetKeyboardType(1));
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 12).caption(), std::wstring(kSystemIfoPrefix[12]) + DriverLine(ini(L"keyboard.typ"), keyboard));
    // Without a mouse the line has another wording altogether, so it is compared only when there
    // is one.
    if (GetSystemMetrics(SM_MOUSEPRESENT)) {
        const std::wstring mouse =
            MouseText(GetSystemMetrics(SM_CMOUSEBUTTONS), GetSystemMetrics(SM_MOUSEWHEELPRESENT) != 0);
        EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 9).caption(), std::wstring(kSystemIfoPrefix[9]) + DriverLine(ini(L"mouse.drv"), mouse));
    }
    // The prefix is 9 characters long. The processor's name differs from machine to machine, so it
    // is only required that something follows.
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 1).caption().substr(0, 9), kSystemIfoPrefix[1]);
    EXPECT_GT(t.Get<ui::Label>(L"SystemIfo", 1).caption().size(), 9u);

    // Under Wine the machine's own count of memory is at hand: the total agrees to a page.
    FILE* f = _wfopen(L"Z:\\proc\\meminfo", L"r");
    if (!f) GTEST_SKIP() << "no /proc/meminfo: not under Wine";
    // Stays at -1 when no line matches, which the assertion after the loop catches.
    long long totalKb = -1;
    char line[256];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "MemTotal: %lld kB", &totalKb) == 1) break;
    std::fclose(f);
    ASSERT_GT(totalKb, 0);
    const std::wstring shown = t.Get<ui::Label>(L"SystemIfo", 2).caption();
    const std::wstring prefix = kSystemIfoPrefix[2];
    ASSERT_EQ(shown.substr(0, prefix.size()), prefix);
    ASSERT_EQ(shown.substr(shown.size() - 3), L" KB");
    // What stands between the prefix and the last three characters is the number: a caption of 17
    // characters with a prefix of 9 leaves 17 - 9 - 3 = 5 digits, such as 16384.
    const long long kb = std::stoll(shown.substr(prefix.size(), shown.size() - prefix.size() - 3));
    EXPECT_LE(kb, totalKb);
    EXPECT_GE(kb, totalKb - 8) << "counted in whole pages of 4 KB: at most two less";
    t.Unload();
}

// The first Refresh fills every line, so that after the failing one old text can be told from new.
TEST_F(SystemInfo, AFailingStepLeavesItsLinesAndTheRestRuns) {
    TovuriS t(nullptr);
    ASSERT_TRUE(t.Load());
    t.Refresh();
    host.versionKnown = false;
    host.memoryKnown = false;
    // The processor is changed together with the two failures. Its line lies between theirs, so a
    // new text there proves that the report did not stop at the version.
    host.processorType = 486;
    t.Refresh();
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 0).caption(), L"   Windows 95  ﾊﾞｰｼﾞｮﾝ 4.00  32ﾋﾞｯﾄ") << "kept from before";
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 2).caption(), L"全メモリ容量　　：16384 KB") << "kept from before";
    EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 1).caption(), L"ＣＰＵ　　　　　：486") << "the next step still ran";
    t.Unload();

    TovuriS fresh(nullptr);
    ASSERT_TRUE(fresh.Load());
    fresh.Refresh();
    EXPECT_EQ(fresh.Get<ui::Label>(L"SystemIfo", 0).caption(), L"");
    EXPECT_EQ(fresh.Get<ui::Label>(L"SystemIfo", 5).caption(), kSystemIfoPrefix[5]);
}

TEST_F(SystemInfo, HelpOpensAtThePageShown) {
    RunSystemInfo({
        [](TovuriS& t) { t.Get<ui::CommandButton>(L"TOVURIT_HELP").Click(); },
        [](TovuriS& t) {
            t.Get<ui::CommandButton>(L"FrameChaing").Click();
            t.Get<ui::CommandButton>(L"TOVURIT_HELP").Click();
            t.Get<ui::CommandButton>(L"FrameChaing").Click();
            t.Get<ui::CommandButton>(L"TOVURIT_HELP").Click();
            t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
        },
    });
    // Three calls are expected over the two steps: one in the first, and two in the second, after
    // each press of the page switch.
    ASSERT_EQ(host.helps.size(), 3u);
    // The system page opens help at 20000 and the disk page at 29000. The third entry shows that
    // the context follows the page back again.
    const int contexts[] = {20000, 29000, 20000};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(host.helps[i].context, contexts[i]) << i;
        EXPECT_EQ(host.helps[i].file, L"C:\\app\\TOVURI95.HLP");
    }
}

// Watches the disks while the survey runs: what the window shows meanwhile.
struct WatchedDisks : host::Disks {
    // Both questions are passed on to this host, so the watcher changes no answer.
    TestHost& inner;
    // Gets one entry for each question about free space while the window is open. switchEnabled
    // grows in step with it, so the same index in both belongs to the same drive.
    std::vector<std::wstring> captions;
    std::vector<bool> switchEnabled;
    explicit WatchedDisks(TestHost& h) : inner(h) {}
    bool DiskFreeBytes(const std::wstring& root, std::uint64_t& freeBytes) override {
        // The look at the window comes before the answer, in the middle of the survey. Questions
        // asked while no such window is open are answered but not recorded.
        if (TovuriS* t = SystemInfoForm()) {
            captions.push_back(t->Caption());
            switchEnabled.push_back(IsWindowEnabled(t->Get<ui::CommandButton>(L"FrameChaing").hwnd()) != FALSE);
        }
        return inner.DiskFreeBytes(root, freeBytes);
    }
    UINT DriveType(const std::wstring& root) override { return inner.DriveType(root); }
};

TEST_F(SystemInfo, TheDiskPageSurveysEveryDriveAndAnimatesTheWarnings) {
    WatchedDisks watched(host);
    // From here the disks are asked through the watcher. The fixture's host must be installed
    // again before this function returns, because watched is a local object and the pointer would
    // outlive it.
    host::Install(&watched);
    const Script run = RunSystemInfo({
        [&](TovuriS& t) {
            // The survey runs within the click, so its records and the finished text can be
            // checked on the next lines.
            t.Get<ui::CommandButton>(L"FrameChaing").Click();
            EXPECT_FALSE(t.systemPageShown());
            EXPECT_TRUE(t.Get<ui::Frame>(L"FrameDiskFree").visible());
            EXPECT_FALSE(t.Get<ui::Frame>(L"FrameOPSys").visible());
            // The controls of the hidden page must be hidden too, not just the frame around them.
            EXPECT_FALSE(t.Get<ui::Label>(L"SystemIfo", 3).visible());
            EXPECT_TRUE(IsWindowVisible(t.DriveInfoDrive.hwnd()));
            EXPECT_EQ(t.Get<ui::CommandButton>(L"FrameChaing").caption(), L"&<<");
            EXPECT_EQ(t.Caption(), L"システム情報");
            EXPECT_TRUE(IsWindowEnabled(t.Get<ui::CommandButton>(L"FrameChaing").hwnd()));
            EXPECT_EQ(t.tmrSysInfo.interval(), 500u);

            // The list comes from the system and may hold more than the two drives set up here, so
            // the counts below are compared with its length and not with a fixed number.
            const int drives = t.DriveInfoDrive.listCount();
            ASSERT_GE(drives, 2);
            ASSERT_EQ(watched.captions.size(), static_cast<std::size_t>(drives)) << "each drive once";
            for (std::size_t i = 0; i < watched.captions.size(); ++i) {
                EXPECT_EQ(watched.captions[i], L"全ディスクドライブ調査中！ しばらくお待ち下さい(^^)");
                EXPECT_FALSE(watched.switchEnabled[i]);
            }
            const std::wstring& s = t.Get<ui::Label>(L"DriveInfoLabel").caption();
            // Each drive adds one line that ends in a carriage return, with no line feed, so
            // counting the returns counts the drives.
            EXPECT_EQ(std::count(s.begin(), s.end(), L'\r'), drives);
            EXPECT_EQ(s.find(L'\n'), std::wstring::npos);
            EXPECT_EQ(s.rfind(L"C: Hard Disk     :    123,456,789ﾊﾞｲﾄ\r", 0), 0u) << "c: first";
            // The return in front shows that z: begins a line of its own. It has no figure for
            // free space in the host, which is shown as a missing medium.
            EXPECT_NE(s.find(L"\rZ: CD-ROM        :           媒体無し\r"), std::wstring::npos);

            // The warning pictures flip between the two frames of their pairs.
            EXPECT_EQ(t.Get<ui::Image>(L"ImagePatrolCar", 0).picture(), ImageStore[14]);
            // The two pictures start on opposite frames of their pairs, 14 of 14/15 and 17 of
            // 16/17. One tick gives 15 and 16, the next brings back 14 and 17.
            EXPECT_EQ(t.Get<ui::Image>(L"ImagePatrolCar", 1).picture(), ImageStore[17]);
            t.tmrSysInfo.Fire();
            EXPECT_EQ(t.Get<ui::Image>(L"ImagePatrolCar", 0).picture(), ImageStore[15]);
            EXPECT_EQ(t.Get<ui::Image>(L"ImagePatrolCar", 1).picture(), ImageStore[16]);
            const std::wstring before = t.Get<ui::Label>(L"SystemIfo", 1).caption();
            t.tmrSysInfo.Fire();
            EXPECT_EQ(t.Get<ui::Image>(L"ImagePatrolCar", 0).picture(), ImageStore[14]);
            EXPECT_EQ(t.Get<ui::Image>(L"ImagePatrolCar", 1).picture(), ImageStore[17]);
            EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 1).caption(), before) << "no report on this page";
            SaveShot(t, "disk");

            // Emptied so that any entry found after switching back would mean another survey.
            watched.captions.clear();
            t.Get<ui::CommandButton>(L"FrameChaing").Click();
            EXPECT_TRUE(t.systemPageShown());
            EXPECT_FALSE(t.Get<ui::Frame>(L"FrameDiskFree").visible());
            EXPECT_FALSE(t.Get<ui::Label>(L"DriveInfoLabel").visible());
            EXPECT_EQ(t.Get<ui::CommandButton>(L"FrameChaing").caption(), L"&>>");
            EXPECT_EQ(t.tmrSysInfo.interval(), 1000u);
            EXPECT_TRUE(watched.captions.empty()) << "no survey on the way back";
            // Back on the system page the same timer fills the report again instead of flipping
            // pictures.
            t.tmrSysInfo.Fire();
            EXPECT_EQ(t.Get<ui::Label>(L"SystemIfo", 1).caption(), L"ＣＰＵ　　　　　：Pentium");
            t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
        },
    });
    // Puts the fixture's host back in place of the local watcher; the cast picks the overload for
    // disks.
    host::Install(static_cast<host::Disks*>(&host));
    EXPECT_EQ(run.ran, 1);
    EXPECT_FALSE(run.gaveUp);
}

TEST_F(SystemInfo, OnlyAHardDiskCanBeWatched) {
    RunSystemInfo({[&](TovuriS& t) {
        EXPECT_EQ(t.DriveInfoDrive.drive(), L'c') << "the watched drive at load";
        EXPECT_TRUE(host.boxes.empty());
        // z: is set up as a CD drive, so picking it must be refused with one box and leave the
        // watched drive alone.
        const int z = IndexOfDrive(t.DriveInfoDrive, L'z');
        ASSERT_GE(z, 0);
        Choose(t.DriveInfoDrive, z);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, L"ハードディスク以外指定出来ません。");
        EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(InfoFreeDisk, L"c:\\");
        EXPECT_EQ(t.DriveInfoDrive.drive(), L'c') << "the list jumps back";
        EXPECT_EQ(t.DriveInfoDrive.listIndex(), IndexOfDrive(t.DriveInfoDrive, L'c'));

        // The same drive now counts as a hard disk. The number of boxes staying at 1 shows that
        // this pick was accepted without a message.
        host.driveTypes[L"z:\\"] = DRIVE_FIXED;
        Choose(t.DriveInfoDrive, z);
        EXPECT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(InfoFreeDisk, L"z:\\");
        t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
    }});
    // InfoFreeDisk is written at the moment of the pick and lies outside the window, so closing
    // does not undo it.
    EXPECT_EQ(InfoFreeDisk, L"z:\\") << "kept after the window closed";
}

// A drive letter standing for a directory that is not there: a drive that cannot be read,
// as an empty floppy or CD drive is.
class UnreadableDrive {
public:
    // Looks for a free letter from q to y. In the mask of drives bit 0 is a:, so q: is bit 16.
    // When all of them are taken, letter stays 0, nothing is defined and ready() gives false.
    UnreadableDrive() {
        for (wchar_t l = L'q'; l <= L'y' && !letter; ++l)
            if (!(GetLogicalDrives() & (1u << (l - L'a')))) letter = l;
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // The letter is pointed at a directory under the temporary path that is not created here;
        // GetTempPathW ends its answer with a backslash, so the name can follow directly.
        if (letter) defined_ = DefineDosDeviceW(0, device().c_str(), (std::wstring(temp) + L"kesomaru_gone").c_str());
    }
    ~UnreadableDrive() {
        // The definition would outlast the process, so it is removed, but only when this object
        // made it.
        if (defined_) DefineDosDeviceW(DDD_REMOVE_DEFINITION, device().c_str(), nullptr);
    }
    // DefineDosDeviceW wants the name without a backslash, while the host's table of drive types
    // is keyed by the root with one, which root() gives.
    std::wstring device() const { return std::wstring(1, letter) + L":"; }
    std::wstring root() const { return device() + L"\\"; }
    bool ready() const { return defined_; }
    wchar_t letter = 0;

private:
    bool defined_ = false;
};

// Picking a drive that cannot be read answers at once: not a hard disk, or for a hard disk
// the system's reason; the list and the watched drive stay as they were.
TEST_F(SystemInfo, ADriveThatCannotBeReadSaysSo) {
    // Lives until the test returns, so the letter stays defined for as long as the window is open.
    UnreadableDrive drive;
    ASSERT_TRUE(drive.ready());
    const Script run = RunSystemInfo({[&](TovuriS& t) {
        // Has the list read again, so that the new letter can be found in it.
        t.DriveInfoDrive.Refresh();
        const int index = IndexOfDrive(t.DriveInfoDrive, drive.letter);
        ASSERT_GE(index, 0) << "the drive is listed";
        struct Case {
            UINT type;
            bool hardDiskMessage;
        };
        // One drive goes through three types. After each refusal the list must be back on c:, so
        // the next pick is again a change away from the watched drive.
        for (const Case& c : {Case{DRIVE_CDROM, true}, Case{DRIVE_REMOVABLE, true}, Case{DRIVE_FIXED, false}}) {
            SCOPED_TRACE(c.type);
            host.boxes.clear();
            host.driveTypes[drive.root()] = c.type;
            Choose(t.DriveInfoDrive, index);
            ASSERT_EQ(host.boxes.size(), 1u);
            if (c.hardDiskMessage) {
                EXPECT_EQ(host.boxes[0].text, L"ハードディスク以外指定出来ません。");
            } else {
                // The reason is the system's own text and depends on its language, so it is only
                // checked to be there and to differ from the other message.
                EXPECT_NE(host.boxes[0].text, L"ハードディスク以外指定出来ません。");
                EXPECT_FALSE(host.boxes[0].text.empty()) << "the system's reason";
            }
            EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
            EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_EQ(InfoFreeDisk, L"c:\\");
            EXPECT_EQ(t.DriveInfoDrive.drive(), L'c');
            EXPECT_EQ(t.DriveInfoDrive.listIndex(), IndexOfDrive(t.DriveInfoDrive, L'c'));
        }
        t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
    }});
    EXPECT_EQ(run.ran, 1);
}

// Free space is asked with the system's critical-error boxes off, and the thread's own
// setting comes back afterwards.
TEST_F(SystemInfo, FreeSpaceIsAskedWithoutSystemBoxes) {
    const UINT before = GetThreadErrorMode();
    // If the flag were already set, the modes recorded later would prove nothing, so the test
    // stops here.
    ASSERT_FALSE(before & SEM_FAILCRITICALERRORS) << "the program's own setting is the system's";
    // Forgets the questions asked during SetUp; the count below then covers the watch and the
    // survey only.
    host.diskErrorModes.clear();
    InfoFreeSize = 10;
    LowSpaceCheck();
    const Script run = RunSystemInfo({[&](TovuriS& t) {
        t.Survey();
        t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
    }});
    EXPECT_EQ(run.ran, 1);
    // LowSpaceCheck asks for one drive and the survey for at least two, which makes three or more.
    ASSERT_GE(host.diskErrorModes.size(), 3u) << "the watch, and a survey of c: and z:";
    for (UINT mode : host.diskErrorModes) EXPECT_TRUE(mode & SEM_FAILCRITICALERRORS) << mode;
    EXPECT_EQ(GetThreadErrorMode(), before);
}

TEST_F(SystemInfo, TheThresholdBoxTakesNumbersFromZeroToAHundred) {
    RunSystemInfo({[&](TovuriS& t) {
        EXPECT_EQ(t.Get<ui::ComboBox>(L"ComboFreeSize").text(), L"30");
        const std::vector<std::wstring> list{L"0",  L"1",  L"5",  L"10", L"15", L"20", L"25", L"30",
                                             L"40", L"50", L"60", L"70", L"80", L"90", L"100"};
        std::vector<std::wstring> items;
        // The items are collected first and compared as one vector, so a wrong order or an extra
        // entry fails too.
        for (int i = 0; i < t.Get<ui::ComboBox>(L"ComboFreeSize").listCount(); ++i) items.push_back(t.Get<ui::ComboBox>(L"ComboFreeSize").itemText(i));
        EXPECT_EQ(items, list);
        struct Case {
            const wchar_t* typed;
            bool refused;
            const wchar_t* box;
            std::int16_t size;
        };
        // The order matters, as each case starts from the value the one before it left. Text that
        // is no number is refused and the last good value returns, so "abc" gives 30 at first but
        // 7 after 7 was typed. Numbers out of range are moved to the nearer end without a message:
        // 250 becomes 100 and -4 becomes 0.
        const Case cases[] = {
            {L"abc", true, L"30", 30}, {L"", true, L"30", 30},   {L"250", false, L"100", 100},
            {L"-4", false, L"0", 0},   {L"7", false, L"7", 7},   {L"abc", true, L"7", 7},
        };
        for (const Case& c : cases) {
            // Each case counts its own boxes.
            host.boxes.clear();
            TypeInto(t.Get<ui::ComboBox>(L"ComboFreeSize"), c.typed);
            if (c.refused) {
                ASSERT_EQ(host.boxes.size(), 1u) << WideToUtf8(c.typed);
                EXPECT_EQ(host.boxes[0].text, L"０～１００までの数字で入力してネ！");
                EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
                EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            } else {
                EXPECT_TRUE(host.boxes.empty()) << WideToUtf8(c.typed);
            }
            // Reads the text from the window itself, so a correction that never reached the screen
            // would be noticed.
            EXPECT_EQ(TextOf(t.Get<ui::ComboBox>(L"ComboFreeSize").hwnd()), c.box) << WideToUtf8(c.typed);
            EXPECT_EQ(InfoFreeSize, c.size) << WideToUtf8(c.typed);
        }
        // Index 9 counts from 0 in the list above and is 50.
        Choose(t.Get<ui::ComboBox>(L"ComboFreeSize"), 9);
        EXPECT_EQ(InfoFreeSize, 50) << "a pick from the list";
        t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
    }});
}

TEST_F(SystemInfo, TheMenuTheBalloonAndTheSpecialMoveOpenIt) {
    // The balloon's I key and special move 4 reach the same command as the menu entry.
    EXPECT_EQ(SpecialMoveCommand(L"4"), MenuCommand::MNU_SYSTEMInfo);
    int opened = 0;
    RunSystemInfo({[&](TovuriS& t) {
        ++opened;
        // Asked for again while it is up: the one window stays.
        RunMenuCommand(MenuCommand::MNU_SYSTEMInfo);
        // The second command runs from inside the first window's modal loop. It must return
        // without opening another window, so the form is still t and the step is counted once.
        EXPECT_EQ(SystemInfoForm(), &t);
        t.Get<ui::CommandButton>(L"TOVURIS_OK").Click();
    }});
    EXPECT_EQ(opened, 1);
}

}  // namespace
}  // namespace kesomaru
