// The properties dialog, driven inside its own modal loop by a thread timer that runs
// one step per tick, as a person would act on it.
#include "character/character_window.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "host/test_desktop_settings.h"
#include "host/test_host.h"
#include "support/laid_out.h"
#include "support/modal_script.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/properties_dialog.h"
#include "talk/start_with_windows.h"
#include "talk/talk_state.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/screen.h"
#include "support/system_tools.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

using Step = std::function<void(TovuriP&)>;

using Script = ModalRun;

// Posted key messages do not change the thread's keyboard state, so code that asks whether Alt or
// Shift is down would see neither. This writes the state directly, where 0x80 means down, for both
// the general key code and the left-hand one. Ctrl is released each time.
void SetModifiers(bool alt, bool shift = false) {
    BYTE ks[256] = {};
    // Starts from the present table so that the keys not named here, and toggles such as Caps
    // Lock, stay as they are.
    GetKeyboardState(ks);
    ks[VK_MENU] = ks[VK_LMENU] = alt ? 0x80 : 0;
    ks[VK_SHIFT] = ks[VK_LSHIFT] = shift ? 0x80 : 0;
    ks[VK_CONTROL] = ks[VK_LCONTROL] = 0;
    SetKeyboardState(ks);
}

// A program installed where the path has spaces, as the Run key must keep whole.
const std::wstring kProgram = L"C:\\Program Files\\Kesomaru\\TOVURI95.EXE";
// The test registry keys its map by key path, backslash and value name, so this is the entry that
// desktop.Value(kRunKey, kRunValueName) reads.
const std::wstring kRunEntry = std::wstring(kRunKey) + L"\\" + kRunValueName;

// Opens the dialog through its command and runs the steps; the last step must close it.
// The program's own path unless another is given.
Script RunProperties(const std::vector<Step>& steps, const std::wstring* programPath = nullptr) {
    // Returns only when the modal loop has ended, so callers can check the globals straight
    // afterwards, and steps may capture the caller's locals by reference. The program path is held
    // as a pointer and must outlive the call, as kProgram does.
    return RunModalSteps<TovuriP>(
        &PropertiesForm, steps,
        [programPath] {
            if (programPath) PropertiesCommand(*programPath);
            else PropertiesCommand();
        },
        [](TovuriP& p) { p.Unload(); }, {.releaseModifiers = true});
}

// A key press to the window with the focus, as the keyboard delivers it.
void PostKey(int vk, bool alt = false, bool shift = false) {
    // The modifiers stay set on return, because the messages are handled only after the step has
    // ended. The next PostKey writes them afresh.
    SetModifiers(alt, shift);
    // GetFocus gives null when no window of this thread has the focus; the key then goes to the
    // active window, so that it still passes through the dialog's message loop.
    const HWND to = GetFocus() ? GetFocus() : GetActiveWindow();
    // The low bits are the repeat count of 1, and bit 29 tells that Alt was held. Together with
    // WM_SYSKEYDOWN this is what a real Alt key press carries, and what mnemonics such as Alt+N
    // answer to.
    const LPARAM lp = 1 | (alt ? (1 << 29) : 0);
    PostMessageW(to, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), lp);
    // Bits 30 and 31 mark a key that was down and is now being released.
    PostMessageW(to, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), lp | (1 << 30) | (1u << 31));
}

// Characters typed into the field with the focus.
void Type(const std::wstring& text) {
    // The window is looked up while posting, not when the characters arrive, so the field must
    // have the focus already. The text takes effect after the current step, and the next step is
    // the first that can check it.
    for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
}

// Posted and not sent, so the step finishes before the button acts; a click on OK or Cancel would
// otherwise close the form while the step was still using it. Several clicks in one step are
// handled in the order posted.
void Click(HWND h) { PostMessageW(h, BM_CLICK, 0, 0); }

// Reads the text from the window itself and not from the control object, so it shows what a person
// would see. Text beyond 127 characters is cut.
std::wstring TextOf(HWND h) {
    wchar_t buf[128] = {};
    GetWindowTextW(h, buf, 128);
    return buf;
}

