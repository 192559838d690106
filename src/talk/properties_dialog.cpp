#include "talk/properties_dialog.h"

#include "character/character_window.h"
#include "character/patrol_state.h"
#include "core/paths.h"
#include "core/state.h"
#include "host/desktop_settings.h"
#include "host/host.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/start_with_windows.h"
#include "talk/talk_state.h"
#include "ui/control_table.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <cmath>
#include <memory>
#include <utility>

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 11.25};
const ui::FontSpec kFrameFont{L"ＭＳ ゴシック", 9.75};
const ui::FontSpec kOkFont{L"MS Sans Serif", 8.25};

constexpr double kCheckWidth = 3435, kCheckHeight = 375;
// The boxes below the frame are as wide as the frame.
constexpr double kWideCheckWidth = 4575;
constexpr double kButtonTop = 4800;
constexpr double kButtonWidth = 1245, kButtonHeight = 375;
// The option buttons are as tall as the check boxes and as wide as the room to the next one.
constexpr double kOptionHeight = 375;
constexpr int kHelpContext = 30000;
constexpr std::int32_t kDelayMax = 3600;

const wchar_t kDelayMessage[] = L"0～3600の数字で入力してネ！";
const wchar_t kRunWriteMessage[] = L"スタートアップに登録できませんでした。";
const wchar_t kRunDeleteMessage[] = L"スタートアップから外せませんでした。";

std::unique_ptr<TovuriP> g_properties;

std::int16_t Flag(bool on) { return on ? kTrue : kFalse; }

}  // namespace

// --- the delay field --------------------------------------------------------------

ui::Windowed::Kind DelayBox::Describe() const {
    Kind k = ui::TextBox::Describe();
    k.style |= ES_RIGHT;
    return k;
}

void DelayBox::Created() {
    ui::TextBox::Created();
    Send(EM_LIMITTEXT, 4);  // characters, so full-width digits count one each
}

void DelayBox::Command(int code) {
    // Posted, so that a click into the field, which places the caret after the focus
    // came, does not undo the selection.
    if (code == EN_SETFOCUS && hwnd()) PostMessageW(hwnd(), EM_SETSEL, 0, -1);
    ui::TextBox::Command(code);
}

DelayText ReadDelayText(const std::wstring& text, double& value) {
    std::wstring t;
    for (wchar_t c : text) {
        if (c >= L'０' && c <= L'９') c = static_cast<wchar_t>(L'0' + (c - L'０'));
        else if (c == L'－') c = L'-';
        else if (c == L'＋') c = L'+';
        else if (c == L'．') c = L'.';
        else if (c == L'\u3000' || c == L'\t') c = L' ';
        t.push_back(c);
    }
    const std::size_t first = t.find_first_not_of(L' ');
    if (first == std::wstring::npos) return DelayText::NotNumber;
    t = t.substr(first, t.find_last_not_of(L' ') - first + 1);

    std::size_t i = 0;
    bool negative = false;
    if (t[i] == L'+' || t[i] == L'-') negative = t[i++] == L'-';
    double v = 0, scale = 1;
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const wchar_t c = t[i];
        if (c >= L'0' && c <= L'9') {
            ++digits;
            if (point) {
                scale /= 10;
                v += (c - L'0') * scale;
            } else {
                v = v * 10 + (c - L'0');
            }
        } else if (c == L'.' && !point) {
            point = true;
        } else {
            return DelayText::NotNumber;
        }
    }
    if (digits == 0) return DelayText::Unfinished;
    value = negative ? -v : v;
    return DelayText::Number;
}

std::int32_t BalloonWidthForType(int type) {
    switch (type) {
    case 2: return 2200;
    case 3: return 3000;
    default: return 1440;
    }
}

// --- the dialog --------------------------------------------------------------------

