// The preparation dialog, opened through the menu command and driven inside its own modal
// loop by a thread timer that runs one step per tick, as a person would act on it.
#include "app/commands.h"
#include "app/patrol_window.h"
#include "character/image_store.h"
#include "character/patrol_state.h"
#include "core/settings.h"
#include "desktop/exit_commands.h"
#include "desktop/picture_import.h"
#include "dialogs/splash_window.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "preparation/icon_picker.h"
#include "preparation/member_file.h"
#include "preparation/preparation_dialog.h"
#include "preparation/preparation_state.h"
#include "support/laid_out.h"
#include "support/modal_script.h"
#include "support/picture_files.h"
#include "support/reset_state.h"
#include "support/store_refuses.h"
#include "support/window_shot.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/picture_pixels.h"
#include "ui/screen.h"
#include "support/system_tools.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

using Step = std::function<void(Tovuri&)>;

using Script = ModalRun;

// Rewrites this thread's key-state table, which GetKeyState reads while a posted key is being
// handled, so a key someone is really holding down cannot turn a plain W into Ctrl+W. 0x80 is the
// "down" bit. Shift and Alt are released whatever the argument says.
void SetModifiers(bool ctrl) {
    BYTE ks[256] = {};
    // Starts from the thread's present table, so that keys not named below keep their state when
    // the whole array is written back.
    GetKeyboardState(ks);
    ks[VK_CONTROL] = ks[VK_LCONTROL] = ctrl ? 0x80 : 0;
    ks[VK_SHIFT] = ks[VK_LSHIFT] = ks[VK_MENU] = ks[VK_LMENU] = 0;
    SetKeyboardState(ks);
}

// Opens the dialog as the menu does and runs the steps; the last step must close it.
Script RunDialog(const std::vector<Step>& steps) {
    // The menu command opens the dialog modally and comes back after it has closed, so the steps
    // run from inside this call, and whatever a test checks after RunDialog is the state left
    // behind by the close. The steps must therefore capture nothing that dies before RunDialog
    // returns.
    return RunModalSteps<Tovuri>(&PreparationForm, steps, [] { RunMenuCommand(MenuCommand::MNU_JUNBI); },
                                 [](Tovuri& t) { t.Unload(); },
                                 {.giveUpMs = 15000, .onlyWhileVisible = true, .releaseModifiers = true,
                                  .oneStepAtATime = true});
}

