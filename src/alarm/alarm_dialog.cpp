#include "alarm/alarm_dialog.h"

#include "alarm/alarm_check.h"
#include "alarm/alarm_state.h"
#include "character/character_window.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/strings.h"
#include "host/host.h"
#include "talk/balloon.h"
#include "ui/control_table.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <memory>

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 11.25};
const ui::FontSpec kTabFont{L"ＭＳ ゴシック", 9.75};
const ui::FontSpec kCaptionFont{L"ＭＳ ゴシック", 12};
const ui::FontSpec kTimeFont{L"ＭＳ ゴシック", 36, true};
const ui::FontSpec kPanelFont{L"MS Sans Serif", 24};

constexpr double kButtonWidth = 1300, kButtonHeight = 375;
constexpr double kButtonMargin = 120;  // below the buttons, as above the frame
constexpr int kHelpContext = 18000;
const COLORREF kPanelColor = RGB(0x80, 0xFF, 0xFF);  // &H00FFFF80&
const COLORREF kTimeBlue = RGB(0, 0, 255);            // &H00FF0000&
const COLORREF kPressed = RGB(80, 80, 80);
const COLORREF kRaised = RGB(255, 255, 255);

const wchar_t kBadTime[] = L"時間の指定方法が正しくありません。";

std::unique_ptr<TovuriT> g_alarmForm;
FileChooser g_fileDialog;

// The number at the front of a text, as the old Val read it: digits up to the first
// other character, 0 when there are none.
int LeadingNumber(const std::wstring& text) {
    int v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') break;
        v = v * 10 + (c - L'0');
    }
    return v;
}

std::wstring TwoDigits(int n) {
    const std::wstring s = L"0" + std::to_wstring(n);
    return s.substr(s.size() - 2);
}

}  // namespace

