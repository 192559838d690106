// The form engine's windowed controls and keyboard interface, driven with real key
// messages through the engine's own message loops.
#include "dialogs/help_viewer.h"
#include "ui/bars.h"
#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/file_lists.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/picture_box.h"
#include "ui/ranges.h"
#include "ui/screen.h"
#include "ui/surface.h"
#include "ui/text_box.h"
#include "ui/timer.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

using ui::Windowed;

// --- keys ---------------------------------------------------------------------------

void SetModifiers(bool shift, bool alt, bool ctrl = false) {
    BYTE ks[256] = {};
    GetKeyboardState(ks);
    ks[VK_SHIFT] = ks[VK_LSHIFT] = shift ? 0x80 : 0;
    ks[VK_MENU] = ks[VK_LMENU] = alt ? 0x80 : 0;
    ks[VK_CONTROL] = ks[VK_LCONTROL] = ctrl ? 0x80 : 0;
    SetKeyboardState(ks);
}

// Posts a key press to the window with the focus, as the keyboard would deliver it.
void PostKey(int vk, bool shift = false, bool alt = false, bool ctrl = false) {
    SetModifiers(shift, alt, ctrl);
    HWND to = GetFocus() ? GetFocus() : GetActiveWindow();
    const LPARAM lp = 1 | (alt ? (1 << 29) : 0);
    PostMessageW(to, alt ? WM_SYSKEYDOWN : WM_KEYDOWN, static_cast<WPARAM>(vk), lp);
    PostMessageW(to, alt ? WM_SYSKEYUP : WM_KEYUP, static_cast<WPARAM>(vk), lp | (1 << 30) | (1u << 31));
}

void Type(const std::wstring& text) {
    for (wchar_t c : text) PostMessageW(GetFocus(), WM_CHAR, c, 1);
}

// Lets the engine's loop handle what is queued, with the given modifiers held.
void Pump(int rounds = 5) {
    for (int i = 0; i < rounds; ++i) {
        ui::DoEvents();
        Sleep(5);
    }
}

void Press(int vk, bool shift = false, bool alt = false, bool ctrl = false) {
    PostKey(vk, shift, alt, ctrl);
    Pump();
    SetModifiers(false, false);
}

// The keyboard's own order for a key pressed with Alt held: Alt goes down, the key goes down,
// and once the loop has handled that, the key and Alt come up. The loop's TranslateMessage
// makes the WM_SYSCHAR, as it does for the real keyboard. Each message goes to the window
// with the focus at its moment: the releases go where the key-down moved the focus.
LPARAM KeyData(int vk, bool alt, bool up) {
    LPARAM lp = 1 | (static_cast<LPARAM>(MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC)) << 16);
    if (alt) lp |= 1 << 29;
    if (up) lp |= (1 << 30) | (1u << 31);
    return lp;
}

HWND KeyTarget() { return GetFocus() ? GetFocus() : GetActiveWindow(); }

void PostAltKeyDown(int vk) {
    SetModifiers(false, true);
    PostMessageW(KeyTarget(), WM_SYSKEYDOWN, VK_MENU, KeyData(VK_MENU, true, false));
    PostMessageW(KeyTarget(), WM_SYSKEYDOWN, static_cast<WPARAM>(vk), KeyData(vk, true, false));
}

// Alt released after another key is a plain key-up (a lone Alt's release is a WM_SYSKEYUP).
void PostAltKeyUp(int vk) {
    PostMessageW(KeyTarget(), WM_SYSKEYUP, static_cast<WPARAM>(vk), KeyData(vk, true, true));
    SetModifiers(false, false);
    PostMessageW(KeyTarget(), WM_KEYUP, VK_MENU, KeyData(VK_MENU, false, true));
}

// Keys through the system's own input, as the keyboard gives them: each goes down, or up
// when negative, in this order. The system queues them for the window with the focus.
void Keyboard(std::initializer_list<int> keys) {
    std::vector<INPUT> in;
    for (int k : keys) {
        INPUT i{};
        i.type = INPUT_KEYBOARD;
        i.ki.wVk = static_cast<WORD>(k < 0 ? -k : k);
        i.ki.dwFlags = k < 0 ? KEYEVENTF_KEYUP : 0;
        in.push_back(i);
    }
    SendInput(static_cast<UINT>(in.size()), in.data(), sizeof(INPUT));
}

// A plain key as the keyboard gives it, down and up; the loop translates it into characters.
void PostPlainKey(int vk) {
    PostMessageW(KeyTarget(), WM_KEYDOWN, static_cast<WPARAM>(vk), KeyData(vk, false, false));
    PostMessageW(KeyTarget(), WM_KEYUP, static_cast<WPARAM>(vk), KeyData(vk, false, true));
}

bool InMenuMode() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE);
}

// --- the test dialog ------------------------------------------------------------------------

const ui::FontSpec kFont{L"MS UI Gothic", 9};

class TovuriTestDialog : public ui::Form {
public:
    explicit TovuriTestDialog(bool keyPreview = false)
        : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, RGB(192, 192, 192), keyPreview}),
          nameLabel(*this),
          name(*this, 1200, 600, 3000, 315),
          interval(*this, 240, 1080, 2760, 1080),
          hourly(*this, group, 150, 300, 2400, 300),
          daily(*this, group, 150, 660, 2400, 300),
          sound(*this, 3240, 1200, 2640, 300),
          volume(*this, ui::Orientation::Horizontal, 3240, 1620, 2640, 420),
          tune(*this, ui::ComboStyle::DropDownList, 240, 2400, 2760, 330),
          days(*this, 3240, 2280, 2640, 1260),
          tabs(*this, 120, 120, 5880, 330),
          ok(*this, 2940, 3900, 1440, 420),
          cancel(*this, 4500, 3900, 1440, 420) {
        Move(0, 0, 6240, 4920);
        SetCaption(L"アラームの設定");
        nameLabel.SetFont(kFont);
        nameLabel.SetTransparent(true);
        nameLabel.SetCaption(L"名前(&N):");
        nameLabel.SetMnemonicTarget(&name);
        nameLabel.Move(180, 650, 1000, 255);
        for (Windowed* c : std::initializer_list<Windowed*>{&name, &interval, &hourly, &daily, &sound, &volume, &tune,
                                                            &days, &tabs, &ok, &cancel})
            c->SetFont(kFont);
        name.SetMaxBytes(10);
        interval.SetCaption(L"間隔(&I)");
        hourly.SetFrame(&interval);
        daily.SetFrame(&interval);
        hourly.SetCaption(L"毎時(&H)");
        daily.SetCaption(L"毎日(&D)");
        group.Select(0);
        sound.SetCaption(L"音を鳴らす(&S)");
        volume.SetRange(0, 10);
        volume.SetValue(5);
        for (const wchar_t* t : {L"ピヨピヨ", L"チャイム", L"ベル"}) tune.AddItem(t);
        for (const wchar_t* d : {L"月曜日", L"火曜日", L"水曜日", L"木曜日", L"金曜日"}) days.AddItem(d);
        tabs.AddTab(L"全般");
        tabs.AddTab(L"詳細");
        ok.SetCaption(L"OK");
        ok.SetDefault(true);
        cancel.SetCaption(L"キャンセル(&C)");
        cancel.SetCancel(true);
        ok.onClick = [this] {
            ++okClicks;
            // Copied into plain fields at OK; the caller reads them after ShowModal.
            result.name = name.text();
            result.daily = group.selected() == 1;
            result.sound = sound.value();
            result.tune = tune.listIndex();
            result.volume = volume.value();
            EndModal(ui::kOk);
        };
        cancel.onClick = [this] {
            ++cancelClicks;
            EndModal(ui::kCancel);
        };
        group.onChange = [this] { ++groupChanges; };
    }

    struct Result {
        std::wstring name;
        bool daily = false;
        int sound = 0, tune = -1, volume = -1;
    } result;
    int okClicks = 0, cancelClicks = 0, groupChanges = 0;
    std::vector<int> previewed;
    std::function<bool(int)> eat;
    HWND watched = nullptr;         // a window whose state is noted when this one hides
    int watchedEnabledAtHide = -1;

    ui::Label nameLabel;
    ui::TextBox name;
    ui::Frame interval;
    ui::OptionGroup group;
    ui::OptionButton hourly, daily;
    ui::CheckBox sound;
    ui::Slider volume;
    ui::ComboBox tune;
    ui::ListBox days;
    ui::TabStrip tabs;
    ui::CommandButton ok, cancel;