// Posts the key instead of sending it, because Enter, Escape, the function keys and mnemonics are
// picked out by the message loop before a window procedure sees them. The effect comes after the
// current step has returned, so the next step has to check it. With no focus window the key goes
// to the active window.
void PostKey(int vk, bool ctrl = false) {
    SetModifiers(ctrl);
    const HWND to = GetFocus() ? GetFocus() : GetActiveWindow();
    PostMessageW(to, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    // The key-up carries a repeat count of 1, bit 30 (the key was down before) and bit 31 (it is
    // being released), as a real release does.
    PostMessageW(to, WM_KEYUP, static_cast<WPARAM>(vk), 1 | (1 << 30) | (1u << 31));
}

// Posts finished characters without key-downs, so Japanese text needs no input method. The target
// is whatever has the focus at the time of posting; a step must focus the field first and look at
// the result in a later step.
void Type(const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
}

// Posted, so the step returns before the button's handler runs. A handler that shows a box, hides
// the dialog or closes it would otherwise run in the middle of the step that clicked, while that
// step still uses its Tovuri reference.
void Click(HWND h) { PostMessageW(h, BM_CLICK, 0, 0); }

// A page chosen on the tab control as a click on its tab does.
void ChooseTab(ui::TabStrip& tabs, int index) {
    // TCM_SETCURSEL moves the selection without telling the parent, so the TCN_SELCHANGE notice a
    // real click causes is sent by hand below. Both are sent, not posted: the page has already
    // changed when this function returns, and a click posted after it acts on the new page.
    SendMessageW(tabs.hwnd(), TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR n{tabs.hwnd(), static_cast<UINT_PTR>(GetDlgCtrlID(tabs.hwnd())), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(GetParent(tabs.hwnd()), WM_NOTIFY, n.idFrom, reinterpret_cast<LPARAM>(&n));
}

// A slider moved to a value, as dragging its thumb reports it.
void Drag(ui::Slider& s, int value) {
    // TBM_SETPOS moves the thumb without a notice to the parent; the WM_HSCROLL that follows is
    // what makes the dialog take the value. The position travels in the high word of wParam, the
    // slider's window in lParam.
    SendMessageW(s.hwnd(), TBM_SETPOS, TRUE, value);
    SendMessageW(GetParent(s.hwnd()), WM_HSCROLL, MAKEWPARAM(TB_THUMBPOSITION, value), reinterpret_cast<LPARAM>(s.hwnd()));
}

// Reads the text from the window itself, so a test sees what the user would see and not a value
// held beside the control. Text beyond 511 characters is cut off.
std::wstring TextOf(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return buf;
}

// Asks the window for its extended style, so it tells the real state and not the TopWindowCheck
// setting.
bool Topmost(HWND h) { return (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Replaces an existing file of that name. A failed ASSERT here returns from this helper alone: the
// test is marked as failed but goes on without the file.
void WriteBytes(const std::wstring& path, const void* data, DWORD size) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ::WriteFile(h, data, size, &done, nullptr);
    CloseHandle(h);
}

// A 32 x 32 icon file of one colour, for the user-made member.
void WriteIconFile(const std::wstring& path, COLORREF color) {
    // The file is put together byte by byte: a 6-byte directory, one 16-byte entry, a 40-byte
    // bitmap header, the colour pixels and then the mask.
    std::vector<unsigned char> b;
    // Numbers in an icon file are little-endian, low byte first; u32 is two u16 calls, the low
    // half before the high half.
    auto u16 = [&](unsigned v) { b.push_back(v & 0xFF); b.push_back((v >> 8) & 0xFF); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    // The sizes in bytes: 32 * 32 * 4 = 4096 for the colours, 32 rows of 32 bits = 128 for the
    // mask, and 40 + 4096 + 128 = 4264 for the whole image. The entry below needs the last one,
    // and its offset of 6 + 16 = 22 is where the bitmap header starts.
    const unsigned xor_ = 32 * 32 * 4, and_ = 32 * 4, image = 40 + xor_ + and_;
    u16(0); u16(1); u16(1);                                     // icon directory, one image
    b.push_back(32); b.push_back(32); b.push_back(0); b.push_back(0);
    u16(1); u16(32); u32(image); u32(6 + 16);
    // The header gives a height of 64 for a 32-pixel icon, because an icon's bitmap counts the
    // colour rows and the mask rows together.
    u32(40); u32(32); u32(64); u16(1); u16(32); u32(0); u32(xor_ + and_); u32(0); u32(0); u32(0); u32(0);
    for (int i = 0; i < 32 * 32; ++i) {
        // Pixels are stored blue, green, red, alpha. Alpha 255 makes each one opaque.
        b.push_back(GetBValue(color)); b.push_back(GetGValue(color)); b.push_back(GetRValue(color)); b.push_back(255);
    }
    // A mask of zeros hides no pixel, so the whole square shows the colour.
    b.insert(b.end(), and_, 0);
    WriteBytes(path, b.data(), static_cast<DWORD>(b.size()));
}

// Gives a path that ends in a backslash, ready for a file name. The tests here share the folder,
// and a folder that already exists is fine, since the result of CreateDirectoryW is not looked at;
// each test deletes the files it made.
std::wstring TempDir() {
    wchar_t buf[MAX_PATH];
    GetTempPathW(MAX_PATH, buf);
    std::wstring d = std::wstring(buf) + L"kesomaru_prep\\";
    CreateDirectoryW(d.c_str(), nullptr);
    return d;
}

// The program started with the member on the screen, the balloon loaded, the store empty.
class Preparation : public ::testing::Test {
protected:
    // The order matters: the store and the globals are reset before the patrol window loads,
    // because loading works on them, and the recorder's lists are cleared last, so that the counts
    // in the tests start after start-up.
    void SetUp() override {
        ResetStore();
        ResetState();
        DropQuitMessages();
        host.SetNow(2026, 12, 16, 9, 59, 0);
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        // Both timers are stopped so that the character neither walks nor changes by itself while
        // a script runs in the modal loop. A test can still read the interval a stopped timer has
        // been given.
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        c_->Move(1500, 1500);
        CloseSplash();
        RandomMessage = kFalse;
        // The path PagesHelpAndEnabling expects to find in the recorded help request.
        HelpFilePath = L"C:\\app\\TOVURI95.HLP";
        host.helps.clear();
        host.boxes.clear();
        host.played.clear();
        host.beeps = 0;
    }
    void TearDown() override {
        // A test that stopped at a failed ASSERT may leave the dialog open. It is unloaded first,
        // then the balloon is closed, and the patrol window goes last; c_ must not be used after
        // that.
        if (Tovuri* t = PreparationForm()) t->Unload();
        CloseBalloonIfUp();
        c_->Unload();
        DestroyCharacterWindow();
        // A quit message left in this thread's queue would end the modal loop of the next test at
        // once.
        DropQuitMessages();
        // The enlisting tests leave "False" here, so the flag is put back for the next test.
        PickerCancelled = L"True";
    }

    // GoogleTest builds a new fixture object for each test, so each one has its own recorder and
    // sets c_ afresh in SetUp.
    TestHost host;
    TovuriC* c_ = nullptr;
};

// Opens nothing itself: everything checked here was left by the window load in SetUp.
TEST_F(Preparation, StartUpLeavesTheDialogClosedWithTheMembersSpeedSet) {
    // The load-and-unload at start-up ran the slider steps for the current member.
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_EQ(JunbiWindow, kFalse);
    EXPECT_EQ(PreparationForm(), nullptr);
    // The two slider scales in one place: a distance value counts 100 to the step and a speed
    // value counts 10 to the timer interval. A member with SpeedMove 4 and SpeedSecnd 37 walks 400
    // at a step and has an interval of 370.
    EXPECT_EQ(WalkStep, Members[CharaNo].SpeedMove * 100);
    EXPECT_EQ(c_->Timer1.interval(), static_cast<UINT>(Members[CharaNo].SpeedSecnd * 10));
}

// One script goes through all four pages. Each step checks the page that shows and picks the next
// one as its last act, so the next step finds that page already in place.
TEST_F(Preparation, OpensCentredOnTheControlPageAfterClosingTheBalloon) {
    ShowBalloon(L"やあ");
    ASSERT_TRUE(BalloonUp());
    // Set before the dialog opens, because the load picks the picture, greeting, pressed button
    // and profile tab by this number. Member 3 is then button 2 and tab 2, both counted from 0.
    CharaNo = 3;
    const Script run = RunDialog({
        [&](Tovuri& t) {
            EXPECT_FALSE(BalloonUp()) << "a balloon that was up closes first";
            EXPECT_TRUE(AnyDialogOpen());
            EXPECT_EQ(JunbiWindow, kTrue);
            EXPECT_TRUE(t.modal());
            EXPECT_EQ(t.Caption(), L"パトロール準備");
            RECT r;
            GetWindowRect(t.hwnd(), &r);
            EXPECT_GE(r.right - r.left, ui::ToPixels(6825));
            // The centre is compared in halves with a tolerance of one pixel, since a window with
            // an odd width cannot stand exactly in the middle of an even screen.
            EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
            EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
            const LONG_PTR style = GetWindowLongPtrW(t.hwnd(), GWL_STYLE);
            EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
            // The dialog must hand out the same icon handle as the patrol window, not just a
            // similar picture.
            EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(t.hwnd(), WM_GETICON, ICON_BIG, 0)),
                      reinterpret_cast<HICON>(SendMessageW(c_->hwnd(), WM_GETICON, ICON_BIG, 0)));

            // Every control the dialog built: pages inside the tab control (120, 120), a page's
            // controls inside their frame. The greeting stands where the load put it, and the
            // preview and the labels that size themselves are checked at their places only.
            const double f1x = 480, f1y = 840, f2x = 660, f2y = 1740;
            auto& greeting = t.Get<ui::Label>(L"TOVURI_MSGLbl");
            // The greeting stands by the middle of the preview, raised by a fifth of its own
            // height. The picture's height is in pixels and the label's in twips, hence the
            // conversion. At 15 twips to the pixel, a 60-pixel picture and a 300-twip label give
            // 840 + 520 + 450 - 60 = 1750.
            const double greetingTop = f1y + 520 + ui::ToTwips(t.Picture1.height()) / 2 - greeting.height() / 5;
            // Places are in twips from the dialog's corner, not from the parent frame, which is
            // why each row adds its frame's origin: SliderMove is expected at 480 + 1500 = 1980
            // across and 840 + 2280 = 3120 down. A control moved to another frame needs the origin
            // of that frame.
            const Placed placed[] = {
                {L"SSTab1", -1, 120, 120, 6615, 5415, nullptr, 9.75, 0},
                {L"TOVURI_P1_CharaSpeed", -1, f1x, f1y, 5955, 4335, L" パトロール隊員 スピードコントロール ", 11.25, 1},
                {L"ToolbarCntrol", -1, f1x + 1320, f1y + 1380, 3855, 630, nullptr, 0, 2},
                {L"SliderMove", -1, f1x + 1500, f1y + 2280, 3705, 495, nullptr, 0, 3},
                {L"SliderSpeed", -1, f1x + 1500, f1y + 3240, 3705, 510, nullptr, 0, 4},
                {L"NOW_CR", -1, f1x + 1320, f1y + 600, 480, 480, nullptr, 0, -1},
                {L"Picture1Image", -1, f1x + 1920, f1y + 520, -1, -1, nullptr, 0, -1},
                {L"TOVURI_MSGLbl", -1, f1x + 1920 + 300, greetingTop, -1, -1, nullptr, 11.25, -1},
                {L"Label5", -1, f1x + 360, f1y + 2400, -1, -1, L"移動距離", 11.25, -1},
                {L"Label1", -1, f1x + 1590, f1y + 2820, -1, -1, L"短い <-", 11.25, -1},
                {L"Label4", -1, f1x + 4320, f1y + 2820, -1, -1, L"-> 長い", 11.25, -1},
                {L"SliderMoveLbl", -1, f1x + 2595, f1y + 2820, 1305, 315, nullptr, 11.25, -1},
                {L"Label6", -1, f1x + 360, f1y + 3360, -1, -1, L"ｱﾆﾒ速度", 11.25, -1},
                {L"Label11", -1, f1x + 420, f1y + 3660, -1, -1, L"(ﾐﾘ秒)", 11.25, -1},
                {L"Label2", -1, f1x + 1590, f1y + 3780, -1, -1, L"早い <-", 11.25, -1},
                {L"Label3", -1, f1x + 4320, f1y + 3780, -1, -1, L"-> 遅い ", 11.25, -1},
                {L"SliderSpeedLbl", -1, f1x + 2595, f1y + 3780, 1305, 315, nullptr, 11.25, -1},
                {L"TabProfile", -1, 480, 840, 5895, 3975, nullptr, 9.75, 5},
                {L"TOVURI_P2_PNO", -1, f2x, f2y, 5535, 2835, L" 隊員№ 3 ", 11.25, 6},
                {L"TOVURI_PRF_TNAME", -1, f2x + 1400, f2y + 600, 1935, 330, nullptr, 11.25, 7},
                {L"TOVURI_P2_NYUTAI", -1, f2x + 3420, f2y + 600, 820, 355, L"入隊", 11.25, 8},
                {L"TOVURI_P2_HOKAN", -1, f2x + 4320, f2y + 600, 820, 355, L"保管", 11.25, 9},
                {L"TOVURI_PRF_TMSG", -1, f2x + 1400, f2y + 1080, 3735, 345, nullptr, 11.25, 10},
                // A drop-down list is as tall as its font makes it.
                {L"TOVURI_PRF_WAZA", -1, f2x + 1400, f2y + 1560, 3735, -1, nullptr, 11.25, 11},
                {L"TOVURI_PRF_TSUD", -1, f2x + 1400, f2y + 2040, 3735, 330, nullptr, 11.25, 12},
                {L"TOVURI_P2_SOUND", -1, 480, 4920, 2415, 375, L"サウンド参照(&W)", 11.25, 13},
                {L"TOVURI_P2_EFFECT", -1, 3840, 4920, 2535, 375, L"サウンドテスト(&T)", 11.25, 14},
                {L"Label17", -1, f2x + 240, f2y + 660, -1, -1, L"名　　前", 11.25, -1},
                {L"Label18", -1, f2x + 240, f2y + 1140, -1, -1, L"ふきだし", 11.25, -1},
                {L"Label14", -1, f2x + 240, f2y + 1620, -1, -1, L"得 意 技", 11.25, -1},
                {L"Label19", -1, f2x + 240, f2y + 2100, -1, -1, L"サウンド", 11.25, -1},
                {L"TOVURI_P3_LUNCHER", -1, 360, 600, 6255, 4815, L" ランチャー設定 ", 11.25, 15},
                {L"TOVURI_P4_Wall", -1, 240, 480, 6375, 4935, L"", 11.25, 16},
                {L"END_PATROL", -1, 120, 5640, 1935, 375, L"PATROL終了(&X)", 11.25, 17},
                {L"TOVURI_OK", -1, 2160, 5640, 1935, 375, L"準備完了(&C)", 11.25, 18},
                {L"TOVURI_KIROKU", -1, 4200, 5640, 1215, 375, L"記録(&S)", 11.25, 19},
                {L"TOVURI_HELP", -1, 5520, 5640, 1215, 375, L"ﾍﾙﾌﾟ(&H)", 11.25, 20},
            };
            ExpectLaidOut(t, placed);
            // One button is both the default and the cancel button, so Enter and Escape lead to
            // the same close. The last step of this script relies on it.
            EXPECT_TRUE(t.Get<ui::CommandButton>(L"TOVURI_OK").isDefault());
            EXPECT_TRUE(t.Get<ui::CommandButton>(L"TOVURI_OK").isCancel());

            // The four tabs, the control page shown and enabled, the other pages out of sight.
            ASSERT_EQ(t.Get<ui::TabStrip>(L"SSTab1").tabCount(), 4);
            EXPECT_EQ(t.Get<ui::TabStrip>(L"SSTab1").selected(), 0);
            EXPECT_TRUE(IsWindowVisible(t.Get<ui::Frame>(L"TOVURI_P1_CharaSpeed").hwnd()));
            EXPECT_TRUE(IsWindowVisible(t.Get<ui::Slider>(L"SliderMove").hwnd()));
            // TOVURI_PRF_TMSG is in the list as well as its frame, to show that hiding a page
            // takes the controls inside it out of sight too.
            for (HWND h : {t.Get<ui::TabStrip>(L"TabProfile").hwnd(), t.Get<ui::Frame>(L"TOVURI_P2_PNO").hwnd(), t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").hwnd(),
                           t.Get<ui::Frame>(L"TOVURI_P3_LUNCHER").hwnd(), t.Get<ui::Frame>(L"TOVURI_P4_Wall").hwnd()})
                EXPECT_FALSE(IsWindowVisible(h));

            // Load: special moves, the member's picture and greeting, buttons with tips.
            ASSERT_EQ(t.Get<ui::ComboBox>(L"TOVURI_PRF_WAZA").listCount(), 11);
            // The list follows CommandNames from 0 to 10. The index must match, because a member's
            // TokuiWaza holds this same number as text.
            for (int i = 0; i <= 10; ++i) EXPECT_EQ(t.Get<ui::ComboBox>(L"TOVURI_PRF_WAZA").itemText(i), CommandNames[i]);
            // Member m owns pictures 2m and 2m + 1 of the store, so member 3 shows number 6.
            // Member 6, whose icons can be replaced, has 12 and 13.
            EXPECT_EQ(t.Get<ui::Image>(L"NOW_CR").picture(), ImageStore[6]);
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURI_MSGLbl").caption(), Members[3].Message);
            EXPECT_EQ(t.ToolbarCntrol.checked(), 2);
            ASSERT_EQ(t.ToolbarCntrol.buttonCount(), 6);
            EXPECT_EQ(t.ToolbarCntrol.tip(0), L"ぼくが ニャモン だ にャン！");
            EXPECT_EQ(t.ToolbarCntrol.tip(5), L"新入隊員だよ！");
            EXPECT_EQ(t.Get<ui::TabStrip>(L"TabProfile").tip(2), L"オレが Ｋ・Ｚ だぜ！");
            EXPECT_EQ(t.ImageList1.count(), 6);
            // The image list counts from 0 as the tabs do: the sixth tab shows image 5, the first
            // frame of member 6.
            EXPECT_EQ(t.Get<ui::TabStrip>(L"TabProfile").tabImage(5), 5);
            EXPECT_EQ(t.Get<ui::Slider>(L"SliderMove").value(), Members[3].SpeedMove);
            EXPECT_EQ(t.Get<ui::Label>(L"SliderMoveLbl").caption(), std::to_wstring(Members[3].SpeedMove * 100));
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").hwnd()), Members[3].Message);

            // Pictures of the pages are saved when the variable is set and not empty. Its value is
            // the start of the file name, to which each page adds its own ending, so a normal run
            // writes none.
            if (const char* shot = std::getenv("KESOMARU_PREP_SHOT"); shot && *shot)
                SaveWindowShot(t.hwnd(), (std::string(shot) + "_control.bmp").c_str());
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1);
        },
        [&](Tovuri& t) {
            EXPECT_TRUE(IsWindowVisible(t.Get<ui::Frame>(L"TOVURI_P2_PNO").hwnd()));
            EXPECT_TRUE(IsWindowVisible(t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").hwnd()));
            EXPECT_FALSE(IsWindowVisible(t.Get<ui::Slider>(L"SliderMove").hwnd()));
            // Nobody has touched the member tabs yet. The selection comes from CharaNo at load:
            // member 3 is tab 2.
            EXPECT_EQ(t.Get<ui::TabStrip>(L"TabProfile").selected(), 2) << "the current member's tab";
            if (const char* shot = std::getenv("KESOMARU_PREP_SHOT"); shot && *shot)
                SaveWindowShot(t.hwnd(), (std::string(shot) + "_profile.bmp").c_str());
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 2);
        },
        [&](Tovuri& t) {
            EXPECT_TRUE(IsWindowVisible(t.Get<ui::Frame>(L"TOVURI_P3_LUNCHER").hwnd()));
            EXPECT_FALSE(IsWindowVisible(t.Get<ui::Frame>(L"TOVURI_P2_PNO").hwnd()));
            if (const char* shot = std::getenv("KESOMARU_PREP_SHOT"); shot && *shot)
                SaveWindowShot(t.hwnd(), (std::string(shot) + "_launcher.bmp").c_str());
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 3);
        },
        [&](Tovuri& t) {
            EXPECT_TRUE(IsWindowVisible(t.Get<ui::Frame>(L"TOVURI_P4_Wall").hwnd()));
            EXPECT_FALSE(IsWindowVisible(t.Get<ui::Frame>(L"TOVURI_P3_LUNCHER").hwnd()));
            if (const char* shot = std::getenv("KESOMARU_PREP_SHOT"); shot && *shot)
                SaveWindowShot(t.hwnd(), (std::string(shot) + "_wall.bmp").c_str());
            PostKey(VK_ESCAPE);
        },
    });
    // The count shows that the script went through to its end. A dialog that closed early would
    // leave later steps unrun, and their checks would be missed without a word.
    EXPECT_EQ(run.ran, 4);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(PreparationForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_EQ(JunbiWindow, kFalse);
}

// The help context follows the page; only the chosen page's containers respond; leaving
// the wallpaper page prepares it again under the hourglass, entering it does not.
TEST_F(Preparation, PagesHelpAndEnabling) {
    // Counted across the whole script by the hook set in the first step, and compared with the
    // running total each visit expects.
    int prepared = 0;
    bool hourglass = false;
    struct Visit {
        // One page choice and what must hold after it: the help context, which of the five
        // containers respond, and how often the wallpaper page has been prepared so far, counted
        // from the start and not per visit.
        int tab, help;
        bool p1, tabs, pno, launcher, wall;
        int preparedAfter;
    };
    // The order makes the count tell leaving from entering. Entering 3 first leaves it at 0, going
    // on to 1 makes it 1, page 2 and the return to 3 change nothing, and leaving for 0 makes it 2.
    const Visit visits[] = {
        {3, 9000, false, false, false, false, true, 0},
        {1, 7000, false, true, true, false, false, 1},
        {2, 8000, false, false, false, true, false, 1},
        {3, 9000, false, false, false, false, true, 1},
        {0, 6000, true, false, false, false, false, 2},
    };
    std::vector<Step> steps;
    steps.push_back([&](Tovuri& t) {
        // Set once the dialog is already open, so whatever the load did to the page is not
        // counted.
        t.prepareWallpaperPage = [&] {
            ++prepared;
            // The cursor is looked at during the preparation itself, because the hourglass may be
            // gone again by the time the next step runs.
            hourglass = GetCursor() == LoadCursorW(nullptr, IDC_WAIT);
        };
        Click(t.Get<ui::CommandButton>(L"TOVURI_HELP").hwnd());
    });
    steps.push_back([&](Tovuri& t) {
        ASSERT_EQ(host.helps.size(), 1u);
        EXPECT_EQ(host.helps.back().context, 5000) << "until a page is chosen";
        EXPECT_EQ(host.helps.back().file, L"C:\\app\\TOVURI95.HLP");
        EXPECT_TRUE(t.Get<ui::Frame>(L"TOVURI_P1_CharaSpeed").enabled());
        EXPECT_FALSE(t.Get<ui::TabStrip>(L"TabProfile").enabled());
        EXPECT_FALSE(t.Get<ui::Frame>(L"TOVURI_P2_PNO").enabled());
        EXPECT_FALSE(t.Get<ui::Frame>(L"TOVURI_P3_LUNCHER").enabled());
        EXPECT_FALSE(t.Get<ui::Frame>(L"TOVURI_P4_Wall").enabled());
    });
    for (const Visit& v : visits) {
        // v is captured by value, since the steps run later, in RunDialog, when this loop has
        // ended. Each visit takes two steps, because the click on the help button is posted and
        // its request is not recorded until the first step has returned.
        steps.push_back([&, v](Tovuri& t) {
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), v.tab);
            Click(t.Get<ui::CommandButton>(L"TOVURI_HELP").hwnd());
        });
        steps.push_back([&, v](Tovuri& t) {
            EXPECT_EQ(host.helps.back().context, v.help) << v.tab;
            EXPECT_EQ(t.Get<ui::Frame>(L"TOVURI_P1_CharaSpeed").enabled(), v.p1) << v.tab;
            EXPECT_EQ(t.Get<ui::TabStrip>(L"TabProfile").enabled(), v.tabs) << v.tab;
            EXPECT_EQ(t.Get<ui::Frame>(L"TOVURI_P2_PNO").enabled(), v.pno) << v.tab;
            EXPECT_EQ(t.Get<ui::Frame>(L"TOVURI_P3_LUNCHER").enabled(), v.launcher) << v.tab;
            EXPECT_EQ(t.Get<ui::Frame>(L"TOVURI_P4_Wall").enabled(), v.wall) << v.tab;
            EXPECT_EQ(prepared, v.preparedAfter) << v.tab;
            // The controls inside a disabled frame do not respond either.
            EXPECT_EQ(IsWindowEnabled(t.Get<ui::Slider>(L"SliderMove").hwnd()) != FALSE, v.p1) << v.tab;
            // The two sound buttons stand below the profile frame and the member tabs, inside
            // neither, so disabling those containers does not reach them.
            EXPECT_TRUE(IsWindowEnabled(t.Get<ui::CommandButton>(L"TOVURI_P2_SOUND").hwnd())) << "never disabled";
            EXPECT_TRUE(IsWindowEnabled(t.Get<ui::CommandButton>(L"TOVURI_P2_EFFECT").hwnd())) << "never disabled";
        });
    }
    steps.push_back([&](Tovuri& t) {
        EXPECT_TRUE(hourglass);
        Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
    });
    const Script run = RunDialog(steps);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, static_cast<int>(steps.size()));
}