// Asks the window for its real state; TopWindowCheck only holds the wish until SetTopmost applies
// it.
bool Topmost(HWND h) { return (GetWindowLongPtrW(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

// Runs the dialog against loaded character and balloon windows, because OK can change their
// topmost state and opening closes a balloon that is up. The host records message boxes, help
// calls and file starts instead of letting them reach the desktop.
class Properties : public ::testing::Test {
protected:
    void SetUp() override {
        // A character window unloaded by an earlier test leaves a quit behind.
        DropQuitMessages();
        ResetState();
        HelpFilePath = L"C:\\app\\TOVURI95.HLP";
        TovuriC& c = CharacterWindow();
        c.Move(1500, 1500, 480, 480);  // clear of the dialog in the middle
        c.Load();
        LoadBalloon();
        // The global and the windows are two separate things: the assignment changes nothing on
        // screen until SetTopmost copies it to both windows. The topmost tests rely on both
        // starting out off.
        TopWindowCheck = kFalse;
        SetTopmost();
    }
    void TearDown() override {
        // PropertiesForm is null once the dialog has closed, so this acts only on a dialog that a
        // test left open.
        if (TovuriP* form = PropertiesForm()) form->Unload();
        CloseBalloonIfUp();
        // The windows go as they came, so later tests meet neither a topmost balloon nor
        // a loaded character window capturing (and keeping) pictures of its own.
        TopWindowCheck = kFalse;
        SetTopmost();
        UnloadBalloon();
        DestroyCharacterWindow();
    }

    // The settings the dialog edits, for comparing before and after.
    struct Settings {
        // Now fills these by position, and most share one type, so a change of order here that is
        // not made there would still compile and compare the wrong settings.
        std::int16_t top, saver, chatter, type, monitors;
        std::int32_t rerun, width;
        bool operator==(const Settings&) const = default;
    };
    static Settings Now() {
        return {TopWindowCheck, ScreenSaver, RandomMessage, FukidashiType, AllMonitors, AutoRerunTime, FukidashiWidht};
    }

    TestHost host;
    TestDesktopSettings desktop;  // the Run key in memory: no test touches the real one
};

TEST_F(Properties, OpensCentredWithTheSettingsAndTheLaidOutControls) {
    // The values are chosen so that neighbouring controls show different states and the delay and
    // type are easy to tell apart, so a control wired to the wrong setting shows up in the checks
    // below.
    TopWindowCheck = kTrue;
    ScreenSaver = kFalse;
    RandomMessage = kTrue;
    AutoRerunTime = 25;
    FukidashiType = 2;
    FukidashiWidht = 2200;
    ShowBalloon(L"やあ");
    ASSERT_TRUE(BalloonUp());
    const Settings before = Now();

    const Script run = RunProperties({[&](TovuriP& p) {
        EXPECT_FALSE(BalloonUp()) << "a balloon that was up closes first";
        EXPECT_TRUE(AnyDialogOpen());
        EXPECT_TRUE(p.modal());
        EXPECT_TRUE(IsWindowVisible(p.hwnd()));
        EXPECT_EQ(p.Caption(), L"ケソマルのプロパティ");

        RECT r;
        GetWindowRect(p.hwnd(), &r);
        EXPECT_EQ(r.right - r.left, ui::ToPixels(5385));
        EXPECT_EQ(r.bottom - r.top, ui::ToPixels(5655));
        // The middle is compared within one pixel, because a window and a screen whose sizes
        // differ by an odd number cannot share an exact centre.
        EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
        const LONG_PTR style = GetWindowLongPtrW(p.hwnd(), GWL_STYLE);
        EXPECT_TRUE(style & WS_CAPTION);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        EXPECT_TRUE(GetWindowLongPtrW(p.hwnd(), GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);
        const HWND owner = GetWindow(p.hwnd(), GW_OWNER);
        EXPECT_TRUE(owner && !IsWindowVisible(owner)) << "owned by a hidden window: no task bar button";
        // The dialog must carry the very same icon handle as the character window, so a missing
        // icon there stops the step before the comparison could pass on two nulls.
        const HICON icon =
            reinterpret_cast<HICON>(SendMessageW(CharacterWindow().hwnd(), WM_GETICON, ICON_BIG, 0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(p.hwnd(), WM_GETICON, ICON_BIG, 0)), icon);

        // The settings, in the controls and the copies.
        EXPECT_EQ(p.Get<ui::CheckBox>(L"CharaTop").value(), 1);
        EXPECT_EQ(p.Get<ui::CheckBox>(L"TovuriP_ScrenSaver").value(), 0);
        EXPECT_EQ(p.Get<ui::CheckBox>(L"TovuriP_RandomMsg").value(), 1);
        EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), L"25");
        EXPECT_EQ(p.rerunTimeCopy(), 25);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(SendMessageW(p.Get<ui::OptionButton>(L"FukidashiSise", i).hwnd(), BM_GETCHECK, 0, 0), i == 2 ? BST_CHECKED : BST_UNCHECKED)
                << "FukidashiSise(" << i << ")";
        EXPECT_TRUE(GetWindowLongPtrW(p.AutoRerunTime.hwnd(), GWL_STYLE) & ES_RIGHT);
        EXPECT_EQ(SendMessageW(p.AutoRerunTime.hwnd(), EM_GETLIMITTEXT, 0, 0), 4);

        // Every control: place (client twips), size, caption, font and tab order.
        const double fx = 360, fy = 2280;  // the frame's corner
        // The second column is the index in a control array, or -1 for a control that stands
        // alone. Labels have -1 as their tab order, and the options have -1 as their size; how far
        // the options reach is checked after the table.
        const Placed placed[] = {
            {L"CharaTop", -1, 360, 420, 3435, 375, L"いつも見えてる(&T)", 11.25, 0},
            {L"TovuriP_ScrenSaver", -1, 360, 840, 3435, 375, L"ｽｸﾘｰﾝｾｰﾊﾞｰの起動代行(&S)", 11.25, 1},
            {L"TovuriP_RandomMsg", -1, 360, 1260, 3435, 375, L"たまにひとりごとを言う(&R)", 11.25, 2},
            {L"Label1", 0, 360, 1860, 2655, 255, L"ふきだし自動復帰時間(&W)", 11.25, -1},
            {L"AutoRerunTime", -1, 3120, 1800, 735, 330, L"25", 11.25, 3},
            {L"Label1", 1, 3960, 1860, 435, 255, L"秒", 11.25, -1},
            {L"Frame2", -1, 360, 2280, 4575, 1395, L"ふきだしの大きさ", 9.75, 4},
            {L"FukidashiSise", 0, fx + 240, fy + 360, -1, -1, L"文字数によりサイズを自動調整する(&A)", 9.75, 5},
            {L"FukidashiSise", 1, fx + 240, fy + 840, -1, -1, L"標準(&N)", 9.75, 6},
            {L"FukidashiSise", 2, fx + 1440, fy + 840, -1, -1, L"大きい(&L)", 9.75, 7},
            {L"FukidashiSise", 3, fx + 2880, fy + 840, -1, -1, L"特大(&H)", 9.75, 8},
            {L"AllMonitorsCheck", -1, 360, 3780, 4575, 375, L"全モニターを巡回", 11.25, 9},
            {L"StartWithWindows", -1, 360, 4200, 4575, 375, L"Windows の起動時にパトロール開始", 11.25, 10},
            {L"TOVURIP_OK", -1, 360, 4800, 1245, 375, L"&OK", 8.25, 11},
            {L"TOVURIT_PNL_CANCEL", -1, 1980, 4800, 1245, 375, L"ｷｬﾝｾﾙ", 11.25, 12},
            {L"TOVURIP_HELP", -1, 3660, 4800, 1245, 375, L"ﾍﾙﾌﾟ(&H)", 11.25, 13},
        };
        ExpectLaidOut(p, placed);
        // The options of one row do not run into each other, nor out of the frame.
        for (int i = 1; i < 3; ++i) {
            // Options 1 to 3 share a row, so the pairs 1-2 and 2-3 are compared. Option 0 has a
            // row of its own above them and needs no such check.
            RECT a, b;
            GetWindowRect(p.Get<ui::OptionButton>(L"FukidashiSise", i).hwnd(), &a);
            GetWindowRect(p.Get<ui::OptionButton>(L"FukidashiSise", i + 1).hwnd(), &b);
            EXPECT_LE(a.right, b.left) << "FukidashiSise(" << i << ")";
        }
        RECT frame, last;
        GetWindowRect(p.Get<ui::Frame>(L"Frame2").hwnd(), &frame);
        GetWindowRect(p.Get<ui::OptionButton>(L"FukidashiSise", 3).hwnd(), &last);
        EXPECT_LE(last.right, frame.right);
        // The boxes below the frame start under it, and the buttons under them.
        RECT monitors, start, ok;
        GetWindowRect(p.Get<ui::CheckBox>(L"AllMonitorsCheck").hwnd(), &monitors);
        GetWindowRect(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd(), &start);
        GetWindowRect(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd(), &ok);
        // By the table the frame ends at 2280 + 1395 = 3675 and the next box starts at 3780; that
        // box ends at 4155 before 4200, and the last one at 4575 before the buttons at 4800.
        EXPECT_LE(frame.bottom, monitors.top);
        EXPECT_LE(monitors.bottom, start.top);
        EXPECT_LE(start.bottom, ok.top);
        // The longer text fits its box: the check mark, a gap and the text at the box's font.
        {
            const HDC dc = GetDC(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd());
            // A fresh device context measures with its default font, so the box's own font has to
            // be selected for the width to mean anything. The old font goes back before the
            // context is released.
            const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd(), WM_GETFONT, 0, 0)));
            const std::wstring text = L"Windows の起動時にパトロール開始";
            SIZE size{};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd(), dc);
            // At 15 twips to a pixel the box is 4575 / 15 = 305 pixels wide, which leaves 286 for
            // the text after the 13 and 6 pixels.
            EXPECT_LE(size.cx + 13 + 6, start.right - start.left) << "text " << size.cx << " px";
        }

        // A label cannot take the focus itself, so its Alt+W has to lead to the field it
        // describes.
        EXPECT_EQ(p.Get<ui::Label>(L"Label1", 0).mnemonicTarget(), &p.AutoRerunTime);
        EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CheckBox>(L"CharaTop")) << "the first control takes the focus";

        // A picture of the dialog, when one is asked for, to look at by eye.
        if (const char* shot = std::getenv("KESOMARU_PROP_SHOT"); shot && *shot) SaveWindowShot(p.hwnd(), shot);
        Click(p.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd());
    }});
    EXPECT_EQ(run.ran, 1);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(PropertiesForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_TRUE(Now() == before);
}