protected:
    bool OnKeyDown(int vk, int) override {
        previewed.push_back(vk);
        return eat && eat(vk);
    }
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override {
        if (msg == WM_SHOWWINDOW && !wp && watched) watchedEnabledAtHide = IsWindowEnabled(watched) ? 1 : 0;
        return ui::Form::HandleMessage(msg, wp, lp);
    }
};

// Shows a dialog modally and runs the steps one per timer tick inside its loop.
int RunModal(ui::Form& form, std::deque<std::function<void()>> steps) {
    auto script = std::make_shared<std::deque<std::function<void()>>>(std::move(steps));
    ui::Timer timer(form, 30, true, [script] {
        SetModifiers(false, false);
        if (script->empty()) return;
        auto step = std::move(script->front());
        script->pop_front();
        step();
    });
    // A last resort, so a broken keyboard interface fails the test instead of hanging it.
    ui::Timer guard(form, 8000, true, [&form] { form.EndModal(-1); });
    return form.ShowModal();
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::SetTwipsPerPixelForTest(15); }
    void TearDown() override { SetModifiers(false, false); }
};

// --- keyboard interface --------------------------------------------------------------------------

TEST_F(UiTest, TabAndShiftTabFollowTheDeclaredOrder) {
    TovuriTestDialog d;
    ui::CenterForm(d);
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump();
    ASSERT_EQ(d.FocusedControl(), &d.name) << "the first control takes the focus";

    // The frame is skipped, and of the option group only the chosen button is a stop.
    const std::vector<Windowed*> order = {&d.hourly, &d.sound, &d.volume, &d.tune, &d.days,
                                          &d.tabs,   &d.ok,    &d.cancel, &d.name};
    for (Windowed* expected : order) {
        Press(VK_TAB);
        ASSERT_EQ(d.FocusedControl(), expected);
    }
    Press(VK_TAB, true);
    EXPECT_EQ(d.FocusedControl(), &d.cancel);
    Press(VK_TAB, true);
    EXPECT_EQ(d.FocusedControl(), &d.ok);

    // A control that is disabled or hidden is passed over.
    d.sound.SetEnabled(false);
    d.volume.SetVisible(false);
    d.hourly.Focus();
    Press(VK_TAB);
    EXPECT_EQ(d.FocusedControl(), &d.tune);
}