// The wallpaper's picture is read by its plug-in only when the wallpaper page is shown:
// not by the load and unload at start-up, nor by an opening that never shows the page.
TEST_F(Preparation, ThePictureIsDecodedOnlyWhenTheWallpaperPageShows) {
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring testDir = exe;
    testDir.erase(testDir.find_last_of(L'\\') + 1);
    const std::wstring plugins = TempDir() + L"plugins\\";
    CreateDirectoryW(plugins.c_str(), nullptr);
    ASSERT_TRUE(CopyFileW((testDir + L"FAKE.SPI").c_str(), (plugins + L"IFJPEG.SPI").c_str(), FALSE));
    SetPluginDirectory(plugins);
    // The stand-in plug-in adds a line to the log at each call.
    const std::wstring log = TempDir() + L"decodes.log";
    const std::wstring picture = TempDir() + L"wallpaper.jpg";
    DeleteFileW(log.c_str());
    const std::string order = "4 3 96 96 1 " + std::string(log.begin(), log.end());
    WriteBytes(picture, order.data(), static_cast<DWORD>(order.size()));
    // The host answers for the desktop's settings here, so the user's real wallpaper is neither
    // read nor changed.
    host.desktop.values[L"Control Panel\\desktop\\Wallpaper"] = picture;
    // Reads the log anew at each call. With no log file the stream does not open and the list
    // comes back empty, which is how "nothing was decoded" looks.
    auto calls = [&] {
        std::ifstream in{std::filesystem::path(log)};
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    };
    // A single decode makes two calls to the plug-in, one for the size and one for the pixels, so
    // a second decode would show as four lines.
    const std::vector<std::string> once = {"info", "picture"};

    // SetUp ran the start-up load before the plug-in folder and the wallpaper were set, so it is
    // run again here, where a decode would leave a trace in the log.
    LoadAndUnloadPreparationDialog();
    EXPECT_TRUE(calls().empty()) << "start-up decodes nothing";
    const Script run = RunDialog({
        [&](Tovuri& t) {
            EXPECT_TRUE(calls().empty()) << "opening decodes nothing";
            // The launcher page comes first, to show that it takes the wallpaper page and not just
            // any page change to start the decode.
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 2);
        },
        [&](Tovuri& t) {
            EXPECT_TRUE(calls().empty());
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 3);
        },
        [&](Tovuri& t) {
            EXPECT_EQ(calls(), once) << "the page shows: one decode";
            EXPECT_EQ(t.Wallpaper.Get<ui::Label>(L"WallImgSize", 0).caption(), L"4");
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 0);
        },
        [&](Tovuri& t) {
            EXPECT_EQ(calls(), once) << "leaving prepares the page without decoding";
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 4);
    EXPECT_TRUE(host.boxes.empty());
    SetPluginDirectory(L"");
    DeleteFileW(log.c_str());
    DeleteFileW(picture.c_str());
    DeleteFileW((plugins + L"IFJPEG.SPI").c_str());
    // RemoveDirectoryW takes an empty folder only, so the plug-in's copy has to be deleted before
    // it.
    RemoveDirectoryW(plugins.c_str());
}