// Text put into the field at once, as a paste does; the rule runs on each change.
TEST_F(Properties, TheDelayFieldTakesNumbersFrom0To3600) {
    // `put` is the text set, `shows` what the field holds afterwards, `copy` the number the dialog
    // keeps for OK, and `scolds` whether a message box appears. Text and copy may differ, as with
    // 2.5 and 2.
    struct Case {
        const wchar_t* put;
        const wchar_t* shows;
        int copy;
        bool scolds;
    };
    // Each case starts from 25.
    const Case cases[] = {
        {L"", L"25", 25, true},         {L"   ", L"25", 25, true},      {L"abc", L"25", 25, true},
        {L"1e3", L"25", 25, true},      {L"12a", L"25", 25, true},      {L"5-", L"25", 25, true},
        {L"ｱｲｳ", L"25", 25, true},      {L"\u00e9\u4e02", L"25", 25, true},
        {L"5000", L"3600", 3600, false}, {L"3601", L"3600", 3600, false}, {L"3600", L"3600", 3600, false},
        {L"-5", L"0", 0, false},        {L"-0.4", L"0", 0, false},      {L"0", L"0", 0, false},
        {L"2.5", L"2.5", 2, false},     {L"3.5", L"3.5", 4, false},     {L" 42 ", L" 42 ", 42, false},
        {L"+7", L"+7", 7, false},       {L"１２０", L"１２０", 120, false},
        {L"-", L"-", 25, false},        {L".", L".", 25, false},
    };
    AutoRerunTime = 25;
    std::vector<Step> steps;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // Steps run later, inside RunProperties, so the index is copied, while the case is held by
        // reference to the local array, which is still alive then.
        steps.push_back([&c = cases[i], i, this](TovuriP& p) {
            // Sets the value that a refused text falls back to, since the previous case may have
            // left another number. This also runs the change rule, so the recorded boxes are
            // cleared only afterwards.
            p.AutoRerunTime.SetText(L"25");
            host.boxes.clear();
            p.AutoRerunTime.SetText(c.put);
            const std::string what = "case " + std::to_string(i);
            EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), c.shows) << what;
            EXPECT_EQ(p.rerunTimeCopy(), c.copy) << what;
            // An assertion and not an expectation, because boxes[0] is read next and must not be
            // touched if no box came.
            ASSERT_EQ(host.boxes.size(), c.scolds ? 1u : 0u) << what;
            if (c.scolds) {
                EXPECT_EQ(host.boxes[0].text, L"0～3600の数字で入力してネ！");
                EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
                EXPECT_EQ(host.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
            }
        });
    }
    steps.push_back([](TovuriP& p) {
        // OK stores the rounded copy, not the text in the field, so 3.5 arrives in the setting as
        // 4.
        p.AutoRerunTime.SetText(L"3.5");
        Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
    });
    const Script run = RunProperties(steps);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(AutoRerunTime, 4);
}

