// The alarm dialog, driven inside its own modal loop by a thread timer that runs one step
// per tick, as a person would act on it.
#include "alarm/alarm_check.h"
#include "alarm/alarm_dialog.h"
#include "alarm/alarm_state.h"
#include "app/patrol_window.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "support/modal_script.h"
#include "support/laid_out.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/control_table.h"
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

using Step = std::function<void(TovuriT&)>;

using Script = ModalRun;

void SetModifiers(bool ctrl, bool shift = false) {
    BYTE ks[256] = {};
    GetKeyboardState(ks);
    ks[VK_CONTROL] = ks[VK_LCONTROL] = ctrl ? 0x80 : 0;
    ks[VK_SHIFT] = ks[VK_LSHIFT] = shift ? 0x80 : 0;
    ks[VK_MENU] = ks[VK_LMENU] = 0;
    SetKeyboardState(ks);
}

// Opens the dialog through its command and runs the steps; the last step must close it.
Script RunAlarmDialog(const std::vector<Step>& steps) {
    return RunModalSteps<TovuriT>(&AlarmForm, steps, [] { AlarmDialogCommand(); }, [](TovuriT& t) { t.Unload(); },
                                  {.releaseModifiers = true});
}

// A key press to the window with the focus, as the keyboard delivers it.
void PostKey(int vk, bool ctrl = false, bool shift = false) {
    SetModifiers(ctrl, shift);
    const HWND to = GetFocus() ? GetFocus() : GetActiveWindow();
    PostMessageW(to, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    PostMessageW(to, WM_KEYUP, static_cast<WPARAM>(vk), 1 | (1 << 30) | (1u << 31));
}

void Type(const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
}

void Click(HWND h) { PostMessageW(h, BM_CLICK, 0, 0); }

// A press of the mouse at a point of the form, in twips of its client area.
void PressAt(TovuriT& t, double x, double y, UINT message = WM_LBUTTONDOWN) {
    const LPARAM at = MAKELPARAM(ui::ToPixels(x), ui::ToPixels(y));
    PostMessageW(t.hwnd(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
    PostMessageW(t.hwnd(), message + 1, 0, at);
}

std::wstring TextOf(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

bool Checked(HWND h) { return SendMessageW(h, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// What the page shows, to compare with an alarm.
struct Page {
    std::wstring time, message, sound;
    int check, kind;
    bool operator==(const Page&) const = default;
};
Page Shown(TovuriT& t) {
    int kind = 0;
    for (int i = 1; i <= 3; ++i)
        if (Checked(t.Get<ui::OptionButton>(L"TOVURIT_PNL_Opt", i).hwnd())) kind = i;
    EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 1).caption()) << "both time layers agree";
    return {t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").text(), TextOf(t.Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").hwnd()),
            t.Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW").value(), kind};
}
Page Of(int n) {
    const AlarmEntry& a = Alarms[n];
    return {a.TimeHM, a.Message, a.Soundfile, a.SoundCheck, a.TimerSetType};
}

// The program started at 09:59:00 with the member on the screen; the alarms as set below.
class AlarmDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ResetStore();
        ResetState();
        DropQuitMessages();
        host.SetNow(2026, 12, 16, 9, 59, 0);
        RandomMessage = kFalse;
        c_ = &CreatePatrolWindow();
        ASSERT_TRUE(c_->Load());
        c_->Timer1.SetEnabled(false);
        c_->Timer2.SetEnabled(false);
        c_->Move(1500, 1500);
        RandomMessage = kFalse;
        HelpFilePath = L"C:\\app\\TOVURI95.HLP";
        SetAlarmFileDialog(nullptr);
        // The first start's help and whatever else start-up asked for.
        host.helps.clear();
        host.starts.clear();
        host.boxes.clear();
        host.played.clear();
        host.beeps = 0;
        const AlarmEntry set[5] = {
            {L"07:30", L"起きて！", L"C:\\W\\A.WAV", 1, 1, 3},
            {L"12:05", L"お昼ですよ！", L"", 0, 1, 2},
            {L"15:00", L"おやつ", L"C:\\W\\C.WAV", 0, 1, 1},
            {L"21:45", L"ねる時間", L"", 1, 0, 3},
            {L"23:59", L"", L"", 0, 1, 1},
        };
        for (int n = 1; n <= 5; ++n) Alarms[n] = set[n - 1];
    }
    void TearDown() override {
        if (TovuriT* t = AlarmForm()) t->Unload();
        SetAlarmFileDialog(nullptr);
        CloseBalloonIfUp();
        c_->Unload();
        DestroyCharacterWindow();
        DropQuitMessages();
    }

    TestHost host;
    TovuriC* c_ = nullptr;
};

TEST_F(AlarmDialog, OpensCentredOnTheLastPageWithTheLaidOutControls) {
    AlarmNo = 2;
    ShowBalloon(L"やあ");
    ASSERT_TRUE(BalloonUp());
    const Script run = RunAlarmDialog({[&](TovuriT& t) {
        EXPECT_FALSE(BalloonUp()) << "a balloon that was up closes first";
        EXPECT_TRUE(AnyDialogOpen());
        EXPECT_TRUE(t.modal());
        EXPECT_EQ(t.Caption(), L"アラームセット");
        RECT r;
        GetWindowRect(t.hwnd(), &r);
        EXPECT_EQ(r.right - r.left, ui::ToPixels(6690));
        RECT client;
        GetClientRect(t.hwnd(), &client);
        // As tall as laid out, or taller where the caption and border leave too little room.
        EXPECT_GE(r.bottom - r.top, ui::ToPixels(3585));
        EXPECT_GE(client.bottom, ui::ToPixels(2880 + 375 + 120)) << "the buttons show whole";
        if (r.bottom - r.top > ui::ToPixels(3585)) {
            EXPECT_LE(client.bottom, ui::ToPixels(2880 + 375 + 120) + 1) << "grown no more than needed";
        }
        EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
        const LONG_PTR style = GetWindowLongPtrW(t.hwnd(), GWL_STYLE);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        const HWND owner = GetWindow(t.hwnd(), GW_OWNER);
        EXPECT_TRUE(owner && !IsWindowVisible(owner)) << "no task bar button";
        const HICON icon = reinterpret_cast<HICON>(SendMessageW(c_->hwnd(), WM_GETICON, ICON_BIG, 0));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(t.hwnd(), WM_GETICON, ICON_BIG, 0)), icon);
        EXPECT_NE(t.Get<ui::Image>(L"Image1").picture(), nullptr);

        // Alarm 2, a once alarm, on the page.
        EXPECT_EQ(AlarmNo, 2);
        EXPECT_TRUE(Shown(t) == Of(2));
        EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").value(), 12);
        EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").value(), 5);
        EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").max(), 23);
        EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").max(), 59);
        EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").largeChange(), 10);
        ASSERT_EQ(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").listCount(), 30);
        for (int i = 0; i < 30; ++i) EXPECT_EQ(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").itemText(i), AlarmPhrases[i + 1]);
        // Tab 2 pressed in, the others raised.
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(t.O3DL(4 * i - 3).y1(), t.Get<ui::Image>(L"TimerNo", i).top()) << i;
            EXPECT_EQ(t.O3DL(4 * i).y1(), t.Get<ui::Image>(L"TimerNo", i).top() + t.Get<ui::Image>(L"TimerNo", i).height()) << i;
            EXPECT_EQ(t.O3DL(4 * i - 1).x1(), t.Get<ui::Image>(L"TimerNo", i).left() + t.Get<ui::Image>(L"TimerNo", i).width()) << i;
            EXPECT_EQ(t.Get<ui::Label>(L"TimerNoL", i).caption(), std::to_wstring(i));
        }

        EXPECT_TRUE(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").isDefault());
        EXPECT_TRUE(t.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").isCancel());

        // Every control: place (client twips), size, caption, font and tab order. The time's
        // two layers show the page's time (above); the drop-down's height is the system's.
        const Placed placed[] = {
            {L"Frame1", -1, 120, 120, 6360, 2640, L"", 11.25, 0},
            {L"Label2", -1, 300, 660, 2295, 765, nullptr, 24, -1},
            {L"TOVURIT_PNL_TIME", 1, 510, 675, 1965, 675, nullptr, 36, -1},
            {L"TOVURIT_PNL_TIME", 0, 540, 690, 1935, 690, nullptr, 36, -1},
            {L"TOVURIT_TIME_LBL", -1, 300, 660, 2295, 735, L"", 0, -1},
            {L"Label1", 1, 2760, 720, 375, 285, L"時", 12, -1},
            {L"Label1", 0, 2760, 1140, 375, 285, L"分", 12, -1},
            {L"TOVURIT_PNL_SCRL1", -1, 3180, 720, 1755, 285, nullptr, 0, 1},
            {L"TOVURIT_PNL_SCRL2", -1, 3180, 1140, 1755, 285, nullptr, 0, 2},
            {L"TOVURIT_HELP", -1, 5160, 1080, 1155, 375, L"ﾍﾙﾌﾟ(&H)", 11.25, 3},
            {L"Image1", -1, 5520, 480, 480, 480, nullptr, 0, -1},
            {L"TOVURIT_PNL_Opt", 1, 300, 1740, 1000, 375, L"無効", 11.25, 4},
            {L"TOVURIT_PNL_Opt", 2, 1200, 1740, 1000, 375, L"一度", 11.25, 5},
            {L"TOVURIT_PNL_Opt", 3, 2100, 1740, 1000, 375, L"毎日", 11.25, 6},
            {L"TOVURIT_PNL_COMBO1", -1, 3180, 1740, 3135, -1, nullptr, 11.25, 7},
            {L"TOVURIT_PNL_CHKW", -1, 300, 2240, 1515, 375, L"サウンド", 11.25, 8},
            {L"TOVURIT_PNL_WAVTEXT", -1, 1860, 2280, 4455, 330, nullptr, 11.25, 9},
            {L"TOVURIT_PNL_OPEN", -1, 240, 2880, 1300, 375, L"参照(&F)", 11.25, 10},
            {L"TOVURIT_PNL_EFFECT", -1, 1740, 2880, 1300, 375, L"テスト(&T)", 11.25, 11},
            {L"TOVURIT_PNL_OK", -1, 3480, 2880, 1300, 375, L"&OK", 11.25, 12},
            {L"TOVURIT_PNL_CANCEL", -1, 5040, 2880, 1300, 375, L"ｷｬﾝｾﾙ", 11.25, 13},
            {L"TimerNo", 1, 2940, 300, 315, 300, nullptr, 0, -1},
            {L"TimerNo", 2, 3360, 300, 315, 300, nullptr, 0, -1},
            {L"TimerNo", 3, 3780, 300, 315, 300, nullptr, 0, -1},
            {L"TimerNo", 4, 4200, 300, 315, 300, nullptr, 0, -1},
            {L"TimerNo", 5, 4620, 300, 315, 300, nullptr, 0, -1},
            {L"TimerNoL", 1, 3000, 360, 195, 195, L"1", 9.75, -1},
            {L"TimerNoL", 2, 3420, 360, 195, 195, L"2", 9.75, -1},
            {L"TimerNoL", 3, 3840, 360, 195, 195, L"3", 9.75, -1},
            {L"TimerNoL", 4, 4260, 360, 195, 195, L"4", 9.75, -1},
            {L"TimerNoL", 5, 4680, 360, 195, 195, L"5", 9.75, -1},
        };
        ExpectLaidOut(t, placed);
        RECT combo;
        GetWindowRect(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").hwnd(), &combo);
        EXPECT_EQ(combo.right - combo.left, ui::ToPixels(3135));
        EXPECT_EQ(GetWindowLongPtrW(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").hwnd(), GWL_STYLE) & 3, CBS_DROPDOWN)
            << "a message of one's own can be typed";

        if (const char* shot = std::getenv("KESOMARU_ALARM_SHOT"); shot && *shot) SaveWindowShot(t.hwnd(), shot);
        Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd());
    }});
    EXPECT_EQ(run.ran, 1);
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(AlarmForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen()) << "cleared at unload";
}

// Ctrl with a digit, the tabs and their numbers choose the page; each page shows its own
// alarm, and the page chosen last is the one shown at the next opening.
TEST_F(AlarmDialog, PagesByKeysAndTabs) {
    const Script run = RunAlarmDialog({
        [](TovuriT& t) {
            EXPECT_EQ(AlarmNo, 1);
            EXPECT_TRUE(Shown(t) == Of(1));
            t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").Focus();
            PostKey('3', true);
        },
        [](TovuriT& t) {
            EXPECT_EQ(AlarmNo, 3) << "Ctrl+3";
            EXPECT_TRUE(Shown(t) == Of(3));
            EXPECT_EQ(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").text(), Alarms[3].Message) << "the digit is not typed into the message";
            PostKey('4', true, true);
        },
        [](TovuriT&) {
            EXPECT_EQ(AlarmNo, 3) << "Ctrl+Shift+4 chooses nothing";
            PostKey(VK_NUMPAD4, true);
        },
        [](TovuriT& t) {
            EXPECT_EQ(AlarmNo, 4) << "Ctrl with the keypad's 4";
            EXPECT_TRUE(Shown(t) == Of(4));
            PostKey('6', true);
        },
        [](TovuriT& t) {
            EXPECT_EQ(AlarmNo, 4) << "there is no sixth alarm";
            PressAt(t, 4620 + 50, 300 + 50);  // the tab image of 5, beside its number
        },
        [](TovuriT& t) {
            EXPECT_EQ(AlarmNo, 5);
            EXPECT_TRUE(Shown(t) == Of(5));
            EXPECT_EQ(t.O3DL(17).x1(), t.Get<ui::Image>(L"TimerNo", 5).left());
            PressAt(t, 3420 + 90, 360 + 90, WM_RBUTTONDOWN);  // the number 2, with the right button
        },
        [](TovuriT& t) {
            EXPECT_EQ(AlarmNo, 2);
            EXPECT_TRUE(Shown(t) == Of(2));
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(run.ran, 7);
    EXPECT_EQ(AlarmNo, 2);
}


// Every control of the page into its copy, the copies back at OK, and each page keeps
// its own edits while another is shown.
TEST_F(AlarmDialog, OkCopiesTheEditedPagesBack) {
    const Script run = RunAlarmDialog({
        [](TovuriT& t) {
            t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").SetValue(6);
            t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").SetValue(7);
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), L"06:07");
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 1).caption(), L"06:07");
            // The minute bar's page step, as a click beside its thumb gives it.
            PostMessageW(t.hwnd(), WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").hwnd()));
            Click(t.Get<ui::OptionButton>(L"TOVURIT_PNL_Opt", 2).hwnd());
            Click(t.Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW").hwnd());
            t.Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").SetText(L"D:\\b.wav");
            t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").SetListIndex(4);  // a stock phrase
        },
        [](TovuriT& t) {
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), L"06:17");
            EXPECT_EQ(t.copy(1).time, L"06:17");
            EXPECT_EQ(t.copy(1).kind, 2);
            EXPECT_EQ(t.copy(1).soundCheck, 0);
            EXPECT_EQ(t.copy(1).message, AlarmPhrases[5]);
            EXPECT_EQ(Alarms[1].TimeHM, L"07:30") << "nothing reaches the alarms before OK";
            t.SelectAlarm(2);
            t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").SetListIndex(0);
            EXPECT_EQ(t.copy(2).message, AlarmPhrases[1]);
            t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").Focus();
            SendMessageW(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").hwnd(), CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
        },
        // A phrase typed over: the text typed is what is kept.
        [](TovuriT&) { Type(L"朝だよ"); },
        [](TovuriT& t) {
            EXPECT_EQ(t.copy(2).message, L"朝だよ");
            Click(t.Get<ui::OptionButton>(L"TOVURIT_PNL_Opt", 1).hwnd());
            Click(t.Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW").hwnd());
            t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").SetValue(23);
            PostKey('1', true);
        },
        [](TovuriT& t) {
            EXPECT_TRUE(Shown(t) == (Page{L"06:17", AlarmPhrases[5], L"D:\\b.wav", 0, 2})) << "page 1 kept its edits";
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(AlarmForm(), nullptr);
    EXPECT_FALSE(AnyDialogOpen());
    EXPECT_TRUE(Of(1) == (Page{L"06:17", AlarmPhrases[5], L"D:\\b.wav", 0, 2}));
    EXPECT_TRUE(Of(2) == (Page{L"23:05", L"朝だよ", L"", 1, 1}));
    EXPECT_TRUE(Of(3) == (Page{L"15:00", L"おやつ", L"C:\\W\\C.WAV", 0, 1})) << "untouched";
}

// A phrase picked in the real list, with the pointer in the open list and with the arrow
// keys on the closed box, is the one kept: the box's notification comes before its text
// shows the item, so the item itself is read.
TEST_F(AlarmDialog, APhrasePickedWithThePointerOrTheArrowsIsKept) {
    AlarmNo = 1;
    const Script run = RunAlarmDialog({
        [](TovuriT& t) {
            t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").Focus();
            SendMessageW(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").hwnd(), CB_SHOWDROPDOWN, TRUE, 0);
        },
        [](TovuriT& t) {
            COMBOBOXINFO info{};
            info.cbSize = sizeof info;
            ASSERT_TRUE(GetComboBoxInfo(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").hwnd(), &info));
            ASSERT_TRUE(IsWindowVisible(info.hwndList)) << "the list is open";
            RECT item{};
            SendMessageW(info.hwndList, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
            const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            PostMessageW(info.hwndList, WM_MOUSEMOVE, 0, at);
            PostMessageW(info.hwndList, WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(info.hwndList, WM_LBUTTONUP, 0, at);
        },
        [](TovuriT& t) {
            EXPECT_EQ(t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").text(), AlarmPhrases[3]) << "the third phrase shows";
            EXPECT_EQ(t.copy(1).message, AlarmPhrases[3]);
            PostKey('2', true);
        },
        [](TovuriT& t) {
            EXPECT_EQ(t.copy(2).message, L"お昼ですよ！");
            t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").Focus();
            PostKey(VK_DOWN);
            PostKey(VK_DOWN);
        },
        [](TovuriT& t) {
            const std::wstring shown = t.Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").text();
            EXPECT_NE(shown, L"お昼ですよ！") << "the arrows picked a phrase";
            EXPECT_EQ(t.copy(2).message, shown);
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(Alarms[1].Message, AlarmPhrases[3]);
    bool stock = false;
    for (const std::wstring& p : AlarmPhrases) stock = stock || (!p.empty() && Alarms[2].Message == p);
    EXPECT_TRUE(stock) << WideToUtf8(Alarms[2].Message);
}

// Any stored sound check but 0 shows the box checked and stays on through OK.
TEST_F(AlarmDialog, AnyStoredSoundCheckButZeroIsChecked) {
    for (const int stored : {-1, 1, 0, 7}) {
        Alarms[1].SoundCheck = static_cast<std::int16_t>(stored);
        AlarmNo = 1;
        bool shown = false;
        const Script run = RunAlarmDialog({[&](TovuriT& t) {
            shown = Checked(t.Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW").hwnd());
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        }});
        EXPECT_FALSE(run.gaveUp);
        EXPECT_EQ(shown, stored != 0) << stored;
        EXPECT_EQ(Alarms[1].SoundCheck != 0, stored != 0) << stored;
    }
}

// OK arms by the whole minute at the time of the press: an alarm fired earlier in its
// minute fires again, one whose minute passed while the dialog was open stays quiet until
// tomorrow. Cancel leaves it armed, and it fires as soon as the dialog has closed.
TEST_F(AlarmDialog, OkReArmsByTheMinuteAndCancelChangesNothing) {
    struct Case {
        const char* how;
        bool ok;
        bool firesAfter;
        Step close;
    };
    const Case cases[] = {
        {"ok", true, false, [](TovuriT& t) { Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd()); }},
        {"cancel", false, true, [](TovuriT& t) { Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd()); }},
        {"escape", false, true, [](TovuriT&) { PostKey(VK_ESCAPE); }},
        {"close box", false, true, [](TovuriT& t) { PostMessageW(t.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        Alarms[1] = {L"10:00", L"十時", L"", 0, 1, 3};   // due while the dialog is open
        Alarms[2] = {L"10:01", L"十時一分", L"", 0, 0, 3};  // fired already this minute
        Alarms[3] = {L"09:00", L"九時", L"", 0, 1, 2};   // passed long ago, still armed
        Alarms[4] = {L"10:02", L"", L"", 0, 0, 1};
        host.SetNow(2026, 12, 16, 9, 59, 30);
        const std::vector<AlarmEntry> before(Alarms.begin(), Alarms.end());
        const Script run = RunAlarmDialog({
            [&](TovuriT&) { host.SetNow(2026, 12, 16, 10, 1, 59); },
            [&](TovuriT& t) {
                Click(t.Get<ui::OptionButton>(L"TOVURIT_PNL_Opt", 1).hwnd());  // an edit the closing drops, or OK keeps
                c.close(t);
            },
        });
        EXPECT_FALSE(run.gaveUp) << c.how;
        EXPECT_FALSE(AnyDialogOpen()) << c.how;
        if (c.ok) {
            EXPECT_EQ(Alarms[1].TimerSetType, 1);
            EXPECT_EQ(Alarms[1].Armed, 0) << "its minute passed while the dialog was open";
            EXPECT_EQ(Alarms[2].Armed, 1) << "10:01 is still due at 10:01:59";
            EXPECT_EQ(Alarms[3].Armed, 0);
            EXPECT_EQ(Alarms[4].Armed, 1) << "the kind does not matter to arming";
        } else {
            for (int n = 1; n <= 5; ++n) {
                EXPECT_EQ(Alarms[n].Armed, before[n - 1].Armed) << n;
                EXPECT_TRUE(Of(n) == (Page{before[n - 1].TimeHM, before[n - 1].Message, before[n - 1].Soundfile,
                                           before[n - 1].SoundCheck, before[n - 1].TimerSetType}))
                    << n;
            }
        }
        Alarms[3].Armed = 0;  // the long-passed one is not what this asks about
        Alarms[2].Armed = 0;
        AlarmCheck();
        EXPECT_EQ(BalloonUp(), c.firesAfter) << c.how;
        if (c.firesAfter) {
            EXPECT_EQ(BalloonWindow().TOVURIF_MSG.caption(), L"十時");
        }
        CloseBalloonIfUp();
    }
}

// Times only outside edits of the stored settings can make: OK names the fault and the
// dialog stays; scroll bars give a valid time again.
TEST_F(AlarmDialog, AnInvalidTimeStopsOk) {
    Alarms[4].TimeHM = L"9時半";
    const Script run = RunAlarmDialog({
        [&](TovuriT& t) {
            EXPECT_EQ(t.copy(4).time, L"9時半");
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        },
        [&](TovuriT& t) {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, L"時間の指定方法が正しくありません。");
            EXPECT_EQ(host.boxes[0].title, L"Kesomaru");
            EXPECT_EQ(host.boxes[0].flags, static_cast<UINT>(MB_OK));
            EXPECT_EQ(AlarmForm(), &t) << "the dialog stays open";
            t.SelectAlarm(4);
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), L"9時半") << "the page shows the bad time";
            t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").SetValue(30);
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), L"09:30");
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(Alarms[4].TimeHM, L"09:30");
}

// A click on the big time sets the page to the time now; the bars follow.
TEST_F(AlarmDialog, AClickOnTheTimeSetsItToNow) {
    host.SetNow(2026, 12, 16, 14, 8, 40);
    const Script run = RunAlarmDialog({
        [](TovuriT& t) { PressAt(t, 1200, 1000); },
        [](TovuriT& t) {
            EXPECT_EQ(t.Get<ui::Label>(L"TOVURIT_PNL_TIME", 0).caption(), L"14:08");
            EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").value(), 14);
            EXPECT_EQ(t.Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").value(), 8);
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(Alarms[1].TimeHM, L"14:08");
}

// The test plays the path in the box whether or not the sound is on; browsing hands the
// choice over in upper case; help, and F4 through the shared function keys.
TEST_F(AlarmDialog, SoundBrowseHelpAndFunctionKeys) {
    host.playableWaves[L"C:\\W\\A.WAV"] = true;
    std::vector<std::wstring> asked;
    SetAlarmFileDialog([&](const FileRequest& request) {
        asked = {request.kind.title, request.kind.pattern};
        return ChosenFile{L"c:\\Sounds\\Chime.wav"};
    });
    const Script run = RunAlarmDialog({
        [&](TovuriT& t) {
            Click(t.Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW").hwnd());  // off: the test still plays
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_EFFECT").hwnd());
        },
        [&](TovuriT& t) {
            ASSERT_EQ(host.played.size(), 1u);
            EXPECT_EQ(host.played[0], L"C:\\W\\A.WAV");
            EXPECT_EQ(host.beeps, 0);
            t.Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").SetText(L"C:\\none.wav");
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_EFFECT").hwnd());
        },
        [&](TovuriT& t) {
            EXPECT_EQ(host.beeps, 1) << "a sound that cannot play beeps";
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OPEN").hwnd());
        },
        [&](TovuriT& t) {
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_EQ(asked[0], L"サウンドファイルを開く(右ｸﾘｯｸでｴﾌｪｸﾄ)");
            EXPECT_EQ(asked[1], L"*.wav");
            EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").hwnd()), L"C:\\SOUNDS\\CHIME.WAV");
            Click(t.Get<ui::CommandButton>(L"TOVURIT_HELP").hwnd());
        },
        [&](TovuriT& t) {
            ASSERT_EQ(host.helps.size(), 1u);
            EXPECT_EQ(host.helps[0].file, L"C:\\app\\TOVURI95.HLP");
            EXPECT_EQ(host.helps[0].context, 18000);
            t.Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").Focus();
            PostKey(VK_F4);
        },
        [&](TovuriT& t) {
            ASSERT_EQ(host.fileStarts.size(), 1u) << "F4 reaches the shared function keys";
            EXPECT_EQ(host.fileStarts[0].file, ControlPanelFile());
            EXPECT_EQ(AlarmForm(), &t);
            Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
        },
    });
    EXPECT_FALSE(run.gaveUp);
    EXPECT_EQ(Alarms[1].Soundfile, L"C:\\SOUNDS\\CHIME.WAV");
    EXPECT_EQ(Alarms[1].SoundCheck, 0);
}

// Without a file dialog connected, browsing leaves the path alone; a cancelled choice too.
TEST_F(AlarmDialog, BrowsingWithoutAChoiceKeepsThePath) {
    for (bool connected : {false, true}) {
        if (connected)
            SetAlarmFileDialog([](const FileRequest&) { return ChosenFile{}; });
        RunAlarmDialog({
            [](TovuriT& t) { Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OPEN").hwnd()); },
            [](TovuriT& t) {
                EXPECT_EQ(TextOf(t.Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").hwnd()), L"C:\\W\\A.WAV");
                Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_OK").hwnd());
            },
        });
        EXPECT_EQ(Alarms[1].Soundfile, L"C:\\W\\A.WAV") << connected;
    }
}

// A once alarm that has fired shows as off.
TEST_F(AlarmDialog, AFiredOnceAlarmShowsOff) {
    Alarms[1] = {L"09:59", L"一度だけ", L"", 0, 1, 2};
    AlarmCheck();
    ASSERT_TRUE(BalloonUp());
    ASSERT_EQ(Alarms[1].TimerSetType, 1);
    RunAlarmDialog({[](TovuriT& t) {
        EXPECT_TRUE(Checked(t.Get<ui::OptionButton>(L"TOVURIT_PNL_Opt", 1).hwnd()));
        EXPECT_FALSE(Checked(t.Get<ui::OptionButton>(L"TOVURIT_PNL_Opt", 2).hwnd()));
        Click(t.Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL").hwnd());
    }});
}

}  // namespace
}  // namespace kesomaru