// Enter in a text field and Escape anywhere press "準備完了(&C)"; what was typed stays in
// the running program and reaches the store only through "記録(&S)".
TEST_F(Preparation, EnterOrEscapeClosesKeepingEditsUnsaved) {
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        CharaNo = 2;
        // Set again in each round, because the first round leaves its typed greeting in the member
        // and the second could not then show that its own typing arrived.
        Members[2].Message = L"こんにちは";
        const Script run = RunDialog({
            [](Tovuri& t) { ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1); },
            [](Tovuri& t) {
                t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").Focus();  // entering the field selects its text: typing replaces it
                Type(L"おはよう");
            },
            [key](Tovuri& t) {
                EXPECT_EQ(Members[2].Message, L"おはよう") << "written through at once";
                ASSERT_TRUE(t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").HasFocus());
                PostKey(key);
            },
        });
        EXPECT_FALSE(run.gaveUp) << key;
        EXPECT_EQ(PreparationForm(), nullptr) << key;
        EXPECT_EQ(Members[2].Message, L"おはよう") << key;
        // The store is asked directly. The member in memory has the new greeting already, so it
        // could not show whether the close had saved anything.
        EXPECT_NE(ReadSetting(L"Profile", L"Profile2Message"), L"おはよう") << "nothing saved at close";
    }
}