// The same rule met by typing: clearing, a number too large, a minus sign.
TEST_F(Properties, TypingIntoTheDelayField) {
    AutoRerunTime = 10;
    std::vector<std::string> failures;
    // Typed characters arrive only after a step returns, so each step checks the work of the one
    // before and then types the next text.
    const Script run = RunProperties({
        [](TovuriP& p) { p.AutoRerunTime.Focus(); },
        [&](TovuriP& p) {
            EXPECT_EQ(p.FocusedControl(), &p.AutoRerunTime);
            DWORD s = 0, e = 0;
            // The text is "10", so a selection from 0 to 2 covers all of it. That is why a single
            // backspace empties the field and sets off the refusal checked in the next step.
            SendMessageW(p.AutoRerunTime.hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
            EXPECT_EQ(s, 0u);
            EXPECT_EQ(e, 2u) << "the whole text is selected when the field gets the focus";
            Type(L"\b");  // clears the selected number
        },
        [&](TovuriP& p) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, L"0～3600の数字で入力してネ！");
            EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), L"10") << "the old number comes back";
            EXPECT_EQ(p.rerunTimeCopy(), 10);
            Type(L"5000");  // the number put back is selected: typing replaces it
        },
        [&](TovuriP& p) {
            EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), L"3600");
            EXPECT_EQ(p.rerunTimeCopy(), 3600);
            EXPECT_EQ(host.boxes.size(), 1u) << "clamped silently";
            // These characters replace the 3600, so a clamped number is selected too, just like
            // one put back. The minus sign alone is accepted for the moment; with the 5 the value
            // is below the range and becomes 0.
            Type(L"-5");
        },
        [&](TovuriP& p) {
            EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), L"0");
            EXPECT_EQ(p.rerunTimeCopy(), 0);
            EXPECT_EQ(host.boxes.size(), 1u) << "a minus sign on its way to a number is not scolded";
            // Replaces the 0, and the field's limit of four characters drops the 5 and the 6,
            // leaving 1234, which is within the range.
            Type(L"123456");  // four characters at most
        },
        [&](TovuriP& p) {
            EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), L"1234") ;
            EXPECT_EQ(p.rerunTimeCopy(), 1234);
            Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(AutoRerunTime, 1234);
}

TEST_F(Properties, OkCopiesTheSettingsBackAndSetsTheBalloonWidth) {
    struct Case {
        int type;
        std::int32_t width;
    };
    // Types 0 and 1 share the width 1440: the automatic size starts from the same value as the
    // standard one. Types 2 and 3 have widths of their own.
    const Case cases[] = {{0, 1440}, {1, 1440}, {2, 2200}, {3, 3000}};
    for (const Case& c : cases) {
        // The OK of the previous round changed the globals, so each round starts from a clean
        // state.
        ResetState();
        ScreenSaver = kTrue;
        RandomMessage = kFalse;
        // Starts on a different option from the one clicked, wrapping from 3 to 0, so the result
        // proves that the click was taken up. The width 999 belongs to no type, so a width that OK
        // failed to write would show.
        FukidashiType = static_cast<std::int16_t>((c.type + 1) % 4);
        FukidashiWidht = 999;
        AutoRerunTime = 10;
        const Script run = RunProperties({
            [&](TovuriP& p) {
                Click(p.Get<ui::OptionButton>(L"FukidashiSise", c.type).hwnd());
                Click(p.Get<ui::CheckBox>(L"TovuriP_ScrenSaver").hwnd());
                Click(p.Get<ui::CheckBox>(L"TovuriP_RandomMsg").hwnd());
                p.AutoRerunTime.SetText(L"77");
            },
            [&](TovuriP& p) {
                // The clicks of the first step have been handled by now. They must have reached
                // the dialog's copies while the globals still hold the starting values.
                EXPECT_EQ(p.balloonTypeCopy(), c.type);
                EXPECT_EQ(p.screenSaverCopy(), kFalse);
                EXPECT_EQ(p.randomMessageCopy(), kTrue);
                EXPECT_EQ(FukidashiType, (c.type + 1) % 4) << "nothing reaches the state before OK";
                Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
            },
        });
        EXPECT_FALSE(run.gaveUp) << c.type;
        EXPECT_EQ(FukidashiType, c.type);
        EXPECT_EQ(FukidashiWidht, c.width) << c.type;
        EXPECT_EQ(ScreenSaver, kFalse);
        EXPECT_EQ(RandomMessage, kTrue);
        EXPECT_EQ(AutoRerunTime, 77);
        EXPECT_FALSE(AnyDialogOpen());
    }
}