namespace {

using ui::ControlKind;
using K = ControlKind;

// Every control of the dialog: the figures it is laid out from, written once. Places are
// twips in the window's client area, or in the frame's for the balloon sizes.
constexpr double kW = kCheckWidth, kH = kCheckHeight;
const ui::ControlRow kPropertiesTable[] = {
    // name                  kind            frame      index left  top   width  height  caption                                 font        tab
    {L"CharaTop",            K::CheckBox,    nullptr,   -1,   360,  420,  kW,    kH,     L"いつも見えてる(&T)",                  &kGothic,    0},
    {L"TovuriP_ScrenSaver",  K::CheckBox,    nullptr,   -1,   360,  840,  kW,    kH,     L"ｽｸﾘｰﾝｾｰﾊﾞｰの起動代行(&S)",           &kGothic,    1},
    {L"TovuriP_RandomMsg",   K::CheckBox,    nullptr,   -1,   360,  1260, kW,    kH,     L"たまにひとりごとを言う(&R)",          &kGothic,    2},
    {L"Label1",              K::Label,       nullptr,   0,    360,  1860, 2655,  255,    L"ふきだし自動復帰時間(&W)",            &kGothic,    -1},
    {L"AutoRerunTime",       K::TextBox,     nullptr,   -1,   3120, 1800, 735,   330,    nullptr,                                 &kGothic,    3},
    {L"Label1",              K::Label,       nullptr,   1,    3960, 1860, 435,   255,    L"秒",                                   &kGothic,    -1},
    {L"Frame2",              K::Frame,       nullptr,   -1,   360,  2280, 4575,  1395,   L"ふきだしの大きさ",                    &kFrameFont, 4},
    {L"FukidashiSise",       K::OptionButton, L"Frame2", 0,   240,  360,  4215,  kOptionHeight, L"文字数によりサイズを自動調整する(&A)", &kFrameFont, 5},
    {L"FukidashiSise",       K::OptionButton, L"Frame2", 1,   240,  840,  1095,  kOptionHeight, L"標準(&N)",                 &kFrameFont, 6},
    {L"FukidashiSise",       K::OptionButton, L"Frame2", 2,   1440, 840,  1335,  kOptionHeight, L"大きい(&L)",               &kFrameFont, 7},
    {L"FukidashiSise",       K::OptionButton, L"Frame2", 3,   2880, 840,  1575,  kOptionHeight, L"特大(&H)",                 &kFrameFont, 8},
    // These two have no mnemonic (W, the natural one for the second, is the delay field's).
    {L"AllMonitorsCheck",    K::CheckBox,    nullptr,   -1,   360,  3780, kWideCheckWidth, kH, L"全モニターを巡回",                &kGothic,    9},
    {L"StartWithWindows",    K::CheckBox,    nullptr,   -1,   360,  4200, kWideCheckWidth, kH, L"Windows の起動時にパトロール開始", &kGothic,    10},
    {L"TOVURIP_OK",          K::CommandButton, nullptr, -1,   360,  kButtonTop, kButtonWidth, kButtonHeight, L"&OK",             &kOkFont,    11},
    {L"TOVURIT_PNL_CANCEL",  K::CommandButton, nullptr, -1,   1980, kButtonTop, kButtonWidth, kButtonHeight, L"ｷｬﾝｾﾙ",           &kGothic,    12},
    {L"TOVURIP_HELP",        K::CommandButton, nullptr, -1,   3660, kButtonTop, kButtonWidth, kButtonHeight, L"ﾍﾙﾌﾟ(&H)",        &kGothic,    13},
};

}  // namespace

namespace {

// The check boxes that each show one stored on/off value: any value but 0 shows checked,
// and OK stores -1 or 0 as the box ends.
struct FlagBox {
    const wchar_t* box;
    std::int16_t* value;
};
const FlagBox kFlagBoxes[] = {
    {L"CharaTop", &TopWindowCheck},
    {L"TovuriP_ScrenSaver", &ScreenSaver},
    {L"TovuriP_RandomMsg", &RandomMessage},
    {L"AllMonitorsCheck", &AllMonitors},
};

}  // namespace

TovuriP::TovuriP(HICON icon, std::wstring programPath)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true,
                             nullptr, true, /*hiddenOwner*/ true}),
      AutoRerunTime(*this, 0, 0, 0, 0),
      icon_(icon),
      programPath_(std::move(programPath)) {
    Move(0, 0, 5385, 5655);
    SetCaption(L"ケソマルのプロパティ");
    Build(kPropertiesTable, {{L"AutoRerunTime", AutoRerunTime}});

    // What a row does not hold: the delay label names the field its mnemonic reaches, the
    // labels show the dialog behind them, and the default and cancel buttons. Then the
    // handlers, by name.
    Get<ui::Label>(L"Label1", 0).SetMnemonicTarget(&AutoRerunTime);
    for (int i : {0, 1}) {
        Get<ui::Label>(L"Label1", i).SetTransparent(true);
        Get<ui::Label>(L"Label1", i).SetWordWrap(false);
    }
    auto& ok = Get<ui::CommandButton>(L"TOVURIP_OK");
    auto& cancel = Get<ui::CommandButton>(L"TOVURIT_PNL_CANCEL");
    ok.SetDefault(true);
    cancel.SetCancel(true);
    // The on/off boxes and StartWithWindows are read at OK.
    for (int i = 0; i < 4; ++i)
        Get<ui::OptionButton>(L"FukidashiSise", i).onClick = [this, i] { balloonType_ = static_cast<std::int16_t>(i); };
    AutoRerunTime.onChange = [this] { DelayChanged(); };
    ok.onClick = [this] { Ok(); };
    cancel.onClick = [this] { Unload(); };
    Get<ui::CommandButton>(L"TOVURIP_HELP").onClick = [] {
        host::help().ShowHelpContext(CharacterWindow().hwnd(), HelpFilePath, kHelpContext);
    };
}

std::int16_t TovuriP::FlagOf(const wchar_t* box) const { return Flag(Get<ui::CheckBox>(box).value() != 0); }

TovuriP::~TovuriP() {
    Unload();
}