// Uses member 6 because no other member's name field can be edited.
TEST_F(Preparation, RecordSavesEverythingAndStaysOpen) {
    CharaNo = 6;
    const Script run = RunDialog({
        [](Tovuri& t) { ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1); },
        [](Tovuri& t) {
            // The text is put into the control directly; its change reaches Members[6] without
            // leaving the field, and the click that follows saves it.
            t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").SetText(L"ポチ");
            Click(t.Get<ui::CommandButton>(L"TOVURI_KIROKU").hwnd());
        },
        [](Tovuri& t) {
            EXPECT_TRUE(IsWindowVisible(t.hwnd())) << "the dialog stays open";
            EXPECT_EQ(ReadSetting(L"Profile", L"Profile6CharaName"), L"ポチ");
            // The saved text is the value of kTrue: the flag stands while the dialog is open, and
            // recording writes it like the other settings.
            EXPECT_EQ(ReadSetting(L"Control", L"JunbiWindow"), L"-1") << "saved from the open dialog";
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 3);
}

// The refusing object must stand outside the script, so that the store stays closed from the click
// until the box has been shown. SetUp has finished by then and is not touched by it.
TEST_F(Preparation, RecordSaysWhenTheStoreCannotBeWritten) {
    StoreRefuses refusing;
    const Script run = RunDialog({
        [](Tovuri& t) { Click(t.Get<ui::CommandButton>(L"TOVURI_KIROKU").hwnd()); },
        [&](Tovuri& t) {
            ASSERT_EQ(host.boxes.size(), 1u);
            // The box gives the program's sentence and, after a carriage return, the system's own
            // text for the error, so the expected text is built with SystemErrorText and holds in
            // any display language.
            EXPECT_EQ(host.boxes[0].text, L"設定を保存できませんでした。\r" + SystemErrorText(ERROR_ACCESS_DENIED));
            EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
            EXPECT_EQ(host.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            EXPECT_TRUE(IsWindowVisible(t.hwnd())) << "the dialog stays open";
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 2);
}

// Runs once with the setting on and once with it off: the dialog must restore topmost when it was
// wanted and must not hand it out when it was not.
TEST_F(Preparation, TopmostIsGivenUpWhileOpenAndBackAtClose) {
    for (std::int16_t check : {kTrue, kFalse}) {
        TopWindowCheck = check;
        TovuriF& f = BalloonWindow();
        ASSERT_TRUE(f.loaded());
        const HWND after = check ? HWND_TOPMOST : HWND_NOTOPMOST;
        // Both windows are brought to the state the setting asks for before the dialog opens.
        // Otherwise the round with kTrue could pass its check inside the dialog just because the
        // windows had not been topmost to begin with.
        SetWindowPos(c_->hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        SetWindowPos(f.hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        // Noted before the run, because putting the balloon back among the topmost windows must
        // not show it as a side effect.
        const bool balloonShown = IsWindowVisible(f.hwnd()) != FALSE;
        const Script run = RunDialog({[&](Tovuri& t) {
            EXPECT_FALSE(Topmost(c_->hwnd())) << check;
            EXPECT_FALSE(Topmost(f.hwnd())) << check;
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        }});
        EXPECT_FALSE(run.gaveUp);
        EXPECT_EQ(Topmost(c_->hwnd()), check != 0);
        EXPECT_EQ(Topmost(f.hwnd()), check != 0);
        EXPECT_EQ(IsWindowVisible(f.hwnd()) != FALSE, balloonShown) << "a closed balloon stays out of sight";
    }
}

// "PATROL終了(&X)" hides the dialog and runs the exit; a cancelled end brings the same
// dialog back where the user was, without loading it again.
TEST_F(Preparation, CancelledEndShowsTheDialogAgainAsItWas) {
    TopWindowCheck = kTrue;
    // One answer for each of the three exit questions the script brings up. Another endAgain step
    // needs another answer here.
    host.answers = {IDCANCEL, IDCANCEL, IDCANCEL};
    int shown = 0;
    // Where each showing runs on the stack: a cancelled end brings the dialog back in the
    // loop it ran in before, not in one more loop on top for every cancel.
    std::vector<const char*> depth;
    // Used for three steps in a row. The address of a local variable serves as a measure of stack
    // depth; it is kept as a number to compare and is not read through after the step ends. The
    // copies in the script share shown and depth, as these are captured by reference.
    const auto endAgain = [&](Tovuri& t) {
        ++shown;
        char here = 0;
        depth.push_back(&here);
        Click(t.Get<ui::CommandButton>(L"END_PATROL").hwnd());
    };
    const Script run = RunDialog({
        [](Tovuri& t) { ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 2); },
        endAgain,
        endAgain,
        endAgain,
        [&](Tovuri& t) {
            ++shown;
            ASSERT_EQ(host.boxes.size(), 3u);
            EXPECT_EQ(host.boxes.back().text, kEndPatrolText) << "the exit asked";
            EXPECT_EQ(t.currentTab(), 2) << "the page it was left on";
            // 8000 belongs to the launcher page. A dialog loaded anew would give 5000, the context
            // it has until a page is chosen.
            EXPECT_EQ(t.helpContext(), 8000) << "no load steps ran again";
            EXPECT_TRUE(AnyDialogOpen());
            EXPECT_EQ(JunbiWindow, kTrue);
            EXPECT_FALSE(BalloonWindow().visible()) << "the closed balloon stays out of sight";
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    // Three showings that asked for the end and one that closed with the OK button.
    EXPECT_EQ(shown, 4);
    ASSERT_EQ(depth.size(), 3u);  // the first showing and two after a cancel
    // Equal addresses mean that each showing ran at the same depth. One more nested loop for each
    // cancel would move the address further down the stack each time.
    for (std::size_t i = 1; i < depth.size(); ++i) EXPECT_EQ(depth[i], depth[0]) << "showing " << i + 1;
    EXPECT_EQ(PreparationForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_EQ(JunbiWindow, kFalse);
    EXPECT_TRUE(c_->loaded()) << "the patrol goes on";
}

// The function keys work in the dialog as everywhere; the tab control taking the focus
// presses the current member's button again.
TEST_F(Preparation, FunctionKeysAndTheTabControlsFocus) {
    CharaNo = 4;
    host.starts.clear();
    const Script run = RunDialog({
        [](Tovuri& t) {
            // The focus is parked on a button first, so that focusing the tab control later is a
            // real change of focus.
            t.Get<ui::CommandButton>(L"TOVURI_OK").Focus();
            // No button is left pressed, so the press that comes with the tab control's focus can
            // be told from the one the load made.
            t.ToolbarCntrol.SetChecked(-1);
            PostKey(VK_F4);
        },
        [&](Tovuri& t) {
            ASSERT_EQ(host.fileStarts.size(), 1u);
            EXPECT_EQ(host.fileStarts[0].file, ControlPanelFile());
            EXPECT_TRUE(IsWindowVisible(t.hwnd())) << "the dialog stays";
            EXPECT_EQ(t.ToolbarCntrol.checked(), -1);
            t.Get<ui::TabStrip>(L"SSTab1").Focus();
            // Member 4 is button 3. The check can stand in the same step because taking the focus
            // acts at once, with nothing posted.
            EXPECT_EQ(t.ToolbarCntrol.checked(), 3);
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 2);
}

// The sliders' ends: distance and walk step, animation speed and the walk timer.
TEST_F(Preparation, SlidersSetTheMembersSpeeds) {
    CharaNo = 4;
    struct Case {
        // move picks the slider: true for the walking distance, false for the animation speed.
        bool move;
        int value;
        const wchar_t* label;
    };
    // Both ends of both sliders, 1 to 10 and 1 to 100, and one value in between. For 37 the label
    // reads 370 and the walk timer's interval becomes 370, while the member keeps the bare 37.
    const Case cases[] = {{true, 10, L"1000"}, {true, 1, L"100"}, {false, 1, L"10"}, {false, 100, L"1000"},
                          {false, 37, L"370"}};
    std::vector<Step> steps;
    for (const Case& k : cases) {
        // k is copied into the steps because they run after this loop. The drag and its checks are
        // separate steps, so the checks also see anything that was still waiting in the message
        // queue.
        steps.push_back([k](Tovuri& t) { Drag(k.move ? t.Get<ui::Slider>(L"SliderMove") : t.Get<ui::Slider>(L"SliderSpeed"), k.value); });
        steps.push_back([&, k](Tovuri& t) {
            if (k.move) {
                EXPECT_EQ(t.Get<ui::Label>(L"SliderMoveLbl").caption(), k.label);
                EXPECT_EQ(WalkStep, k.value * 100);
                EXPECT_EQ(Members[4].SpeedMove, k.value);
            } else {
                EXPECT_EQ(t.Get<ui::Label>(L"SliderSpeedLbl").caption(), k.label);
                EXPECT_EQ(c_->Timer1.interval(), static_cast<UINT>(k.value * 10));
                EXPECT_EQ(Members[4].SpeedSecnd, k.value);
            }
        });
    }
    steps.push_back([](Tovuri& t) { Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd()); });
    const Script run = RunDialog(steps);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, static_cast<int>(steps.size()));
}

// A member button or a member tab makes the member current at once: the character takes
// its pair, the page its profile and speeds; only member 6 may be renamed, enlisted, stored.
TEST_F(Preparation, ChoosingAMemberByButtonOrTab) {
    // Values unlike the other test values, so that the slider and timer checks for member 5 show
    // that this member's own numbers were taken.
    Members[5].SpeedMove = 7;
    Members[5].SpeedSecnd = 42;
    Members[6].TokuiWaza = L"x";  // not a number: the list keeps its choice
    Members[2].TokuiWaza = L"4";
    std::vector<Step> steps;
    // Member 6 comes at both ends, so its name field and buttons are seen enabled, disabled for
    // the others and enabled again. No member follows itself, so each press is a real change.
    for (int m : {6, 1, 5, 2, 6}) {
        steps.push_back([m](Tovuri& t) { t.ToolbarCntrol.Press(m - 1); });
        steps.push_back([&, m](Tovuri& t) {
            EXPECT_EQ(CharaNo, m);
            EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[2 * m]) << m;
            EXPECT_EQ(t.Get<ui::Image>(L"NOW_CR").picture(), ImageStore[2 * m]) << m;
            EXPECT_EQ(t.Get<ui::TabStrip>(L"TabProfile").selected(), m - 1) << m;
            EXPECT_EQ(t.Get<ui::Slider>(L"SliderMove").value(), Members[m].SpeedMove) << m;
            EXPECT_EQ(c_->Timer1.interval(), static_cast<UINT>(Members[m].SpeedSecnd * 10)) << m;
            EXPECT_EQ(TextOf(t.Get<ui::Frame>(L"TOVURI_P2_PNO").hwnd()), L" 隊員№ " + std::to_wstring(m) + L" ");
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd()), Members[m].Name);
            // The three controls have different types, so they are gone through by their common
            // base.
            for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME"), &t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI"),
                                                                        &t.Get<ui::CommandButton>(L"TOVURI_P2_HOKAN")})
                EXPECT_EQ(w->enabled(), m == 6) << m;
            if (m == 2) {
                // The stored text "4" becomes list index 4.
                EXPECT_EQ(t.Get<ui::ComboBox>(L"TOVURI_PRF_WAZA").listIndex(), 4);
            }
            if (m == 6) {
                EXPECT_EQ(Members[6].TokuiWaza, L"x") << "a bad stored move is left alone";
            }
        });
    }
    // On the profile page, by its tabs.
    steps.push_back([](Tovuri& t) { ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1); });
    steps.push_back([](Tovuri& t) {
        EXPECT_TRUE(IsWindowEnabled(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd()));
        // Tab 2 counts from 0 and is member 3. Choosing it must do everything the toolbar button
        // does.
        ChooseTab(t.Get<ui::TabStrip>(L"TabProfile"), 2);
    });
    steps.push_back([&](Tovuri& t) {
        EXPECT_EQ(CharaNo, 3);
        EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[6]);
        EXPECT_FALSE(IsWindowEnabled(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd()));
        EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").hwnd()), Members[3].Message);
        // The choice goes into the member at once, as the index in text form, with no need to
        // leave the list or record.
        t.Get<ui::ComboBox>(L"TOVURI_PRF_WAZA").SetListIndex(9);
        EXPECT_EQ(Members[3].TokuiWaza, L"9");
        Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
    });
    const Script run = RunDialog(steps);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, static_cast<int>(steps.size()));
}