// Values from outside the dialog's ranges: the field's rule runs at load as on typing,
// and a balloon type without an option chooses none and gets the standard width at OK.
TEST_F(Properties, StoredValuesOutOfRangeAreShownWithinIt) {
    struct Case {
        std::int32_t stored;
        std::int16_t type;
        const wchar_t* shows;
    };
    // 99999 is shown as 3600 and -20 as 0, and OK then stores those numbers. The types 7 and -1
    // lie on either side of the valid 0 to 3.
    const Case cases[] = {{99999, 7, L"3600"}, {-20, -1, L"0"}};
    for (const Case& c : cases) {
        AutoRerunTime = c.stored;
        FukidashiType = c.type;
        // A width other than the standard one, so the 1440 expected at the end can only have been
        // written by OK.
        FukidashiWidht = 3000;
        const Script run = RunProperties({[&](TovuriP& p) {
            EXPECT_EQ(TextOf(p.AutoRerunTime.hwnd()), c.shows) << c.stored;
            EXPECT_TRUE(host.boxes.empty()) << "clamped silently";
            EXPECT_EQ(p.Group(L"FukidashiSise").selected(), -1) << c.type;
            Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
        }});
        EXPECT_FALSE(run.gaveUp);
        EXPECT_EQ(AutoRerunTime, c.stored < 0 ? 0 : 3600);
        EXPECT_EQ(FukidashiWidht, 1440);
    }
}