void BorderLabel::Paint(HDC dc) const {
    ui::Label::Paint(dc);
    if (!visible()) return;
    RECT r{ui::ToPixels(left()), ui::ToPixels(top()), ui::ToPixels(left() + width()), ui::ToPixels(top() + height())};
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

std::wstring FormatTimeHM(int hour, int minute) { return TwoDigits(hour) + L":" + TwoDigits(minute); }

namespace {

using K = ui::ControlKind;

// Every control of the dialog, in twips in the window's client area, made in this order
// (windowless ones are drawn in it: the time over its panel). The decorations drawn
// around the tabs (the twenty lines) are placed by the showing.
const ui::ControlRow kAlarmTable[] = {
    // name                 kind              frame    index left  top   width height caption          font           tab
    {L"Frame1",             K::Frame,         nullptr, -1,  120,  120,  6360, 2640,  nullptr,         &kGothic,      0},
    {L"Label2",             K::Label,         nullptr, -1,  300,  660,  2295, 765,   nullptr,         &kPanelFont,   -1},
    {L"TOVURIT_PNL_TIME",   K::Label,         nullptr, 1,   510,  675,  1965, 675,   L"00:00",        &kTimeFont,    -1},
    {L"TOVURIT_PNL_TIME",   K::Label,         nullptr, 0,   540,  690,  1935, 690,   L"00:00",        &kTimeFont,    -1},
    {L"TOVURIT_TIME_LBL",   K::Label,         nullptr, -1,  300,  660,  2295, 735,   nullptr,         nullptr,       -1},
    {L"Label1",             K::Label,         nullptr, 1,   2760, 720,  375,  285,   L"時",           &kCaptionFont, -1},
    {L"Label1",             K::Label,         nullptr, 0,   2760, 1140, 375,  285,   L"分",           &kCaptionFont, -1},
    {L"TOVURIT_PNL_SCRL1",  K::ScrollBar,     nullptr, -1,  3180, 720,  1755, 285,   nullptr,         nullptr,       1},
    {L"TOVURIT_PNL_SCRL2",  K::ScrollBar,     nullptr, -1,  3180, 1140, 1755, 285,   nullptr,         nullptr,       2},
    {L"TOVURIT_HELP",       K::CommandButton, nullptr, -1,  5160, 1080, 1155, 375,   L"ﾍﾙﾌﾟ(&H)",     &kGothic,      3},
    {L"Image1",             K::Image,         nullptr, -1,  5520, 480,  480,  480,   nullptr,         nullptr,       -1},
    {L"TOVURIT_PNL_Opt",    K::OptionButton,  nullptr, 1,   300,  1740, 1000, 375,   L"無効",         &kGothic,      4},
    {L"TOVURIT_PNL_Opt",    K::OptionButton,  nullptr, 2,   1200, 1740, 1000, 375,   L"一度",         &kGothic,      5},
    {L"TOVURIT_PNL_Opt",    K::OptionButton,  nullptr, 3,   2100, 1740, 1000, 375,   L"毎日",         &kGothic,      6},
    {L"TOVURIT_PNL_COMBO1", K::TypedComboBox,     nullptr, -1,  3180, 1740, 3135, 345,   nullptr,         &kGothic,      7},
    {L"TOVURIT_PNL_CHKW",   K::CheckBox,      nullptr, -1,  300,  2240, 1515, 375,   L"サウンド",     &kGothic,      8},
    {L"TOVURIT_PNL_WAVTEXT", K::TextBox,      nullptr, -1,  1860, 2280, 4455, 330,   nullptr,         &kGothic,      9},
    {L"TOVURIT_PNL_OPEN",   K::CommandButton, nullptr, -1,  240,  2880, kButtonWidth, kButtonHeight, L"参照(&F)",   &kGothic, 10},
    {L"TOVURIT_PNL_EFFECT", K::CommandButton, nullptr, -1,  1740, 2880, kButtonWidth, kButtonHeight, L"テスト(&T)", &kGothic, 11},
    {L"TOVURIT_PNL_OK",     K::CommandButton, nullptr, -1,  3480, 2880, kButtonWidth, kButtonHeight, L"&OK",        &kGothic, 12},
    {L"TOVURIT_PNL_CANCEL", K::CommandButton, nullptr, -1,  5040, 2880, kButtonWidth, kButtonHeight, L"ｷｬﾝｾﾙ",      &kGothic, 13},
    // The five tabs above the time and their numbers.
    {L"TimerNo",  K::Image, nullptr, 1, 2940, 300, 315, 300, nullptr, nullptr, -1},
    {L"TimerNo",  K::Image, nullptr, 2, 3360, 300, 315, 300, nullptr, nullptr, -1},
    {L"TimerNo",  K::Image, nullptr, 3, 3780, 300, 315, 300, nullptr, nullptr, -1},
    {L"TimerNo",  K::Image, nullptr, 4, 4200, 300, 315, 300, nullptr, nullptr, -1},
    {L"TimerNo",  K::Image, nullptr, 5, 4620, 300, 315, 300, nullptr, nullptr, -1},
    {L"TimerNoL", K::Label, nullptr, 1, 3000, 360, 195, 195, L"1", &kTabFont, -1},
    {L"TimerNoL", K::Label, nullptr, 2, 3420, 360, 195, 195, L"2", &kTabFont, -1},
    {L"TimerNoL", K::Label, nullptr, 3, 3840, 360, 195, 195, L"3", &kTabFont, -1},
    {L"TimerNoL", K::Label, nullptr, 4, 4260, 360, 195, 195, L"4", &kTabFont, -1},
    {L"TimerNoL", K::Label, nullptr, 5, 4680, 360, 195, 195, L"5", &kTabFont, -1},
};

}  // namespace

TovuriT::TovuriT(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true,
                             nullptr, true, /*hiddenOwner*/ true}),
      // Made before the table's controls, so drawn below the time over it.
      Label2(*this),
      lines_{ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this),
             ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this),
             ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this),
             ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this), ui::Line(*this)},
      icon_(icon) {
    Move(0, 0, 6690, 3585);
    SetCaption(L"アラームセット");
    Build(kAlarmTable, {{L"Label2", Label2}});

    // What a row does not hold: how the labels draw, the colours of the time panel, the
    // scroll ranges, the default and cancel buttons. Then the handlers, by name.
    for (int i = 1; i <= 5; ++i) {
        ui::Label& n = Get<ui::Label>(L"TimerNoL", i);
        n.SetAlignment(2);
        n.SetTransparent(true);
        n.SetWordWrap(false);
    }
    for (ui::Line& l : lines_) l.SetBorderWidth(1);
    Label2.SetBackColor(kPanelColor);
    TimeLayer(1).SetForeColor(RGB(255, 255, 255));
    TimeLayer(0).SetForeColor(kTimeBlue);
    for (ui::Label* l : {&TimeLayer(1), &TimeLayer(0), &Get<ui::Label>(L"Label1", 1), &Get<ui::Label>(L"Label1", 0)}) {
        l->SetTransparent(true);
        l->SetWordWrap(false);
    }
    Get<ui::Label>(L"TOVURIT_TIME_LBL").SetTransparent(true);
    auto& hours = Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1");
    auto& minutes = Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2");
    hours.SetRange(0, 23);
    hours.SetLargeChange(1);
    minutes.SetRange(0, 59);
    minutes.SetLargeChange(10);
    auto& ok = Get<ui::CommandButton>(L"TOVURIT_PNL_OK");
    auto& cancel = Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL");
    ok.SetDefault(true);
    cancel.SetCancel(true);

    hours.onChange = [this, &hours] {
        Current().hour = static_cast<std::int16_t>(hours.value());
        TimeChanged();
    };
    minutes.onChange = [this, &minutes] {
        Current().minute = static_cast<std::int16_t>(minutes.value());
        TimeChanged();
    };
    ui::OptionGroup& kinds = Group(L"TOVURIT_PNL_Opt");
    kinds.onChange = [this, &kinds] {
        const int i = kinds.selected();
        if (i >= 0) Current().kind = static_cast<std::int16_t>(i + 1);
    };
    auto& phrase = Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1");
    phrase.onClick = [this, &phrase] {
        // The edit part takes the picked item only after this notification: read the item.
        const int i = phrase.listIndex();
        Current().message = i >= 0 ? phrase.itemText(i) : phrase.text();
    };
    phrase.onChange = [this, &phrase] { Current().message = phrase.text(); };
    auto& sound = Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT");
    sound.onChange = [this, &sound] { Current().sound = sound.text(); };
    auto& soundCheck = Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW");
    soundCheck.onClick = [this, &soundCheck] { Current().soundCheck = static_cast<std::int16_t>(soundCheck.value()); };
    Get<ui::CommandButton>(L"TOVURIT_PNL_OPEN").onClick = [this] { Browse(); };
    Get<ui::CommandButton>(L"TOVURIT_PNL_EFFECT").onClick = [this] { TestSound(); };
    ok.onClick = [this] { Ok(); };
    cancel.onClick = [this] { Unload(); };
    Get<ui::CommandButton>(L"TOVURIT_HELP").onClick = [] {
        host::help().ShowHelpContext(CharacterWindow().hwnd(), HelpFilePath, kHelpContext);
    };
}