// The preview takes a new greeting when the member is chosen again, and its width follows
// the text (within bounds) or the fixed balloon width.
TEST_F(Preparation, GreetingPreview) {
    // Set before opening, so the load puts this greeting into the preview and the later edit has
    // an old caption to be compared with.
    CharaNo = 2;
    Members[2].Message = L"コケッコー";
    // Pixels added on the left for the balloon's tail, on top of the converted width of the text
    // and its margins.
    const int tail = 15;
    const Script run = RunDialog({
        [](Tovuri& t) { ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1); },
        [](Tovuri& t) {
            // The spaces on both sides are there for the next step, where the caption has to come
            // back without them.
            t.Get<ui::TextBox>(L"TOVURI_PRF_TMSG").SetText(L"  やあ  ");
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURI_MSGLbl").caption(), L"コケッコー") << "not refreshed by the edit";
            // Button 1 is member 2, who is already current; pressing it again is what refreshes
            // the preview.
            t.ToolbarCntrol.Press(1);
        },
        [&](Tovuri& t) {
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURI_MSGLbl").caption(), L"やあ") << "trimmed";
            // 1240 twips is the least width of the text and 200 its margins: 1440 twips are 96
            // pixels at 15 twips to the pixel, and 111 with the tail.
            EXPECT_EQ(t.Picture1.width(), ui::ToPixels(1240 + 200) + tail) << "a short text: the narrowest";
            // Laid out by a direct call, so widths can be tried without changing the member's
            // greeting.
            t.LayoutBalloonPreview(std::wstring(60, L'長'));
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURI_MSGLbl").width(), 3000);
            EXPECT_EQ(t.Picture1.width(), ui::ToPixels(3000 + 200) + tail) << "a long text: the widest";
            // A text of middling length must keep its measured width, strictly between the bounds
            // of 1240 and 3000.
            t.LayoutBalloonPreview(L"ﾃｽﾄ ﾃｷｽﾄ ﾃﾞｽ ﾖ ﾛｼｸ");
            EXPECT_GT(t.Get<ui::Label>(L"TOVURI_MSGLbl").width(), 1240);
            EXPECT_LT(t.Get<ui::Label>(L"TOVURI_MSGLbl").width(), 3000);
            // Type 1 takes the width from FukidashiWidht instead of measuring, so the picture is
            // 2000 + 200 twips wide plus the tail, whatever the text.
            FukidashiType = 1;
            FukidashiWidht = 2000;
            t.LayoutBalloonPreview(L"無視される");
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURI_MSGLbl").width(), 2000);
            EXPECT_EQ(t.Picture1.width(), ui::ToPixels(2200) + tail);
            EXPECT_NE(t.Get<ui::Label>(L"TOVURI_MSGLbl").caption(), L"無視される") << "a fixed width leaves the caption";
            // The outline: the tail's tip on the left, the body white inside.
            const HDC dc = t.Picture1.dc();
            const int h = t.Picture1.height();
            int tip = -1;
            // Goes down the second pixel column until the first black pixel. Just the tail reaches
            // that far left, so the row found is the height of its tip; tip stays -1 if nothing
            // was drawn there, and the check below then fails.
            for (int y = 0; y < h && tip < 0; ++y)
                if (GetPixel(dc, 1, y) == RGB(0, 0, 0)) tip = y;
            EXPECT_GT(tip, h / 3) << "the tail's tip on the left, low in the box";
            EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNFACE)) << "outside the outline";
            EXPECT_EQ(GetPixel(dc, t.Picture1.width() / 2, tip), RGB(255, 255, 255)) << "inside";
            // Put back before the close, because the setting is a global that other balloon code
            // reads.
            FukidashiType = 0;
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 3);
}

// Goes through both sound buttons: a file chosen, a browse cancelled, a wave that plays and one
// that does not.
TEST_F(Preparation, SoundBrowseAndTest) {
    CharaNo = 1;
    const std::wstring wave = L"C:\\W\\NYA.WAV";
    // The host takes this wave as playable. C:\NONE.WAV is not entered, which is what brings the
    // beep later on.
    host.playableWaves[wave] = true;
    int browsed = 0;
    const Script run = RunDialog({
        [&](Tovuri& t) {
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1);
            t.showFileDialog = [&](const FileRequest& request) -> ChosenFile {
                ++browsed;
                EXPECT_EQ(request.kind.title, L"サウンドファイルを開く(右ｸﾘｯｸでｴﾌｪｸﾄ)");
                EXPECT_EQ(request.kind.pattern, L"*.wav");
                // The first call chooses a file, later ones act as a cancelled dialog by returning
                // no value.
                if (browsed != 1) return std::nullopt;
                return L"c:\\w\\nya.wav";
            };
            PostKey('W', false);  // the mnemonic alone, outside a text field
        },
        [&](Tovuri& t) {
            EXPECT_EQ(browsed, 1);
            // The dialog gave c:\w\nya.wav; the field and the member both hold the path in
            // capitals.
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TSUD").hwnd()), wave) << "upper-cased";
            EXPECT_EQ(Members[1].Soundfile, wave);
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_SOUND").hwnd());
        },
        [&](Tovuri& t) {
            EXPECT_EQ(browsed, 2);
            EXPECT_EQ(Members[1].Soundfile, wave) << "a cancelled browse changes nothing";
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_EFFECT").hwnd());
        },
        [&](Tovuri& t) {
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0], wave);
            EXPECT_EQ(host.beeps, 0);
            t.Get<ui::TextBox>(L"TOVURI_PRF_TSUD").SetText(L"C:\\NONE.WAV");
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_EFFECT").hwnd());
        },
        [&](Tovuri& t) {
            EXPECT_EQ(host.beeps, 1) << "the beep when it cannot play";
            // The typed path stays in the member although it cannot be played: the test button
            // reports but does not take anything back.
            EXPECT_EQ(Members[1].Soundfile, L"C:\\NONE.WAV");
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 5);
}