TEST_F(UiTest, ArrowsMoveWithinTheOptionGroupAndTabLandsOnTheChoice) {
    TovuriTestDialog d;
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump();
    d.hourly.Focus();
    Press(VK_DOWN);
    EXPECT_EQ(d.FocusedControl(), &d.daily);
    EXPECT_EQ(d.group.selected(), 1);
    EXPECT_EQ(SendMessageW(d.daily.hwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(d.hourly.hwnd(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(d.groupChanges, 1);
    Press(VK_DOWN);  // round to the first again
    EXPECT_EQ(d.group.selected(), 0);
    Press(VK_UP);
    EXPECT_EQ(d.group.selected(), 1);

    d.name.Focus();
    Press(VK_TAB);
    EXPECT_EQ(d.FocusedControl(), &d.daily) << "Tab stops at the chosen button of the group";
    // An arrow in a list stays the list's own.
    d.days.Focus();
    Press(VK_DOWN);
    EXPECT_EQ(d.FocusedControl(), &d.days);
    EXPECT_EQ(d.group.selected(), 1);
}

TEST_F(UiTest, MnemonicsWithAltAndAloneOutsideTextBoxes) {
    TovuriTestDialog d;
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump();

    d.name.Focus();
    Press('S', false, true);  // Alt+S
    EXPECT_EQ(d.sound.value(), 1);
    EXPECT_EQ(d.FocusedControl(), &d.sound);

    d.name.Focus();
    Press('D');  // typed into the text box, not a mnemonic
    EXPECT_EQ(d.group.selected(), 0);
    EXPECT_EQ(d.name.text(), L"d");

    d.ok.Focus();
    Press('D');  // a button has the focus: the letter alone chooses
    EXPECT_EQ(d.group.selected(), 1);
    EXPECT_EQ(d.FocusedControl(), &d.daily);

    d.name.Focus();
    Press('I', false, true);  // the frame's letter goes to the chosen control inside
    EXPECT_EQ(d.FocusedControl(), &d.daily);

    d.days.Focus();
    Press('N', false, true);  // a label's letter focuses the control it names
    EXPECT_EQ(d.FocusedControl(), &d.name);

    Press('C', false, true);  // a push button's letter presses it
    EXPECT_EQ(d.cancelClicks, 1);
}

// As a keyboard user does it, in the modal loop with the keyboard's own order of messages:
// Alt+N moves the focus to the name box, the digits typed next arrive there and Enter
// presses the default button. Alt's release after N is no lone Alt: no menu mode comes in
// between, wherever the focus was, a combo box (which keeps Alt keys to itself) included.
TEST_F(UiTest, AfterAMnemonicTypingAndEnterReachTheControlAndTheDefaultButton) {
    struct Start { const char* what; Windowed& (*control)(TovuriTestDialog&); };
    const Start starts[] = {
        {"a list", [](TovuriTestDialog& d) -> Windowed& { return d.days; }},
        {"a combo box", [](TovuriTestDialog& d) -> Windowed& { return d.tune; }},
        {"a check box", [](TovuriTestDialog& d) -> Windowed& { return d.sound; }},
    };
    for (const Start& start : starts) {
        TovuriTestDialog d;
        Windowed* from = &start.control(d);
        bool menuMode = false;
        auto noMenu = [&] {
            if (!InMenuMode()) return;
            menuMode = true;
            EndMenu();
        };
        const int result = RunModal(d, {
            [&] { from->Focus(); },
            [&] { Keyboard({VK_MENU, 'N'}); },
            [&] { Keyboard({-'N', -VK_MENU}); },
            [&] { noMenu(); PostPlainKey('4'); PostPlainKey('2'); },
            [&] { noMenu(); PostPlainKey(VK_RETURN); },
            [&] { noMenu(); },
        });
        EXPECT_FALSE(menuMode) << start.what;
        EXPECT_EQ(result, ui::kOk) << start.what;
        EXPECT_EQ(d.result.name, L"42") << start.what;
    }
}

// Alt+Down drops a combo box's list; the arrows then choose in it and Enter takes the choice
// and closes the list (the default button waits for the next Enter).
TEST_F(UiTest, AltDownOpensAComboBoxsListForTheArrowsAndEnter) {
    TovuriTestDialog d;
    bool menuMode = false, dropped = false, closed = false;
    int okAfterPick = -1;
    auto noMenu = [&] {
        if (!InMenuMode()) return;
        menuMode = true;
        EndMenu();
    };
    const int result = RunModal(d, {
        [&] { d.tune.Focus(); },
        [&] { PostAltKeyDown(VK_DOWN); },
        [&] { PostAltKeyUp(VK_DOWN); },
        [&] {
            noMenu();
            dropped = SendMessageW(d.tune.hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
            PostPlainKey(VK_DOWN);
            PostPlainKey(VK_DOWN);
        },
        [&] { noMenu(); PostPlainKey(VK_RETURN); },
        [&] {
            noMenu();
            closed = SendMessageW(d.tune.hwnd(), CB_GETDROPPEDSTATE, 0, 0) == 0;
            okAfterPick = d.okClicks;
            PostPlainKey(VK_RETURN);
        },
        [&] { noMenu(); },
    });
    EXPECT_FALSE(menuMode);
    EXPECT_TRUE(dropped);
    EXPECT_TRUE(closed);
    EXPECT_EQ(okAfterPick, 0);
    EXPECT_EQ(result, ui::kOk);
    EXPECT_EQ(d.result.tune, 1);
}

// Alt+F4 is the system's close, not a key for the form: it closes a form with a close box,
// from any control, and key preview never sees it. F4 in a combo box is the box's own.
TEST_F(UiTest, AltF4ClosesAndF4InAComboBoxOpensItsList) {
    for (const bool inCombo : {false, true}) {
        TovuriTestDialog d(true);
        const int result = RunModal(d, {
            [&] { inCombo ? d.tune.Focus() : d.name.Focus(); },
            [&] { PostAltKeyDown(VK_F4); },
            [&] { PostAltKeyUp(VK_F4); },
        });
        EXPECT_EQ(result, ui::kCancel) << inCombo;
        EXPECT_FALSE(d.loaded()) << "closed as by the close box, in a combo box too: " << inCombo;
        EXPECT_EQ(std::count(d.previewed.begin(), d.previewed.end(), VK_F4), 0) << inCombo;
    }

    TovuriTestDialog d(true);
    bool dropped = false, droppedByEscape = true;
    std::vector<int> previewedAtF4;
    RunModal(d, {
        [&] { d.tune.Focus(); },
        [&] { PostPlainKey(VK_F4); },
        [&] {
            dropped = SendMessageW(d.tune.hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
            previewedAtF4 = d.previewed;
            PostPlainKey(VK_ESCAPE);  // closes the list, not the dialog
        },
        [&] {
            droppedByEscape = SendMessageW(d.tune.hwnd(), CB_GETDROPPEDSTATE, 0, 0) != 0;
            d.name.Focus();
        },
        [&] { PostPlainKey(VK_F4); },
        [&] { PostPlainKey(VK_ESCAPE); },
    });
    EXPECT_TRUE(dropped);
    EXPECT_EQ(std::count(previewedAtF4.begin(), previewedAtF4.end(), VK_F4), 0);
    EXPECT_FALSE(droppedByEscape);
    EXPECT_EQ(d.cancelClicks, 1);
    EXPECT_EQ(std::count(d.previewed.begin(), d.previewed.end(), VK_F4), 1) << "F4 elsewhere is previewed";

    // A window without a close box (the character, the balloon) stays.
    class Borderless : public ui::Form {
    public:
        Borderless() : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(192, 192, 192), true}) {
            Move(0, 0, 480, 480);
        }
        int f4 = 0;

    protected:
        bool OnKeyDown(int vk, int) override { return vk == VK_F4 && ++f4; }
    } plain;
    plain.Show();
    SetForegroundWindow(plain.hwnd());
    SetFocus(plain.hwnd());
    Pump();
    PostAltKeyDown(VK_F4);
    Pump();
    PostAltKeyUp(VK_F4);
    Pump();
    EXPECT_TRUE(plain.loaded());
    EXPECT_EQ(plain.f4, 0);
    plain.Unload();
}

TEST_F(UiTest, CtrlTabTurnsTheTabStripsPages) {
    TovuriTestDialog d;
    int changes = 0;
    d.tabs.onChange = [&] { ++changes; };
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump();
    d.name.Focus();
    Press(VK_TAB, false, false, true);
    EXPECT_EQ(d.tabs.selected(), 1);
    EXPECT_EQ(d.FocusedControl(), &d.name) << "the focus stays";
    Press(VK_TAB, false, false, true);
    EXPECT_EQ(d.tabs.selected(), 0) << "round to the first";
    Press(VK_TAB, true, false, true);
    EXPECT_EQ(d.tabs.selected(), 1);
    EXPECT_EQ(changes, 3);
}

TEST_F(UiTest, EnterAndEscapeGoToTheDefaultAndCancelButtons) {
    TovuriTestDialog d;
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump();
    struct Case { Windowed* focus; int key; int ok, cancel; const char* why; };
    const Case cases[] = {
        {&d.name, VK_RETURN, 1, 0, "Enter in a text box: the default button"},
        {&d.days, VK_ESCAPE, 0, 1, "Escape in a list: the cancel button"},
        {&d.cancel, VK_RETURN, 0, 1, "a focused push button takes Enter itself"},
        {&d.sound, VK_RETURN, 1, 0, "a check box does not"},
    };
    for (const Case& c : cases) {
        d.okClicks = d.cancelClicks = 0;
        if (!d.visible()) d.Show();
        c.focus->Focus();
        Press(c.key);
        EXPECT_EQ(d.okClicks, c.ok) << c.why;
        EXPECT_EQ(d.cancelClicks, c.cancel) << c.why;
    }
}

TEST_F(UiTest, MultiLineTextBoxKeepsEnter) {
    class Notes : public ui::Form {
    public:
        Notes() : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION, 0}), text(*this, 0, 0, 3000, 1500), ok(*this, 0, 1600, 1200, 400) {
            Move(0, 0, 3200, 2600);
            text.SetMultiLine(true);
            ok.SetDefault(true);
            ok.onClick = [this] { ++clicks; };
        }
        ui::TextBox text;
        ui::CommandButton ok;
        int clicks = 0;
    } notes;
    notes.Show();
    SetForegroundWindow(notes.hwnd());
    Pump();
    notes.text.Focus();
    Type(L"一");
    Press(VK_RETURN);
    Type(L"二");
    Pump();
    EXPECT_EQ(notes.clicks, 0);
    EXPECT_EQ(notes.text.text(), L"一\r\n二");
}

// --- modal dialogs -------------------------------------------------------------------------------------

TEST_F(UiTest, ShowModalReturnsTheResultAndTheFieldsAfterOk) {
    TovuriTestDialog d;
    ui::CenterForm(d);
    const int result = RunModal(d, {
        [&] { Type(L"朝の目覚まし"); },  // 12 bytes: the last character does not fit in 10
        [&] { PostKey(VK_TAB); },
        [&] { PostKey(VK_DOWN); },
        [&] { PostKey('S', false, true); },
        [&] { d.tune.Focus(); },
        [&] { PostKey(VK_DOWN); },
        [&] { d.volume.Focus(); },
        [&] { PostKey(VK_RIGHT); },
        [&] { d.name.Focus(); },
        [&] { PostKey(VK_RETURN); },
    });
    EXPECT_EQ(result, ui::kOk);
    EXPECT_EQ(d.okClicks, 1);
    EXPECT_FALSE(d.visible());
    EXPECT_EQ(d.result.name, L"朝の目覚ま");
    EXPECT_TRUE(d.result.daily);
    EXPECT_EQ(d.result.sound, 1);
    EXPECT_EQ(d.result.tune, 0);
    EXPECT_EQ(d.result.volume, 6);
}

TEST_F(UiTest, EscapeCancelsAndTheCallerGetsCancel) {
    TovuriTestDialog d;
    const int result = RunModal(d, {[&] { Type(L"abc"); }, [&] { PostKey(VK_ESCAPE); }});
    EXPECT_EQ(result, ui::kCancel);
    EXPECT_EQ(d.cancelClicks, 1);
    EXPECT_EQ(d.result.name, L"") << "nothing copied out without OK";
    // Closing with the window's own close box is a cancel too.
    EXPECT_EQ(RunModal(d, {[&] { PostMessageW(d.hwnd(), WM_CLOSE, 0, 0); }}), ui::kCancel);
    EXPECT_FALSE(d.loaded());
}

TEST_F(UiTest, TextBoxLimitCountsShiftJisBytes) {
    struct Case { std::wstring typed, kept; };
    const Case cases[] = {
        {L"abcdefghijkl", L"abcdefghij"},
        {L"あいうえおか", L"あいうえお"},
        {L"ｱｲｳｴｵｶｷｸｹｺｻ", L"ｱｲｳｴｵｶｷｸｹｺ"},  // half-width katakana: one byte each
        {L"abcあいうえ", L"abcあいう"},       // 3 + 6 bytes; the next would make 11
    };
    for (const Case& c : cases) {
        TovuriTestDialog d;
        d.Show();
        SetForegroundWindow(d.hwnd());
        Pump();
        d.name.Focus();
        Type(c.typed);
        Pump();
        EXPECT_EQ(d.name.text(), c.kept);
        EXPECT_LE(ui::Cp932Length(d.name.text()), 10);
    }
}

TEST_F(UiTest, NestedModalDialogGivesActivationBackToItsOwnerDialog) {
    TovuriTestDialog outer, inner;
    inner.Move(600, 600, 6240, 4920);
    outer.Load();
    inner.watched = outer.hwnd();
    bool outerDisabledMeanwhile = false;
    int innerResult = -2;
    HWND activeAfterInner = nullptr;
    bool outerEnabledAfter = false;
    const int result = RunModal(outer, {
        [&] {
            innerResult = RunModal(inner, {
                [&] { outerDisabledMeanwhile = !IsWindowEnabled(outer.hwnd()); },
                [&] { PostKey(VK_ESCAPE); },
            });
            activeAfterInner = GetActiveWindow();
            outerEnabledAfter = IsWindowEnabled(outer.hwnd()) != FALSE;
        },
        [&] { PostKey(VK_ESCAPE); },
    });
    EXPECT_EQ(innerResult, ui::kCancel);
    EXPECT_TRUE(outerDisabledMeanwhile);
    EXPECT_TRUE(outerEnabledAfter);
    EXPECT_EQ(inner.watchedEnabledAtHide, 1) << "the owner dialog is enabled before the inner one hides";
    EXPECT_EQ(activeAfterInner, outer.hwnd());
    EXPECT_EQ(result, ui::kCancel);
    EXPECT_EQ(outer.cancelClicks, 1) << "Escape after the inner dialog went to the outer one";
}

// --- control state -----------------------------------------------------------------------------------

TEST_F(UiTest, ControlsKeepTheirStateAcrossLoadAndUnload) {
    TovuriTestDialog d;
    ui::ScrollBar scroll(d, ui::Orientation::Horizontal, 240, 3400, 2400, 255);
    scroll.SetRange(0, 100);
    scroll.SetSmallChange(1);
    scroll.SetLargeChange(10);
    int scrolled = 0, tabChanges = 0;
    scroll.onChange = [&] { ++scrolled; };
    d.tabs.onChange = [&] { ++tabChanges; };
    d.days.SetListIndex(3);  // before the window exists
    d.tune.SetListIndex(2);
    d.sound.SetValue(1);
    d.Load();
    EXPECT_EQ(SendMessageW(d.days.hwnd(), LB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendMessageW(d.days.hwnd(), LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(d.tune.text(), L"ベル");
    EXPECT_EQ(SendMessageW(d.sound.hwnd(), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(d.volume.hwnd(), TBM_GETPOS, 0, 0), 5);
    EXPECT_EQ(SendMessageW(d.tabs.hwnd(), TCM_GETITEMCOUNT, 0, 0), 2);

    // Notifications from the windows reach the controls' events.
    SendMessageW(d.hwnd(), WM_HSCROLL, SB_PAGERIGHT, reinterpret_cast<LPARAM>(scroll.hwnd()));
    SendMessageW(d.hwnd(), WM_HSCROLL, SB_LINELEFT, reinterpret_cast<LPARAM>(scroll.hwnd()));
    SendMessageW(d.hwnd(), WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(scroll.hwnd()));
    SendMessageW(d.hwnd(), WM_HSCROLL, SB_LEFT, reinterpret_cast<LPARAM>(scroll.hwnd()));
    EXPECT_EQ(scrolled, 3) << "10, 9, 0, and no change the last time";
    EXPECT_EQ(scroll.value(), 0);
    d.tabs.Select(1);
    d.tabs.Select(1);
    EXPECT_EQ(tabChanges, 1);

    // What the user left in the windows is there after they are gone.
    SendMessageW(d.days.hwnd(), LB_SETCURSEL, 1, 0);
    SendMessageW(d.volume.hwnd(), TBM_SETPOS, TRUE, 8);
    d.Unload();
    EXPECT_EQ(d.days.listIndex(), 1);
    EXPECT_EQ(d.days.itemText(1), L"火曜日");
    EXPECT_EQ(d.volume.value(), 8);
    EXPECT_EQ(d.tabs.selected(), 1);
    d.Load();
    EXPECT_EQ(SendMessageW(d.days.hwnd(), LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessageW(d.tabs.hwnd(), TCM_GETCURSEL, 0, 0), 1);
}

// --- key preview ------------------------------------------------------------------------------------------

TEST_F(UiTest, KeyPreviewSeesEveryKeyFirstAndMayEatIt) {
    TovuriTestDialog d(true);
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump();
    // Eats Tab, the letters and digits, F2 and Alt; lets Enter and Escape through.
    d.eat = [](int vk) { return vk == VK_TAB || vk == 'S' || vk == '1' || vk == VK_F2 || vk == VK_MENU || vk == VK_DOWN; };

    d.hourly.Focus();
    struct Case { int vk; bool alt; };
    const Case keys[] = {{VK_TAB, false}, {VK_DOWN, false}, {'S', true}, {'1', false}, {VK_F2, false}, {VK_MENU, true}};
    for (const Case& k : keys) Press(k.vk, false, k.alt);
    EXPECT_EQ(d.previewed, (std::vector<int>{VK_TAB, VK_DOWN, 'S', '1', VK_F2, VK_MENU}));
    EXPECT_EQ(d.FocusedControl(), &d.hourly) << "Tab was eaten";
    EXPECT_EQ(d.group.selected(), 0) << "the arrow was eaten";
    EXPECT_EQ(d.sound.value(), 0) << "Alt+S was eaten";

    d.previewed.clear();
    d.name.Focus();
    Press(VK_ESCAPE);  // hides the dialog
    d.Show();
    d.name.Focus();
    Press(VK_RETURN);
    EXPECT_EQ(d.previewed, (std::vector<int>{VK_ESCAPE, VK_RETURN}));
    EXPECT_EQ(d.cancelClicks, 1) << "seen, not eaten, then handled";
    EXPECT_EQ(d.okClicks, 1);
}

// --- the last guard ---------------------------------------------------------------------------------------------

TEST_F(UiTest, ThrowingHandlersEndThereAndTheProgramGoesOn) {
    TovuriTestDialog d;
    d.Show();
    Pump();
    int clicks = 0;
    d.ok.onClick = [&] {
        ++clicks;
        throw std::runtime_error("handler");
    };
    d.ok.Click();
    d.ok.Click();
    EXPECT_EQ(clicks, 2);

    int ticks = 0;
    ui::Timer throwing(d, 10, true, [&] {
        ++ticks;
        throw 42;
    });
    const DWORD start = GetTickCount();
    while (ticks < 3 && GetTickCount() - start < 3000) Pump(1);
    EXPECT_GE(ticks, 3) << "the timer keeps ticking after a tick threw";
    EXPECT_FALSE(throwing.running());

    // And the dialog still works.
    d.cancel.Click();
    EXPECT_EQ(d.cancelClicks, 1);
}

// The key handling of the message loops and the controls' own procedures have the same last
// guard: the throw ends the handler, the loop and the dialog go on.
TEST_F(UiTest, ThrowsInKeyPreviewAndControlProceduresEndThere) {
    TovuriTestDialog d(true);
    int rightButtons = 0, focuses = 0;
    d.eat = [](int vk) -> bool {
        if (vk == VK_F2) throw std::runtime_error("key preview");
        return false;
    };
    d.days.onRightButton = [&] {
        ++rightButtons;
        throw std::runtime_error("list box");
    };
    d.tabs.onFocus = [&] {
        ++focuses;
        throw std::runtime_error("tab strip");
    };
    const int result = RunModal(d, {
        [&] { d.name.Focus(); },
        [&] { PostPlainKey(VK_F2); },  // through ShowModal's loop
        [&] {
            ui::DoEvents();
            PostPlainKey(VK_F2);  // through the loop that lets events run
            ui::DoEvents();
        },
        [&] { PostMessageW(d.days.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5)); },
        [&] { d.tabs.Focus(); },
        [&] { d.name.Focus(); },
        [&] { PostPlainKey(VK_ESCAPE); },
    });
    EXPECT_EQ(std::count(d.previewed.begin(), d.previewed.end(), VK_F2), 2);
    EXPECT_EQ(rightButtons, 1);
    EXPECT_EQ(focuses, 1);
    EXPECT_EQ(result, ui::kCancel);
    EXPECT_EQ(d.cancelClicks, 1) << "the dialog still answers its keys";
}

// A tick that throws in the middle of an update still ends it: the form paints again.
TEST_F(UiTest, AnUpdateCutShortByAThrowStillEnds) {
    class Counting : public ui::Form {
    public:
        Counting() : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW}), picture(*this) {
            Move(0, 0, 480, 480);
            picture.Move(0, 0, 480, 480);
        }
        ui::Image picture;
        int paints = 0;

    protected:
        void Paint(HDC dc) override {
            ++paints;
            ui::Form::Paint(dc);
        }
    } f;
    f.Show();
    Pump();
    bool threw = false;
    ui::Timer tick(f, 10, true, [&] {
        ui::UpdateScope update(f);
        f.picture.SetLeft(15);
        threw = true;
        throw std::runtime_error("tick");
    });
    const DWORD start = GetTickCount();
    while (!threw && GetTickCount() - start < 3000) Pump(1);
    tick.SetEnabled(false);
    ASSERT_TRUE(threw);
    Pump();
    f.paints = 0;
    f.picture.SetLeft(30);
    Pump();
    EXPECT_GE(f.paints, 1) << "a change after the failed tick is painted";
    f.Unload();
}

// --- handles -------------------------------------------------------------------------------------------------------

TEST_F(UiTest, RepeatedLoadAndUnloadLeaksNoHandles) {
    auto cycle = [] {
        TovuriTestDialog d;
        ui::ImageList images(16);
        ui::ButtonBar bar(d, images, 120, 3400, 2400, 420);
        ui::PictureBox box(d, 4500, 3300, 480, 480);
        images.Add(ui::LoadIconResource(1, 16));
        bar.AddButton(0, L"開く");
        box.surface().Clear(RGB(255, 0, 0));
        d.Show();
        Pump(2);
        d.Unload();
        d.Load();
        d.Unload();
    };
    cycle();  // the fonts the engine resolves once are made now
    const int gdi = ui::LiveHandles(ui::HandleKind::Gdi), dcs = ui::LiveHandles(ui::HandleKind::MemoryDC),
              icons = ui::LiveHandles(ui::HandleKind::Icon);
    for (int i = 0; i < 15; ++i) cycle();
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::MemoryDC), dcs);
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Icon), icons);

    // While loaded, each windowed control holds its font, and the form frees them at unload.
    TovuriTestDialog d;
    const int before = ui::LiveHandles(ui::HandleKind::Gdi);
    d.Load();
    EXPECT_GE(ui::LiveHandles(ui::HandleKind::Gdi), before + 11);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(d.ok.hwnd(), WM_GETFONT, 0, 0));
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    d.Unload();
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), before);
    EXPECT_EQ(GetObjectType(font), 0u);
}