TovuriT::~TovuriT() {
    Unload();
}

void TovuriT::OnLoad() {
    if (icon_) {
        SetIcon(icon_);
        Get<ui::Image>(L"Image1").SetPicture(ui::PictureFromIcon(icon_));
    }
    // The size was made for a caption and border thinner than most systems draw today:
    // where they are thicker, the window grows so that the row of buttons shows whole.
    const auto& ok = Get<ui::CommandButton>(L"TOVURIT_PNL_OK");
    const double room = ok.top() + ok.height() + kButtonMargin;
    if (ScaleHeight() < room) SetHeight(Height() + room - ScaleHeight());
    ui::CenterForm(*this);

    dialogOpen_.emplace();

    for (int n = 1; n <= kAlarmCount; ++n) {
        const AlarmEntry& a = Alarms[n];
        AlarmCopy& c = copies_[n - 1];
        c.time = a.TimeHM;
        c.hour = static_cast<std::int16_t>(LeadingNumber(a.TimeHM.substr(0, 2)));
        c.minute = static_cast<std::int16_t>(LeadingNumber(a.TimeHM.size() >= 2 ? a.TimeHM.substr(a.TimeHM.size() - 2) : a.TimeHM));
        c.message = a.Message;
        c.sound = a.Soundfile;
        c.soundCheck = a.SoundCheck;
        c.armed = a.Armed;
        c.kind = a.TimerSetType;
    }

    auto& phrases = Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1");
    phrases.Clear();
    for (const std::wstring& phrase : AlarmPhrases) phrases.AddItem(phrase);

    if (AlarmNo < 1 || AlarmNo > kAlarmCount) AlarmNo = 1;  // only an outside change could break it
    DrawAlarmTabs(AlarmNo);
    SelectAlarm(AlarmNo);
    ShowTime();
}

void TovuriT::OnUnload() { dialogOpen_.reset(); }

void TovuriT::SelectAlarm(int n) {
    if (n < 1 || n > kAlarmCount) return;
    AlarmNo = static_cast<std::int16_t>(n);
    DrawAlarmTabs(n);
    // Copied first: each control's handler writes into the copy while the next is set.
    const AlarmCopy c = copies_[n - 1];
    Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").SetValue(c.hour);
    Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").SetValue(c.minute);
    Get<ui::ComboBox>(L"TOVURIT_PNL_COMBO1").SetText(c.message);
    Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").SetText(c.sound);
    Get<ui::CheckBox>(L"TOVURIT_PNL_CHKW").SetValue(c.soundCheck != 0 ? 1 : 0);
    Group(L"TOVURIT_PNL_Opt").Select(c.kind - 1);
    // What the controls wrote back is the same, save a time the scroll bars could not
    // show; the page shows the stored time, so that OK can name a bad one.
    copies_[n - 1] = c;
    ShowTime();
}