// "保管": the icon check, the question with the name, the file beside the first icon,
// the report or the failure.
TEST_F(Preparation, StoringTheUserMadeMember) {
    struct Case {
        const char* what;
        std::wstring icon0, icon1, name;
        int answer;
        bool writeFails;
        std::vector<std::wstring> titles;  // the boxes shown, in order
    };
    const std::wstring notSet = L"アイコン未設定", ask = L"隊員情報の保管", done = L"保管した隊員情報";
    const Case cases[] = {
        {"network path", L"\\\\server\\i\\A1.ICO", L"C:\\I\\A2.ICO", L"タマ", IDYES, false, {notSet}},
        {"no drive", L"C:\\I\\A1.ICO", L"A2.ICO", L"タマ", IDYES, false, {notSet}},
        {"empty", L"", L"", L"タマ", IDYES, false, {notSet}},
        {"said no", L"C:\\I\\A1.ICO", L"C:\\I\\A2.ICO", L"タマ", IDNO, false, {ask}},
        {"write fails", L"C:\\I\\A1.ICO", L"C:\\I\\A2.ICO", L"タマ", IDYES, true, {ask, L"Kesomaru"}},
        {"stored", L"C:\\I\\ｱｲｺﾝ1.ICO  ", L"C:\\I\\A2.ICO", L"  タマ ", IDYES, false, {ask, done}},
        {"no name", L"C:\\I\\A1.ICO", L"C:\\I\\A2.ICO", L"", IDYES, false, {ask, done}},
    };
    // Each case sets the whole member again, since the program's state is carried over from the
    // case before.
    for (const Case& k : cases) {
        CharaNo = 6;
        ProfileNewIcons[0] = k.icon0;
        ProfileNewIcons[1] = k.icon1;
        Members[6].Name = k.name;
        // The spaces are there to show that the report trims the greeting.
        Members[6].Message = L" やあ ";
        Members[6].Soundfile = L"C:\\S.WAV";
        Members[6].TokuiWaza = L"2";
        Members[6].SpeedMove = 3;
        Members[6].SpeedSecnd = 25;
        host.boxes.clear();
        // The first answer goes to the question, the second to the report or failure box. A case
        // that stops at the icon check uses just one of them.
        host.answers = {k.answer, IDOK};
        std::vector<std::wstring> written;
        const Script run = RunDialog({
            [&](Tovuri& t) {
                // Takes the place of the real file code, so no file is made. It keeps the same
                // contract: mode 0 writes, and true means failure.
                t.memberFileIO = [&](int mode, const std::wstring& path) {
                    EXPECT_EQ(mode, 0);
                    written.push_back(path);
                    return k.writeFails;
                };
                ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1);
            },
            [](Tovuri& t) { Click(t.Get<ui::CommandButton>(L"TOVURI_P2_HOKAN").hwnd()); },
            [](Tovuri& t) { Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd()); },
        });
        EXPECT_FALSE(run.gaveUp) << k.what;
        std::vector<std::wstring> titles;
        for (const TestHost::Box& b : host.boxes) titles.push_back(b.title);
        EXPECT_EQ(titles, k.titles) << k.what;
        // The comparison above does not stop the test, so an unexpectedly empty list is left here
        // before front() is called on it.
        if (host.boxes.empty()) continue;
        const TestHost::Box& first = host.boxes.front();
        if (k.titles[0] == notSet) {
            EXPECT_EQ(first.text, L"隊員になるアイコンが指定されていません！\r\r入隊ボタンでアイコンを２つセットして下さい。");
            EXPECT_EQ(first.flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_TRUE(written.empty()) << k.what;
            continue;
        }
        // The question puts a stock name in place of an empty one, while the report's heading
        // below shows empty brackets. Both forms are part of what is checked.
        const std::wstring n = std::string(k.what) == "no name" ? L"新入隊員" : L"タマ";
        EXPECT_EQ(first.text, L"[" + n + L"] の情報を保管しますか？") << k.what;
        EXPECT_EQ(first.flags & (MB_ICONMASK | MB_TYPEMASK), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
        if (k.answer != IDYES) {
            EXPECT_TRUE(written.empty());
            continue;
        }
        ASSERT_EQ(written.size(), 1u) << k.what;
        // The member file takes the first icon's path with its ending changed to .ici:
        // "C:\I\A1.ICO" gives "C:\I\A1.ici". The second icon has no say in it.
        const std::wstring file = std::string(k.what) == "stored" ? L"C:\\I\\ｱｲｺﾝ1.ici" : L"C:\\I\\A1.ici";
        EXPECT_EQ(written[0], file) << "beside the first icon, its spaces gone";
        if (k.writeFails) {
            EXPECT_EQ(host.boxes[1].text, L"隊員情報が保存できません！");
            EXPECT_EQ(host.boxes[1].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            continue;
        }
        const std::wstring header = std::string(k.what) == "no name" ? L"[] の隊員情報" : L"[タマ] の隊員情報";
        // The report shows the scaled speeds and not the stored ones: 3 * 100 = 300 and 25 * 10 =
        // 250. The stored "2" appears as the name of that special move.
        EXPECT_EQ(host.boxes[1].text, header + L"\r\r移動距離 :300\rｱﾆﾒ速度  :250\rふきだし   :やあ\r得 意 技  :" +
                                          CommandNames[2] + L"\rサウンド   :C:\\S.WAV\r\rを " + file +
                                          L"\rに保存しました！")
            << k.what;
        EXPECT_EQ(host.boxes[1].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    }
}

// "入隊": a cancelled picker changes nothing; two icon files become member 6's pair at
// once; a missing icon gives the not-found box and the page is not rebuilt.
TEST_F(Preparation, EnlistingTheUserMadeMember) {
    const std::wstring dir = TempDir();
    const std::wstring red = dir + L"RED1.ICO", blue = dir + L"RED2.ICO";
    WriteIconFile(red, RGB(255, 0, 0));
    WriteIconFile(blue, RGB(0, 0, 255));
    const std::wstring broken = dir + L"BROKEN.ICO";
    WriteBytes(broken, "not an icon", 11);
    CharaNo = 6;
    // Holding the old pictures lets the later steps tell by comparison whether each of the two was
    // replaced.
    const ui::Picture before12 = ImageStore[12], before13 = ImageStore[13];
    struct Pick {
        bool cancel;
        std::wstring icon0, icon1;
    };
    Pick pick{};
    int picked = 0;
    // Stands in for the icon picker. It reports through the same globals: PickerCancelled as the
    // text "True" or "False", and the paths and name only when the choice was confirmed. pick is
    // read at the time of the call, so each step sets it just before its click.
    auto picker = [&] {
        ++picked;
        PickerCancelled = pick.cancel ? L"True" : L"False";
        if (!pick.cancel) {
            ProfileNewIcons[0] = pick.icon0;
            ProfileNewIcons[1] = pick.icon1;
            Members[6].Name = L"アカオ";
        }
    };
    ProfileNewIcons[0] = L"C:\\OLD1.ICO";
    ProfileNewIcons[1] = L"C:\\OLD2.ICO";
    std::wstring nameShown;
    const Script run = RunDialog({
        [&](Tovuri& t) {
            t.showIconPicker = picker;
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1);
            nameShown = TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd());
            // The paths are good ones on purpose: if the pictures change after this click, the
            // cancel was not respected.
            pick = {true, red, blue};
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            EXPECT_EQ(picked, 1);
            EXPECT_EQ(ImageStore[12], before12) << "cancelled: nothing changes";
            EXPECT_EQ(ProfileNewIcons[0], L"C:\\OLD1.ICO");
            EXPECT_TRUE(host.boxes.empty());
            pick = {false, dir + L"MISSING.ICO", blue};
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, L"Err:53\r\r" + dir +
                                              L"MISSING.ICO\r\rアイコンファイルが見つかりません。\r\r"
                                              L"ヘルプのオリジナルアイコンの登録方法を\r\r"
                                              L"参考にしてアイコンファイルを作成して下さい。");
            EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
            EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_EQ(ImageStore[12], before12);
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd()), nameShown) << "the page is not reloaded";
            // A good first icon with a bad second one, to show where a failure half-way leaves the
            // pair.
            pick = {false, red, broken};
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            ASSERT_EQ(host.boxes.size(), 2u);
            EXPECT_EQ(host.boxes[1].text, L"Err:481\r" + broken + L"\r") << "a file that is no icon";
            // The frames are loaded and stored one after the other, so number 12 is already red
            // when number 13 fails. There is no step back to the old pair.
            EXPECT_NE(ImageStore[12], before12) << "what loaded before the failure stays";
            EXPECT_EQ(ImageStore[13], before13);
            pick = {false, red, blue};
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            // Still the two boxes of the failed attempts: the good pair brings none.
            EXPECT_EQ(host.boxes.size(), 2u);
            ASSERT_NE(ImageStore[12], nullptr);
            EXPECT_EQ(c_->CRIMG(0).picture(), ImageStore[12]) << "the character takes the new pair";
            EXPECT_EQ(c_->CRIMG(1).picture(), ImageStore[13]);
            EXPECT_EQ(t.Get<ui::Image>(L"NOW_CR").picture(), ImageStore[12]);
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd()), L"アカオ") << "the page shows the member again";
            EXPECT_EQ(t.ToolbarCntrol.checked(), 5);
            EXPECT_EQ(t.ImageList1.count(), 6);
            // The tab's image is the new first frame: red where the icon is.
            HICON icon = ImageList_GetIcon(t.ImageList1.handle(), 5, ILD_NORMAL);
            // ImageList_GetIcon makes a new icon that belongs to the caller, and GetIconInfo makes
            // copies of both its bitmaps. That is why all three are destroyed below.
            ASSERT_NE(icon, nullptr);
            ICONINFO info{};
            GetIconInfo(icon, &info);
            BITMAP bm{};
            GetObjectW(info.hbmColor, sizeof bm, &bm);
            HDC dc = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(dc, info.hbmColor);
            EXPECT_EQ(GetPixel(dc, 16, 16), RGB(255, 0, 0));
            // The bitmap has to be out of the DC before it is deleted, so the old one is selected
            // back first.
            SelectObject(dc, old);
            DeleteDC(dc);
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            DestroyIcon(icon);
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 5);
    // Cancelled, missing, broken and good: one picker call for each click.
    EXPECT_EQ(picked, 4);
    DeleteFileW(red.c_str());
    DeleteFileW(blue.c_str());
    DeleteFileW(broken.c_str());
}