// --- fonts, scale, pictures --------------------------------------------------------------------------------------------------

TEST_F(UiTest, MissingFaceFallsBackToAnInstalledJapaneseFace) {
    const std::wstring missing = L"存在しない書体 Kesomaru";
    ASSERT_FALSE(ui::FaceHasCharset(missing, DEFAULT_CHARSET));
    const ui::ResolvedFace r = ui::ResolveFontFace(missing);
    EXPECT_NE(r.face, missing);
    EXPECT_EQ(r.charset, SHIFTJIS_CHARSET);
    EXPECT_TRUE(ui::FaceHasCharset(r.face, SHIFTJIS_CHARSET)) << "the face has Japanese glyphs";
    EXPECT_NE(r.face[0], L'@');

    // A font made for the missing face is that face, and draws a Japanese character with ink.
    ui::Font font = ui::CreateFontFor(ui::FontSpec{missing, 12});
    ui::Surface s(40, 40);
    s.Clear(RGB(255, 255, 255));
    {
        ui::Selection sel(s.dc(), font.get());
        wchar_t face[LF_FACESIZE] = {};
        GetTextFaceW(s.dc(), LF_FACESIZE, face);
        EXPECT_EQ(std::wstring(face), r.face);
        SetTextColor(s.dc(), RGB(0, 0, 0));
        SetBkMode(s.dc(), TRANSPARENT);
        TextOutW(s.dc(), 2, 2, L"あ", 1);
    }
    int ink = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) ink += GetPixel(s.dc(), x, y) == RGB(0, 0, 0);
    EXPECT_GT(ink, 10);

    // An installed face stays as asked for.
    EXPECT_EQ(ui::ResolveFontFace(L"MS UI Gothic").face, L"MS UI Gothic");
    EXPECT_EQ(ui::ResolveFontFace(r.face).face, r.face);
}