void TovuriT::DrawAlarmTabs(int n) {
    for (int i = 1; i <= 5; ++i) {
        const auto& t = Get<ui::Image>(L"TimerNo", i);
        const double l = t.left(), tp = t.top(), w = t.width(), h = t.height();
        const COLORREF lit = i == n ? kPressed : kRaised, shade = i == n ? kRaised : kPressed;
        O3DL(4 * i - 3).Set(l, tp, l + w, tp);
        O3DL(4 * i - 3).SetColor(lit);
        O3DL(4 * i - 2).Set(l, tp, l, tp + h);
        O3DL(4 * i - 2).SetColor(lit);
        O3DL(4 * i - 1).Set(l + w, tp, l + w, tp + h);
        O3DL(4 * i - 1).SetColor(shade);
        O3DL(4 * i).Set(l, tp + h, l + w, tp + h);
        O3DL(4 * i).SetColor(shade);
    }
}

void TovuriT::TimeChanged() {
    AlarmCopy& c = Current();
    c.time = FormatTimeHM(c.hour, c.minute);
    ShowTime();
}

void TovuriT::ShowTime() {
    const std::wstring& t = Current().time;
    TimeLayer(1).SetCaption(t);
    TimeLayer(0).SetCaption(t);
}

void TovuriT::SetTimeToNow() {
    const LocalTime now = host::clock().Now();
    Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL1").SetValue(now.hour);
    Get<ui::ScrollBar>(L"TOVURIT_PNL_SCRL2").SetValue(now.minute);
    // The bars may already stand there while the text holds a time they cannot show.
    TimeChanged();
}

void TovuriT::OnMouseDown(int button, int, double x, double y) {
    for (int i = 1; i <= 5; ++i)
        if (Get<ui::Image>(L"TimerNo", i).Contains(x, y) || Get<ui::Label>(L"TimerNoL", i).Contains(x, y)) {
            SelectAlarm(i);
            return;
        }
    if (button == 1 && Get<ui::Label>(L"TOVURIT_TIME_LBL").Contains(x, y)) SetTimeToNow();
}

bool TovuriT::OnKeyDown(int vk, int shift) {
    if (shift == 2) {
        if (vk >= '1' && vk <= '5') {
            SelectAlarm(vk - '0');
            return true;
        }
        if (vk >= VK_NUMPAD1 && vk <= VK_NUMPAD5) {
            SelectAlarm(vk - VK_NUMPAD0);
            return true;
        }
    }
    return FunctionKeys(vk, shift);
}

void TovuriT::Browse() {
    if (!showFileDialog) return;
    if (const ChosenFile chosen = showFileDialog({kSoundFiles, CurrentDir()}))
        Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").SetText(UpperText(*chosen));
}

void TovuriT::TestSound() {
    // Whether or not the sound is switched on for the alarm: this is the way to hear it.
    if (!host::programs().PlayWave(Get<ui::TextBox>(L"TOVURIT_PNL_WAVTEXT").text())) host::programs().Beep();
}

void TovuriT::Ok() {
    for (const AlarmCopy& c : copies_) {
        int due = 0;
        if (!ParseTimeHM(c.time, due)) {
            host::prompts().ShowMessage(hwnd(), kBadTime, kAppTitle, MB_OK);
            return;
        }
    }
    for (int n = 1; n <= kAlarmCount; ++n) {
        const AlarmCopy& c = copies_[n - 1];
        AlarmEntry& a = Alarms[n];
        a.TimeHM = c.time;
        a.Message = c.message;
        a.Soundfile = c.sound;
        a.SoundCheck = c.soundCheck;
        a.TimerSetType = c.kind;
    }
    // Start-up's rule: an alarm whose minute has not fully passed fires today.
    ArmAlarms(host::clock().SecondsSinceMidnight());
    Unload();
}

void SetAlarmFileDialog(FileChooser show) { g_fileDialog = std::move(show); }

void AlarmDialogCommand() {
    CloseBalloonIfUp();
    if (g_alarmForm && g_alarmForm->loaded()) {
        // Asked for again from the balloon or the tray while it is up: bring it back.
        ShowWindow(g_alarmForm->hwnd(), SW_RESTORE);
        SetForegroundWindow(g_alarmForm->hwnd());
        return;
    }
    const TovuriC& c = CharacterWindow();
    HICON icon = c.loaded() ? reinterpret_cast<HICON>(SendMessageW(c.hwnd(), WM_GETICON, ICON_BIG, 0)) : nullptr;
    g_alarmForm = std::make_unique<TovuriT>(icon);
    g_alarmForm->showFileDialog = g_fileDialog;
    if (g_alarmForm->Load()) g_alarmForm->ShowModal();
    g_alarmForm.reset();
}

TovuriT* AlarmForm() { return g_alarmForm && g_alarmForm->loaded() ? g_alarmForm.get() : nullptr; }

}  // namespace kesomaru