void TovuriP::OnLoad() {
    dialogOpen_.emplace();
    if (icon_) SetIcon(icon_);

    balloonType_ = FukidashiType;
    rerunTime_ = kesomaru::AutoRerunTime;  // the setting, not the field of that name

    // Another tool may have changed the Run key since the last opening; a key that
    // cannot be read names nothing.
    std::wstring run;
    startsWithWindows_ = host::desktop().ReadUserText(kRunKey, kRunValueName, run) &&
                         RunValueNamesProgram(run, programPath_);

    for (const FlagBox& f : kFlagBoxes) Get<ui::CheckBox>(f.box).SetValue(*f.value != 0);
    Get<ui::CheckBox>(L"StartWithWindows").SetValue(startsWithWindows_);
    // Runs the field's rule, as typing would: a stored value out of range shows clamped.
    AutoRerunTime.SetText(std::to_wstring(rerunTime_));
    // A type out of range chooses none rather than a wrong one.
    Group(L"FukidashiSise").Select(balloonType_);
}

void TovuriP::OnUnload() { dialogOpen_.reset(); }

// Every key the program's windows share: F2 to F4.
bool TovuriP::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

void TovuriP::DelayChanged() {
    double value = 0;
    const DelayText read = ReadDelayText(AutoRerunTime.text(), value);
    // "-" on the way to "-5" is no mistake yet; the copy keeps its value meanwhile.
    if (read == DelayText::Unfinished) return;
    if (read == DelayText::NotNumber) {
        host::prompts().ShowMessage(hwnd(), kDelayMessage, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        AutoRerunTime.SetText(std::to_wstring(rerunTime_));
        AutoRerunTime.SelectAll();  // the next key typed replaces the number put back
        return;
    }
    // A clamped text comes back through here and sets the copy itself: the value out of
    // range must not reach it afterwards.
    if (value < 0) {
        AutoRerunTime.SetText(L"0");
        AutoRerunTime.SelectAll();
        return;
    }
    if (value > kDelayMax) {
        AutoRerunTime.SetText(std::to_wstring(kDelayMax));
        AutoRerunTime.SelectAll();
        return;
    }
    rerunTime_ = static_cast<std::int32_t>(std::nearbyint(value));  // half to even
}

void TovuriP::Ok() {
    for (const FlagBox& f : kFlagBoxes) *f.value = FlagOf(f.box);
    FukidashiType = balloonType_;
    kesomaru::AutoRerunTime = rerunTime_;
    FukidashiWidht = BalloonWidthForType(FukidashiType);

    // The Run key only when the box was changed: a value of another program's path under
    // our name stays unless the box is checked, and nothing else in the key is touched.
    const bool wanted = Get<ui::CheckBox>(L"StartWithWindows").value() != 0;
    if (wanted != startsWithWindows_) {
        host::DesktopSettings& d = host::desktop();
        const bool done = wanted ? d.WriteUserTextCreating(kRunKey, kRunValueName, RunValueFor(programPath_))
                                 : d.DeleteUserValue(kRunKey, kRunValueName);
        if (!done)
            host::prompts().ShowMessage(hwnd(), wanted ? kRunWriteMessage : kRunDeleteMessage, kMessageTitle,
                                        MB_OK | MB_ICONEXCLAMATION);
    }
    Unload();
}

// --- the command --------------------------------------------------------------------

void SetTopmost() {
    const HWND after = TopWindowCheck != 0 ? HWND_TOPMOST : HWND_NOTOPMOST;
    TovuriC& c = CharacterWindow();
    if (c.loaded())
        SetWindowPos(c.hwnd(), after, ui::ToPixels(c.Left()), ui::ToPixels(c.Top()), ui::ToPixels(c.Width()),
                     ui::ToPixels(c.Height()), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // A closed balloon keeps out of sight: it waits off the left edge of the screen, where
    // a monitor to the left would show it with its old picture.
    TovuriF& f = BalloonWindow();
    if (f.loaded())
        SetWindowPos(f.hwnd(), after, ui::ToPixels(f.Left()), ui::ToPixels(f.Top()), ui::ToPixels(f.Width()),
                     ui::ToPixels(f.Height()), SWP_NOACTIVATE | (f.visible() ? SWP_SHOWWINDOW : 0));
}

void PropertiesCommand() { PropertiesCommand(ProgramPath()); }

void PropertiesCommand(const std::wstring& programPath) {
    const std::int16_t topBefore = TopWindowCheck;
    CloseBalloonIfUp();
    if (g_properties && g_properties->loaded()) {
        // Asked for again from the tray while it is up: bring it back rather than nest a loop.
        ShowWindow(g_properties->hwnd(), SW_RESTORE);
        SetForegroundWindow(g_properties->hwnd());
        return;
    }
    const TovuriC& c = CharacterWindow();
    HICON icon = c.loaded() ? reinterpret_cast<HICON>(SendMessageW(c.hwnd(), WM_GETICON, ICON_BIG, 0)) : nullptr;
    g_properties = std::make_unique<TovuriP>(icon, programPath);
    if (g_properties->Load()) {
        // A freshly loaded form is in the normal state, and the form keeps it there.
        ui::CenterForm(*g_properties);
        g_properties->ShowModal();
    }
    g_properties.reset();
    if (TopWindowCheck != topBefore) SetTopmost();
}

TovuriP* PropertiesForm() { return g_properties && g_properties->loaded() ? g_properties.get() : nullptr; }

}  // namespace kesomaru