TEST_F(UiTest, TwipsPerPixelIsRounded) {
    struct Case { int dpi, twips; };
    const Case cases[] = {{96, 15}, {120, 12}, {144, 10}, {168, 9}, {192, 8}, {0, 15}, {-5, 15}};
    for (const Case& c : cases) EXPECT_EQ(ui::TwipsPerPixelForDpi(c.dpi), c.twips) << c.dpi;

    ui::SetTwipsPerPixelForTest(9);
    EXPECT_EQ(ui::TwipsPerPixel(), 9);
    EXPECT_EQ(ui::ToPixels(90), 10);
    EXPECT_EQ(ui::ToPixels(94), 10);
    EXPECT_EQ(ui::ToTwips(10), 90);
    ui::SetTwipsPerPixelForTest(0);  // measured again: the virtual display is at 96 dpi
    EXPECT_EQ(ui::TwipsPerPixel(), 15);
}

TEST_F(UiTest, DrawnPictureBitmapIsSelectableElsewhere) {
    ui::Surface s(8, 8);
    s.Clear(RGB(255, 0, 0));
    const ui::Picture p = s.Image();
    ASSERT_TRUE(p);
    ui::Surface target(8, 8);
    p->Draw(target.dc(), 0, 0);  // selects the bitmap in the picture's kept context
    EXPECT_EQ(GetPixel(target.dc(), 3, 3), RGB(255, 0, 0));

    ui::MemoryDC other(CreateCompatibleDC(nullptr));
    const HGDIOBJ old = SelectObject(other.get(), p->bitmap());
    ASSERT_NE(old, nullptr) << "the bitmap is still held by the picture's context";
    EXPECT_EQ(GetPixel(other.get(), 3, 3), RGB(255, 0, 0));
    SelectObject(other.get(), old);

    ui::ImageList images(8);
    EXPECT_EQ(images.Add(p), 0);
    EXPECT_EQ(images.count(), 1);

    // And it draws again afterwards.
    target.Clear(RGB(0, 0, 0));
    p->Draw(target.dc(), 0, 0);
    EXPECT_EQ(GetPixel(target.dc(), 3, 3), RGB(255, 0, 0));
}