TEST_F(Properties, CancelEscapeAndTheCloseBoxChangeNothing) {
    // The three ways out of the dialog without OK. SC_CLOSE is the command that Windows sends for
    // a click on the title bar's close box.
    const std::pair<const char*, Step> ways[] = {
        {"cancel", [](TovuriP& p) { Click(p.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd()); }},
        {"escape", [](TovuriP&) { PostKey(VK_ESCAPE); }},
        {"close box", [](TovuriP& p) { PostMessageW(p.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const auto& [how, close] : ways) {
        FukidashiType = 1;
        FukidashiWidht = 1440;
        const Settings before = Now();
        // The first step makes changes that OK would store, so that leaving has something to
        // discard; the second step is the way out under test.
        const Script run = RunProperties({
            [](TovuriP& p) {
                for (HWND h : {p.Get<ui::CheckBox>(L"CharaTop").hwnd(), p.Get<ui::CheckBox>(L"TovuriP_ScrenSaver").hwnd(), p.Get<ui::CheckBox>(L"TovuriP_RandomMsg").hwnd(),
                               p.Get<ui::OptionButton>(L"FukidashiSise", 3).hwnd()})
                    Click(h);
                p.AutoRerunTime.SetText(L"600");
            },
            close,
        });
        EXPECT_EQ(run.ran, 2) << how;
        EXPECT_FALSE(run.gaveUp) << how;
        EXPECT_TRUE(Now() == before) << how;
        EXPECT_FALSE(AnyDialogOpen()) << how;
    }
}

// SetTopmost runs only when the always-on-top box ends changed; the windows' own
// topmost flag shows whether it ran (the fixture leaves them not topmost).
TEST_F(Properties, TopmostIsAppliedOnlyWhenTheSettingChanged) {
    struct Case {
        const char* what;
        std::int16_t before;
        int clicks;
        bool topmostAfter;
    };
    // The first two rows begin with the setting on but the windows not topmost. If OK applied the
    // setting regardless, the windows would become topmost and give it away. Two clicks end where
    // they began, so the comparison is made at OK and not at each click.
    const Case cases[] = {
        // Set but not applied (as left by the fixture): OK alone must not apply it.
        {"untouched", kTrue, 0, false},
        {"toggled twice", kTrue, 2, false},
        {"switched on", kFalse, 1, true},
    };
    const HWND character = CharacterWindow().hwnd(), balloon = BalloonWindow().hwnd();
    for (const Case& c : cases) {
        // Turns the windows off through SetTopmost first and only then stores the starting
        // setting, without applying it. In the other order the windows would follow the setting
        // and the first two rows would prove nothing.
        TopWindowCheck = kFalse;
        SetTopmost();
        ASSERT_FALSE(Topmost(character));
        TopWindowCheck = c.before;
        RunProperties({[&](TovuriP& p) {
            for (int i = 0; i < c.clicks; ++i) Click(p.Get<ui::CheckBox>(L"CharaTop").hwnd());
            Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
        }});
        EXPECT_EQ(Topmost(character), c.topmostAfter) << c.what;
        EXPECT_EQ(Topmost(balloon), c.topmostAfter) << c.what;
    }
    // And off again.
    ASSERT_EQ(TopWindowCheck, kTrue);
    // Carries on from the last row above, which leaves the setting on and the windows topmost; one
    // click must now take both windows down again.
    RunProperties({[](TovuriP& p) {
        Click(p.Get<ui::CheckBox>(L"CharaTop").hwnd());
        Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
    }});
    EXPECT_EQ(TopWindowCheck, kFalse);
    EXPECT_FALSE(Topmost(character));
    EXPECT_FALSE(Topmost(balloon));
}

TEST_F(Properties, SetTopmostPlacesTheWindowsWhereTheyStandAndLeavesAClosedBalloonHidden) {
    TovuriC& c = CharacterWindow();
    TovuriF& f = BalloonWindow();
    ASSERT_FALSE(BalloonUp());
    ASSERT_FALSE(f.visible());
    // Taken before SetTopmost, to show that a hidden balloon is neither moved nor resized when its
    // topmost flag changes.
    const RECT balloonBefore = [&] { RECT r; GetWindowRect(f.hwnd(), &r); return r; }();
    TopWindowCheck = kTrue;
    SetTopmost();
    EXPECT_TRUE(Topmost(c.hwnd()));
    EXPECT_TRUE(IsWindowVisible(c.hwnd()));
    RECT r;
    GetWindowRect(c.hwnd(), &r);
    // The character was placed at 1500 twips and is 480 wide, which is 32 pixels. Raising the
    // window must not move or resize it.
    EXPECT_EQ(r.left, ui::ToPixels(1500));
    EXPECT_EQ(r.top, ui::ToPixels(1500));
    EXPECT_EQ(r.right - r.left, 32);
    EXPECT_TRUE(Topmost(f.hwnd()));
    EXPECT_FALSE(f.visible()) << "a closed balloon stays hidden";
    GetWindowRect(f.hwnd(), &r);
    EXPECT_TRUE(EqualRect(&r, &balloonBefore));

    // A balloon that is up keeps its place and stays on top when shown again.
    ShowBalloon(L"こんにちは");
    EXPECT_TRUE(Topmost(f.hwnd()));
    ShowBalloon();
    TopWindowCheck = kFalse;
    SetTopmost();
    EXPECT_FALSE(Topmost(c.hwnd()));
    EXPECT_FALSE(Topmost(f.hwnd()));
}

TEST_F(Properties, KeysHelpAndTheKeyboardInterface) {
    // Option 0 is chosen, so it is the one that Tab reaches later, and the screen-saver box starts
    // on, so that Alt+S has something to turn off.
    FukidashiType = 0;
    ScreenSaver = kTrue;
    // Each step checks what the previous key did and then posts the next one, so the steps depend
    // on their order. Adding or taking out a key means changing the check that follows it.
    const Script run = RunProperties({
        [](TovuriP&) { PostKey(VK_F4); },
        [&](TovuriP& p) {
            // The host records the request to open the control panel file, so nothing is started
            // on the machine that runs the test.
            ASSERT_EQ(host.fileStarts.size(), 1u) << "F4 reaches the shared function keys";
            EXPECT_EQ(host.fileStarts[0].file, ControlPanelFile());
            EXPECT_EQ(PropertiesForm(), &p) << "and the dialog stays";
            p.Get<ui::CheckBox>(L"CharaTop").Focus();
        },
        // Tab goes round in order; of the options only the chosen one is a stop.
        [](TovuriP&) { PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CheckBox>(L"TovuriP_ScrenSaver")); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CheckBox>(L"TovuriP_RandomMsg")); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.AutoRerunTime); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::OptionButton>(L"FukidashiSise", 0)); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CheckBox>(L"AllMonitorsCheck")); PostKey(VK_TAB); },
        [](TovuriP& p) {
            EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CheckBox>(L"StartWithWindows"));
            PostKey(VK_SPACE);  // the space bar checks the box with the focus
        },
        [](TovuriP& p) {
            EXPECT_EQ(p.Get<ui::CheckBox>(L"StartWithWindows").value(), 1);
            PostKey(VK_SPACE);
        },
        [](TovuriP& p) {
            // The second press puts the box back as it was when the dialog opened, so the OK at
            // the end has no change to the Run key to write.
            EXPECT_EQ(p.Get<ui::CheckBox>(L"StartWithWindows").value(), 0);
            PostKey(VK_TAB);
        },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CommandButton>(L"TOVURIP_OK")); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL")); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CommandButton>(L"TOVURIP_HELP")); PostKey(VK_TAB); },
        [](TovuriP& p) { EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CheckBox>(L"CharaTop")); PostKey(VK_TAB, false, true); },
        [](TovuriP& p) {
            // Going back from the first control leads to the last, as going forward from the last
            // led to the first.
            EXPECT_EQ(p.FocusedControl(), &p.Get<ui::CommandButton>(L"TOVURIP_HELP")) << "Shift+Tab goes back";
            p.AutoRerunTime.Focus();
        },
        // Alt+N from inside the text field chooses 標準; Alt+W comes back to the field.
        [](TovuriP&) { PostKey('N', true); },
        [](TovuriP& p) {
            EXPECT_EQ(p.balloonTypeCopy(), 1);
            EXPECT_EQ(p.FocusedControl(), &p.Get<ui::OptionButton>(L"FukidashiSise", 1));
            EXPECT_EQ(SendMessageW(p.Get<ui::OptionButton>(L"FukidashiSise", 1).hwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
            // The option that Alt+N chose has the focus, and the right arrow both moves to the
            // next one and chooses it. That choice, type 2, is the one OK stores with its width of
            // 2200.
            PostKey(VK_RIGHT);
        },
        [](TovuriP& p) {
            EXPECT_EQ(p.balloonTypeCopy(), 2) << "arrows move within the options";
            PostKey('W', true);
        },
        [](TovuriP& p) {
            EXPECT_EQ(p.FocusedControl(), &p.AutoRerunTime);
            PostKey('S', true);
        },
        [](TovuriP& p) {
            EXPECT_EQ(p.screenSaverCopy(), kFalse) << "Alt+S turns the screen-saver box off";
            Click(p.Get<ui::CommandButton>(L"TOVURIP_HELP").hwnd());
        },
        [&](TovuriP& p) {
            ASSERT_EQ(host.helps.size(), 1u);
            EXPECT_EQ(host.helps[0].file, L"C:\\app\\TOVURI95.HLP");
            EXPECT_EQ(host.helps[0].context, 30000);
            EXPECT_EQ(PropertiesForm(), &p);
            // Enter on a push button that has the focus would press that button, so the focus is
            // moved to the field first to let Enter reach OK.
            p.AutoRerunTime.Focus();
            PostKey(VK_RETURN);  // Enter in the field is OK
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(PropertiesForm(), nullptr);
    EXPECT_EQ(FukidashiType, 2);
    EXPECT_EQ(FukidashiWidht, 2200);
    EXPECT_EQ(ScreenSaver, kFalse);
}

// The patrol over every monitor: any stored value but 0 shows checked, and OK stores
// -1 or 0 as the box ends; Cancel leaves even an odd stored value as it was.
TEST_F(Properties, AllMonitorsIsCopiedInAndPutBackByOk) {
    struct Case {
        std::int16_t stored;
        int clicks;
        bool ok;
        int shows, copy;
        std::int16_t after;
    };
    // A stored 5 shows as checked. OK turns it into -1 even without a click, while after a click
    // and Cancel it is still 5, although the dialog's copy had gone to 0. Two clicks on a stored 0
    // end at 0 again.
    const Case cases[] = {
        {0, 1, true, 0, kTrue, kTrue},   {kTrue, 1, true, 1, kFalse, kFalse}, {5, 0, true, 1, kTrue, kTrue},
        {0, 2, true, 0, kFalse, kFalse}, {5, 1, false, 1, kFalse, 5},
    };
    for (const Case& c : cases) {
        AllMonitors = c.stored;
        const std::string what = std::to_string(c.stored) + " clicked " + std::to_string(c.clicks);
        const Script run = RunProperties({[&](TovuriP& p) {
            EXPECT_EQ(p.Get<ui::CheckBox>(L"AllMonitorsCheck").value(), c.shows) << what;
            for (int i = 0; i < c.clicks; ++i) Click(p.Get<ui::CheckBox>(L"AllMonitorsCheck").hwnd());
            // The clicks are posted: the copy is read in the next step.
        },
        [&](TovuriP& p) {
            EXPECT_EQ(p.allMonitorsCopy(), c.copy) << what;
            EXPECT_EQ(AllMonitors, c.stored) << what << ": nothing reaches the state before OK";
            Click((c.ok ? p.Get<ui::CommandButton>(L"TOVURIP_OK") : p.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL")).hwnd());
        }});
        EXPECT_FALSE(run.gaveUp) << what;
        EXPECT_EQ(AllMonitors, c.after) << what;
    }
}

// The box shows what the Run key holds at each opening, whatever wrote it.
TEST_F(Properties, StartWithWindowsShowsTheRunKeyAsFound) {
    struct Case {
        const char* what;
        const wchar_t* stored;  // nullptr: no value
        bool keyMissing;
        bool shows;
    };
    // A value counts as ours when its path matches, whatever its case, with or without quotes, and
    // even with an argument after it. The same file name in another folder does not count, and a
    // missing value, an empty one and a missing key all leave the box unchecked.
    const Case cases[] = {
        {"ours, quoted", L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\"", false, true},
        {"ours, another case and unquoted", L"c:\\program files\\kesomaru\\tovuri95.exe", false, true},
        {"ours, with an argument", L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\" /min", false, true},
        {"another copy of the program", L"\"D:\\Old\\TOVURI95.EXE\"", false, false},
        {"no value", nullptr, false, false},
        {"an empty value", L"", false, false},
        {"no Run key at all", nullptr, true, false},
    };
    for (const Case& c : cases) {
        desktop.values.clear();
        desktop.missingKeys.clear();
        if (c.stored) desktop.values[kRunEntry] = c.stored;
        // A missing key is a different case from a key without our value: opening the dialog has
        // to cope with it and show the box unchecked.
        if (c.keyMissing) desktop.missingKeys.insert(kRunKey);
        const auto before = desktop.values;
        const Script run = RunProperties({[&](TovuriP& p) {
            EXPECT_EQ(p.Get<ui::CheckBox>(L"StartWithWindows").value(), c.shows ? 1 : 0) << c.what;
            // Changes the box, so that the Cancel in the next step has something to throw away.
            // Without the click, unchanged values would prove little.
            Click(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd());
        },
        [](TovuriP& p) { Click(p.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd()); }}, &kProgram);
        EXPECT_FALSE(run.gaveUp) << c.what;
        EXPECT_EQ(desktop.values, before) << c.what << ": Cancel writes nothing";
        // Reading the setting must not create the key: one that was missing at the start is still
        // missing after the dialog has closed.
        EXPECT_EQ(desktop.missingKeys.count(kRunKey), c.keyMissing ? 1u : 0u) << c.what;
    }
}

// OK writes the Run key only where the box was changed, and only our value.
TEST_F(Properties, OkWritesOrRemovesTheRunValueWhenTheBoxChanged) {
    // The path contains spaces, so the value is written in quotes; without them Windows could take
    // the part before the first space for the program.
    const std::wstring quoted = L"\"C:\\Program Files\\Kesomaru\\TOVURI95.EXE\"";
    const std::wstring other = L"\"D:\\Old\\TOVURI95.EXE\"";
    struct Case {
        const char* what;
        const wchar_t* stored;  // nullptr: no value
        int clicks;
        const wchar_t* after;   // nullptr: no value
    };
    // What counts is whether the box ends differently from how it opened. Another copy's path
    // opens unchecked, so one click replaces it with ours, while none or two leave it alone. Our
    // own path in another case opens checked and is not rewritten just to tidy it. The pointers
    // refer to `quoted` and `other`, which must outlive the table.
    const Case cases[] = {
        {"checked", nullptr, 1, quoted.c_str()},
        {"unchecked", quoted.c_str(), 1, nullptr},
        {"another path, checked: ours replaces it", other.c_str(), 1, quoted.c_str()},
        {"another path, untouched", other.c_str(), 0, other.c_str()},
        {"another path, checked and unchecked again", other.c_str(), 2, other.c_str()},
        {"ours in another case, untouched: not rewritten", L"c:\\program files\\kesomaru\\tovuri95.exe", 0,
         L"c:\\program files\\kesomaru\\tovuri95.exe"},
        {"ours, unchecked and checked again", quoted.c_str(), 2, quoted.c_str()},
    };
    for (const Case& c : cases) {
        desktop.values.clear();
        // Stands beside ours in the same key, to show that writing or removing our value leaves
        // the rest untouched.
        desktop.values[std::wstring(kRunKey) + L"\\Other"] = L"C:\\other.exe";  // another program's entry
        if (c.stored) desktop.values[kRunEntry] = c.stored;
        const Script run = RunProperties({[&](TovuriP& p) {
            for (int i = 0; i < c.clicks; ++i) Click(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd());
            Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
        }}, &kProgram);
        EXPECT_FALSE(run.gaveUp) << c.what;
        EXPECT_EQ(desktop.values.count(kRunEntry), c.after ? 1u : 0u) << c.what;
        if (c.after) {
            EXPECT_EQ(desktop.Value(kRunKey, kRunValueName), c.after) << c.what;
        }
        EXPECT_EQ(desktop.Value(kRunKey, L"Other"), L"C:\\other.exe") << c.what;
        // Ours plus the other program's entry make two, or one when ours is gone; any further
        // value written by mistake would raise the count.
        EXPECT_EQ(desktop.values.size(), c.after ? 2u : 1u) << c.what;
        EXPECT_TRUE(host.boxes.empty()) << c.what;
    }

    // The round trip a person makes: on, then the next opening shows it and takes it off.
    desktop.values.clear();
    desktop.missingKeys.insert(kRunKey);  // a fresh profile without the key: it is made
    // Opening and OK are run twice with nothing set in between, so the second dialog has to find
    // the value that the first one wrote, and unchecking must remove the value itself and not just
    // blank it.
    RunProperties({[](TovuriP& p) {
        Click(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd());
        Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
    }}, &kProgram);
    EXPECT_EQ(desktop.Value(kRunKey, kRunValueName), quoted);
    RunProperties({[](TovuriP& p) {
        EXPECT_EQ(p.Get<ui::CheckBox>(L"StartWithWindows").value(), 1);
        Click(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd());
        Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
    }}, &kProgram);
    EXPECT_TRUE(desktop.values.empty());
}

// A Run key that cannot be written: a box says so, and the rest of OK still happens.
TEST_F(Properties, ARunKeyThatCannotBeWrittenIsReported) {
    struct Case {
        const char* what;
        bool ours;  // our value is there, so the click takes it off
        const wchar_t* says;
    };
    const Case cases[] = {
        {"checking", false, L"スタートアップに登録できませんでした。"},
        {"unchecking", true, L"スタートアップから外せませんでした。"},
    };
    for (const Case& c : cases) {
        desktop.values.clear();
        // RunValueFor supplies the value in the form the program itself writes, so the dialog
        // recognises it and opens with the box checked.
        if (c.ours) desktop.values[kRunEntry] = RunValueFor(kProgram);
        // Only writing is refused: the dialog can still read the key and show the box as it
        // stands, so the failure comes up at OK and not at opening.
        desktop.lockedKeys.insert(kRunKey);
        const auto before = desktop.values;
        host.boxes.clear();
        // These start opposite to what the clicks below choose, so the checks at the end show that
        // OK still stored them after the Run key had failed.
        RandomMessage = kFalse;
        AllMonitors = kFalse;
        FukidashiType = 0;
        const Script run = RunProperties({[&](TovuriP& p) {
            EXPECT_EQ(p.Get<ui::CheckBox>(L"StartWithWindows").value(), c.ours ? 1 : 0) << c.what;
            Click(p.Get<ui::CheckBox>(L"StartWithWindows").hwnd());
            Click(p.Get<ui::CheckBox>(L"TovuriP_RandomMsg").hwnd());
            Click(p.Get<ui::CheckBox>(L"AllMonitorsCheck").hwnd());
            Click(p.Get<ui::OptionButton>(L"FukidashiSise", 3).hwnd());
            // Posted last, so the four clicks before it have been handled when OK compares the box
            // and copies the settings.
            Click(p.Get<ui::CommandButton>(L"TOVURIP_OK").hwnd());
        }}, &kProgram);
        EXPECT_FALSE(run.gaveUp) << c.what;
        EXPECT_EQ(PropertiesForm(), nullptr) << c.what << ": the dialog closes all the same";
        // Exactly one box per failure, with a text that tells whether adding or removing went
        // wrong.
        ASSERT_EQ(host.boxes.size(), 1u) << c.what;
        EXPECT_EQ(host.boxes[0].text, c.says);
        EXPECT_EQ(host.boxes[0].title, L"Kesomaru Message");
        EXPECT_EQ(host.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONEXCLAMATION));
        // The failed write must leave the registry as it was: no value appears when checking, and
        // ours is still there when unchecking.
        EXPECT_EQ(desktop.values, before) << c.what;
        EXPECT_EQ(RandomMessage, kTrue) << c.what;
        EXPECT_EQ(AllMonitors, kTrue) << c.what;
        EXPECT_EQ(FukidashiType, 3) << c.what;
        EXPECT_EQ(FukidashiWidht, 3000) << c.what;
    }
}

}  // namespace
}  // namespace kesomaru