// "入隊" with PNG pictures: an image set's frames, mirrored, become member 6 at their own
// size; the member buttons and NOW_CR show them in their 32 pixels; a picture of a size no
// member may have gives its box and changes nothing.
TEST_F(Preparation, EnlistingAPictureMember) {
    const std::wstring dir = TempDir();
    const std::wstring first = dir + L"shime2.png", second = dir + L"shime3.png", huge = dir + L"HUGE.png";
    // Drawn in the left half, facing left.
    WriteFileBytes(first, PngBytes(128, 128, [](int x, int) { return x < 64 ? 0xFFFF0000u : 0u; }));
    // Narrower than the first frame, so that the pair has two sizes and the cell must be made for
    // the larger one. Half of 96 is 48, so this one too is drawn on the left alone.
    WriteFileBytes(second, PngBytes(96, 128, [](int x, int) { return x < 48 ? 0xFFFF0000u : 0u; }));
    // 200 pixels on a side is beyond the limit of 128 that the box names.
    WriteFileBytes(huge, PngBytes(200, 200, [](int, int) { return 0xFFFF0000u; }));
    CharaNo = 6;
    const ui::Picture before12 = ImageStore[12], before13 = ImageStore[13];
    // Captured by reference in the picker: the first click finds the oversized picture here and
    // the second, after the change in the next step, the good one.
    std::wstring icon1 = huge;
    auto picker = [&] {
        PickerCancelled = L"False";
        ProfileNewIcons[0] = first;
        ProfileNewIcons[1] = icon1;
        ProfileNewIconsMirror = kTrue;
    };
    // The drawn columns of row 16 of a 32-pixel image-list icon.
    auto drawnRow = [](HICON icon) {
        // Turns the middle row of the icon into text, '#' for a drawn column and '.' for a clear
        // one, so that a failed comparison shows the shape at a glance.
        const ui::Picture p = ui::PictureFromIcon(icon);
        const ui::Pixels px = ui::PixelsOf(p);
        std::string row;
        for (int x = 0; x < px.width; ++x) row += px.drawn(x, px.height / 2) ? '#' : '.';
        return row;
    };
    const Script run = RunDialog({
        [&](Tovuri& t) {
            t.showIconPicker = picker;
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1);
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, L"画像の大きさは 16～128 ドットにしてください。");
            EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
            EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_EQ(ImageStore[13], before13) << "refused";
            icon1 = second;
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            EXPECT_EQ(host.boxes.size(), 1u);
            ASSERT_NE(ImageStore[12], nullptr);
            EXPECT_EQ(ImageStore[12]->width(), 128);
            EXPECT_EQ(ImageStore[13]->width(), 96);
            // The larger side is 128 pixels; at 15 twips each that makes 1920, and the patrol
            // window's width below has the same number.
            EXPECT_EQ(IconSize, 128 * 15) << "the cell of the larger side";
            EXPECT_EQ(c_->Width(), 1920);
            // Mirrored: the right half drawn, in the cell and on the buttons alike.
            const ui::Pixels cell = ui::PixelsOf(c_->CRIMG(0).picture());
            ASSERT_EQ(cell.width, 128);
            // The file is drawn from column 0 to 63. After mirroring that part is 64 to 127, so
            // column 10 must be clear and column 100 drawn; without mirroring both checks would
            // fail.
            EXPECT_FALSE(cell.drawn(10, 64));
            EXPECT_TRUE(cell.drawn(100, 64));
            ASSERT_NE(t.Get<ui::Image>(L"NOW_CR").picture(), nullptr);
            EXPECT_EQ(t.Get<ui::Image>(L"NOW_CR").picture()->width(), 32);
            EXPECT_EQ(t.Get<ui::Image>(L"NOW_CR").picture()->height(), 32);
            HICON icon = ImageList_GetIcon(t.ImageList1.handle(), 5, ILD_NORMAL);
            ASSERT_NE(icon, nullptr);
            // 128 pixels shrunk to 32 is a quarter, so the 64 clear columns become 16 and the 64
            // drawn ones the other 16.
            EXPECT_EQ(drawnRow(icon), std::string(16, '.') + std::string(16, '#'));
            DestroyIcon(icon);
            icon = ImageList_GetIcon(t.ImageList1.handle(), 0, ILD_NORMAL);
            // Image 0 belongs to member 1, whose first frame is number 2 in the store. Putting in
            // member 6's picture must not touch the images of the others.
            EXPECT_EQ(drawnRow(icon), drawnRow(ImageStore[2]->icon())) << "the cat as it was";
            DestroyIcon(icon);
            if (const char* shot = std::getenv("KESOMARU_PICTURE_MEMBER_SHOT"); shot && *shot) {
                ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 0);
                // The page has just been switched inside this step, so it is painted at once; the
                // picture would otherwise be taken before the paint messages were handled.
                RedrawWindow(t.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                SaveWindowShot(t.hwnd(), shot);
            }
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 3);
    // The store is a global, so the pair member 6 had before the test is put back.
    ImageStore[12] = before12;
    ImageStore[13] = before13;
    for (const std::wstring& f : {first, second, huge}) DeleteFileW(f.c_str());
}

// A speed the slider cannot show leaves the slider where it stands, and the member takes
// that position; a member file's speeds out of range never reach the member, also when
// enlisting stops early.
TEST_F(Preparation, ASpeedOutsideTheSlidersRangeLeavesTheSliderWhereItIs) {
    const std::wstring dir = TempDir();
    const std::wstring red = dir + L"SPD1.ICO", blue = dir + L"SPD2.ICO", ici = dir + L"SPD1.ici";
    WriteIconFile(red, RGB(255, 0, 0));
    WriteIconFile(blue, RGB(0, 0, 255));
    // Writes a member file with speeds and a name but no [Files] section. The name shows later
    // that the file was really read although its speeds were refused.
    auto memberFile = [&](const char* move, const char* animate) {
        const std::string text = std::string("[Control]\r\nMove=") + move + "\r\nAnimate=" + animate +
                                 "\r\n[Profile]\r\nName=Speedy\r\n";
        WriteBytes(ici, text.data(), static_cast<DWORD>(text.size()));
    };
    CharaNo = 6;
    // Both are within the sliders' ranges, 1 to 10 and 1 to 100, and are the values each later
    // check must still find.
    Members[6].SpeedMove = 4;
    Members[6].SpeedSecnd = 37;
    std::wstring icon1;
    // The same state must hold at every stage: slider, member, walk step, timer and label all
    // agree on 4 and 37, that is 400 and 370.
    auto expectKept = [&](Tovuri& t, const char* what) {
        EXPECT_EQ(t.Get<ui::Slider>(L"SliderMove").value(), 4) << what;
        EXPECT_EQ(t.Get<ui::Slider>(L"SliderSpeed").value(), 37) << what;
        // Asks the control as well, since the value held by the wrapper could be right while the
        // thumb stands elsewhere.
        EXPECT_EQ(SendMessageW(t.Get<ui::Slider>(L"SliderSpeed").hwnd(), TBM_GETPOS, 0, 0), 37) << what << ": the control itself";
        EXPECT_EQ(Members[6].SpeedMove, 4) << what;
        EXPECT_EQ(Members[6].SpeedSecnd, 37) << what;
        EXPECT_EQ(WalkStep, 400) << what;
        EXPECT_EQ(c_->Timer1.interval(), 370u) << what;
        EXPECT_EQ(t.Get<ui::Label>(L"SliderSpeedLbl").caption(), L"370") << what;
    };
    const Script run = RunDialog({
        [&](Tovuri& t) {
            t.showIconPicker = [&] {
                MemberFileIO(1, ici);
                // The icons are set after the read. The file has no Icon1 or Icon2 entry, and such
                // entries read as empty texts, so a read that came second would wipe the paths.
                ProfileNewIcons[0] = red;
                ProfileNewIcons[1] = icon1;
                PickerCancelled = L"False";
            };
            expectKept(t, "opened");
            // Out of range in the member itself: the button shows it.
            Members[6].SpeedMove = 11;
            Members[6].SpeedSecnd = 0;
            // Pressing the button of the member already shown runs the display steps again. The
            // sliders refuse 11 and 0 and stay at 4 and 37, and the member is then given these
            // positions back.
            t.ToolbarCntrol.Press(5);
        },
        [&](Tovuri& t) {
            expectKept(t, "a bad speed shown");
            ChooseTab(t.Get<ui::TabStrip>(L"SSTab1"), 1);
            // Zero lies just below both ranges, so the read skips both speeds while it takes the
            // name.
            memberFile("0", "0");
            icon1 = blue;
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURI_PRF_TNAME").hwnd()), L"Speedy") << "enlisted";
            expectKept(t, "enlisted from a file with speeds 0");
            // Above both ranges this time, and together with a missing icon: enlisting stops
            // before the page is shown again, so the sliders cannot put the member right. The
            // values must have been refused by the read itself.
            memberFile("99", "500");
            icon1 = dir + L"MISSING2.ICO";
            Click(t.Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").hwnd());
        },
        [&](Tovuri& t) {
            ASSERT_EQ(host.boxes.size(), 1u) << "the icon is missing: enlisting stops";
            EXPECT_EQ(Members[6].SpeedMove, 4);
            EXPECT_EQ(Members[6].SpeedSecnd, 37);
            Click(t.Get<ui::CommandButton>(L"TOVURI_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 4);
    for (const std::wstring& f : {red, blue, ici}) DeleteFileW(f.c_str());
}

}  // namespace
}  // namespace kesomaru