// --- drive, directory and file lists --------------------------------------------------------------------------------------

std::wstring TempDir() {
    wchar_t buf[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buf);
    return buf;
}

TEST_F(UiTest, FileListsShowTheDirectoryAndReportWhatCannotBeRead) {
    const std::wstring dir = TempDir() + L"ケソマル一覧";
    CreateDirectoryW(dir.c_str(), nullptr);
    CreateDirectoryW((dir + L"\\音").c_str(), nullptr);
    CreateDirectoryW((dir + L"\\絵").c_str(), nullptr);
    for (const wchar_t* f : {L"\\b.wav", L"\\A.WAV", L"\\c.txt"}) {
        HANDLE h = CreateFileW((dir + f).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        CloseHandle(h);
    }

    TovuriTestDialog d;
    ui::DriveList drives(d, 120, 3400, 1800, 330);
    ui::DirList dirs(d, 2000, 3400, 1800, 1200);
    ui::FileList files(d, 3900, 3400, 1800, 1200);
    d.Load();

    EXPECT_GT(drives.listCount(), 0);
    EXPECT_EQ(drives.SetDrive(L'C'), L"");
    EXPECT_EQ(drives.drive(), L'c');
    EXPECT_EQ(drives.text().substr(0, 2), L"c:");
    int driveChanges = 0;
    drives.onChange = [&] { ++driveChanges; };
    wchar_t unused = 0;
    const DWORD mask = GetLogicalDrives();
    for (int i = 25; i >= 3 && !unused; --i)
        if (!(mask & (1u << i))) unused = static_cast<wchar_t>(L'a' + i);
    ASSERT_NE(unused, 0);
    const std::wstring error = drives.SetDrive(unused);
    EXPECT_FALSE(error.empty());
    // The system's own words for the failure, as reading the drive directly gives them.
    const std::wstring root = std::wstring(1, unused) + L":\\";
    ASSERT_FALSE(GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(error, ui::SystemErrorText(GetLastError()));
    EXPECT_EQ(drives.drive(), L'c') << "the drive stays";
    EXPECT_EQ(driveChanges, 0);

    int dirChanges = 0;
    dirs.onChange = [&] { ++dirChanges; };
    ASSERT_EQ(dirs.SetPath(dir), L"");
    EXPECT_EQ(dirChanges, 1);
    const int open = dirs.openRow();
    EXPECT_EQ(dirs.listIndex(), open);
    EXPECT_EQ(dirs.rowPath(0).substr(1), L":\\");
    EXPECT_EQ(dirs.itemText(open), std::wstring(static_cast<std::size_t>(open) * 2, L' ') + L"ケソマル一覧");
    ASSERT_EQ(dirs.listCount(), open + 3);
    EXPECT_EQ(dirs.rowPath(open + 1), dir + L"\\絵");
    EXPECT_EQ(dirs.rowPath(open + 2), dir + L"\\音");
    EXPECT_FALSE(dirs.SetPath(dir + L"\\ない").empty());
    EXPECT_EQ(dirs.path(), dir);

    ASSERT_EQ(files.SetPath(dir), L"");
    files.SetPattern(L"*.wav;*.WAV");
    EXPECT_EQ(files.items(), (std::vector<std::wstring>{L"A.WAV", L"b.wav"}));
    files.SetPattern(L"*.txt");
    EXPECT_EQ(files.items(), (std::vector<std::wstring>{L"c.txt"}));
    EXPECT_FALSE(files.SetPath(dir + L"\\ない").empty());
    EXPECT_EQ(files.path(), dir);
    d.Unload();

    for (const wchar_t* f : {L"\\b.wav", L"\\A.WAV", L"\\c.txt"}) DeleteFileW((dir + f).c_str());
    RemoveDirectoryW((dir + L"\\音").c_str());
    RemoveDirectoryW((dir + L"\\絵").c_str());
    RemoveDirectoryW(dir.c_str());
}

// --- a look at the dialog ----------------------------------------------------------------------------------------------------

// Writes what the screen shows of a window to a 24-bit BMP file.
void SaveWindowShot(HWND hwnd, const std::wstring& path) {
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    ui::Surface shot(w, h);
    HDC screen = GetDC(nullptr);
    BitBlt(shot.dc(), 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    BITMAPINFOHEADER bi{sizeof bi, w, h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    const int stride = (w * 3 + 3) & ~3;
    std::vector<BYTE> bits(static_cast<std::size_t>(stride) * h);
    HBITMAP bmp = static_cast<HBITMAP>(GetCurrentObject(shot.dc(), OBJ_BITMAP));
    GetDIBits(shot.dc(), bmp, 0, h, bits.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    BITMAPFILEHEADER fh{0x4D42, static_cast<DWORD>(sizeof fh + sizeof bi + bits.size()), 0, 0, sizeof fh + sizeof bi};
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f) return;
    fwrite(&fh, sizeof fh, 1, f);
    fwrite(&bi, sizeof bi, 1, f);
    fwrite(bits.data(), 1, bits.size(), f);
    fclose(f);
}

TEST_F(UiTest, ScreenshotOfTheTestDialogWhenAskedFor) {
    wchar_t path[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"KESOMARU_UI_SHOT", path, MAX_PATH)) GTEST_SKIP() << "KESOMARU_UI_SHOT not set";
    TovuriTestDialog d;
    ui::ImageList images(16);
    ui::ButtonBar bar(d, images, 240, 3000, 1200, 420);
    ui::PictureBox box(d, 1560, 2880, 600, 600);
    box.SetBackColor(RGB(255, 255, 255));
    box.surface().SetFillColor(RGB(255, 255, 0));
    box.surface().Circle(18, 18, 12, RGB(0, 0, 128));
    images.Add(ui::LoadIconResource(1, 16));
    images.Add(ui::LoadIconResource(2, 16));
    bar.AddButton(0, L"開く");
    bar.AddButton(1, L"保存");
    d.Move(600, 600);
    d.name.SetText(L"朝の目覚まし");
    d.tune.SetListIndex(1);
    d.days.SetListIndex(2);
    d.Show();
    SetForegroundWindow(d.hwnd());
    Pump(20);
    SaveWindowShot(d.hwnd(), path);
    d.Unload();

    // The help viewer, a form of the engine too, on the program's help file.
    wchar_t top[MAX_PATH] = {};
    if (!GetEnvironmentVariableW(L"KESOMARU_TOP", top, MAX_PATH)) return;
    std::wstring help = std::wstring(L"Z:") + top + L"/resources/help/TOVURI95.HLP";
    for (wchar_t& c : help)
        if (c == L'/') c = L'\\';
    OpenHelpViewer(nullptr, help, 18000);
    Pump(20);
    SaveWindowShot(HelpViewerWindow(), std::wstring(path) + L".help.bmp");
    CloseHelpViewer();
}

// --- dialogs declared as tables ------------------------------------------------------------------

// The form builds what its table names and lays it out (a frame's members in the frame's
// twips, the tab order as written); a member of the form's own is laid out beside the built
// ones. Code finds a control by its name, and a table that does not match its form, or a
// name or class it does not hold, is refused.
TEST_F(UiTest, AFormIsBuiltFromItsTableAndFindsItsControlsByName) {
    using K = ui::ControlKind;
    struct Tabled : ui::Form {
        Tabled() : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION}) {}
        ui::CheckBox check{*this, 0, 0, 0, 0};  // the form's own
        std::vector<ui::ControlRow> rows{
            {L"ok", K::CommandButton, nullptr, -1, 120, 2400, 1200, 375, L"&OK", &kFont, 0},
            {L"frame", K::Frame, nullptr, -1, 120, 600, 3000, 1200, L"Size", &kFont, 1},
            {L"opt", K::OptionButton, L"frame", 0, 120, 300, 1200, 375, L"&Small", &kFont, 2},
            {L"opt", K::OptionButton, L"frame", 1, 1500, 300, 1200, 375, L"&Large", &kFont, 3},
            {L"check", K::CheckBox, nullptr, -1, 120, 120, 2400, 375, L"&Always", &kFont, 4},
            {L"label", K::Label, nullptr, -1, 120, 1900, 2000, 255, L"Note", &kFont, -1},
            {L"other", K::OptionButton, nullptr, -1, 120, 2000, 1200, 300, L"O&ther", &kFont, 5, L"opt"},
        };
        void BuildIt() { Build(rows, {{L"check", check}}); }
    };

    Tabled d;
    d.Move(0, 0, 4500, 3600);
    d.BuildIt();
    d.Show();
    auto& second = d.Get<ui::OptionButton>(L"opt", 1);
    RECT r;
    GetWindowRect(second.hwnd(), &r);
    MapWindowPoints(nullptr, d.hwnd(), reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, ui::ToPixels(120 + 1500)) << "in the frame's twips";
    EXPECT_EQ(r.top, ui::ToPixels(600 + 300));
    EXPECT_EQ(second.frame(), &d.Get<ui::Frame>(L"frame"));
    EXPECT_EQ(d.Get<ui::Label>(L"label").left(), 120);
    EXPECT_EQ(d.Get<ui::Label>(L"label").caption(), L"Note");
    EXPECT_EQ(&d.Get<ui::CheckBox>(L"check"), &d.check);
    EXPECT_EQ(d.check.left(), 120) << "the form's own member is laid out too";
    auto& ok = d.Get<ui::CommandButton>(L"ok");
    EXPECT_EQ(ok.font().face, L"MS UI Gothic");
    // An array of option buttons is one group, and a row may join another's.
    const auto& members = d.Group(L"opt").members();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[2], &d.Get<ui::OptionButton>(L"other"));
    d.Group(L"opt").Select(2);
    EXPECT_FALSE(second.value());
    EXPECT_TRUE(d.Get<ui::OptionButton>(L"other").value());
    // The tab order is the table's, not the order of making.
    SetForegroundWindow(d.hwnd());
    ok.Focus();
    // Tab stops at the chosen option of a group only.
    for (const Windowed* next :
         std::initializer_list<const Windowed*>{&d.check, &d.Get<ui::OptionButton>(L"other"), &ok, &d.check}) {
        PostPlainKey(VK_TAB);
        ui::DoEvents();
        EXPECT_EQ(d.FocusedControl(), next);
    }
    EXPECT_THROW(d.Get<ui::CheckBox>(L"ok"), std::logic_error) << "of another class";
    EXPECT_THROW(d.Get<ui::CheckBox>(L"gone"), std::logic_error) << "a name the table lacks";
    EXPECT_THROW(d.Get<ui::OptionButton>(L"opt", 2), std::logic_error) << "an index the array lacks";
    EXPECT_THROW(d.Group(L"gone"), std::logic_error);
    EXPECT_THROW(d.BuildIt(), std::logic_error) << "built once";
    d.Unload();

    struct Bad {
        const char* what;
        std::function<void(Tabled&)> spoil;
    };
    const Bad bad[] = {
        {"a given control of another kind", [](Tabled& t) { t.rows[4].kind = K::TextBox; }},
        {"a frame that is not there", [](Tabled& t) { t.rows[2].frame = L"nowhere"; }},
        {"a given control without a row", [](Tabled& t) { t.rows.erase(t.rows.begin() + 4); }},
        {"a caption for a control that has none", [](Tabled& t) { t.rows.push_back({L"img", K::Image, nullptr, -1, 0, 0, 1, 1, L"x", nullptr, -1}); }},
        {"a button bar, which needs its images, not given", [](Tabled& t) { t.rows.push_back({L"bar", K::ButtonBar, nullptr, -1, 0, 0, 1, 1, nullptr, nullptr, 6}); }},
        {"a control of the dialog's own class not given", [](Tabled& t) { t.rows.push_back({L"own", K::Own, nullptr, -1, 0, 0, 1, 1, nullptr, nullptr, 6}); }},
    };
    for (const Bad& b : bad) {
        Tabled t;
        b.spoil(t);
        EXPECT_THROW(t.BuildIt(), std::logic_error) << b.what;
    }
}

// A page of a form builds a table of its own into its frame: rows without a frame stand in
// the page's frame, and a windowed control of the page's own class is given by name.
TEST_F(UiTest, APageBuildsItsOwnTableIntoItsFrame) {
    using K = ui::ControlKind;
    ui::Form f(ui::FormStyle{WS_POPUP | WS_CAPTION});
    f.Move(0, 0, 6000, 4000);
    ui::Frame frame(f, 600, 300, 4000, 3000);
    ui::PictureBox own(f, 0, 0, 0, 0);
    const ui::ControlRow rows[] = {
        {L"name", K::TextBox, nullptr, -1, 120, 240, 2000, 330, nullptr, nullptr, 0},
        {L"note", K::Label, nullptr, -1, 120, 900, 1000, 255, L"Note", nullptr, -1},
        {L"model", K::Own, nullptr, -1, 2400, 240, 900, 600, nullptr, nullptr, 1},
        {L"tabs", K::TabStrip, nullptr, -1, 120, 1500, 2000, 900, nullptr, nullptr, 2},
        {L"speed", K::Slider, nullptr, -1, 2400, 1500, 1200, 400, nullptr, nullptr, 3},
    };
    const ui::ControlSlot given[] = {{L"model", own}};
    ui::ControlSet page(f, rows, given, &frame);
    ASSERT_TRUE(f.Load());
    for (const char* what : {"name", "model", "speed"}) {
        const std::wstring name(what, what + std::strlen(what));
        auto& w = page.Get<ui::Windowed>(name.c_str());
        const ui::ControlRow& row = *std::find_if(std::begin(rows), std::end(rows),
                                                  [&](const ui::ControlRow& r) { return name == r.name; });
        RECT r;
        GetWindowRect(w.hwnd(), &r);
        MapWindowPoints(nullptr, f.hwnd(), reinterpret_cast<POINT*>(&r), 2);
        EXPECT_EQ(r.left, ui::ToPixels(600 + row.left)) << what << " in the page's frame";
        EXPECT_EQ(r.top, ui::ToPixels(300 + row.top)) << what;
        EXPECT_EQ(w.frame(), &frame) << what;
    }
    EXPECT_EQ(page.Get<ui::Label>(L"note").left(), 600 + 120) << "a windowless one at the frame's place";
    EXPECT_EQ(&page.Get<ui::PictureBox>(L"model"), &own);
    frame.SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(page.Get<ui::TextBox>(L"name").hwnd())) << "it hides with its frame";
    f.Unload();
}

}  // namespace
}  // namespace kesomaru
