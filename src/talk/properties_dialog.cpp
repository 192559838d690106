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

TovuriP::TovuriP(HICON icon, std::wstring programPath)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true}),
      // Declared in tab order.
      CharaTop(*this, 360, 420, kCheckWidth, kCheckHeight),
      TovuriP_ScrenSaver(*this, 360, 840, kCheckWidth, kCheckHeight),
      TovuriP_RandomMsg(*this, 360, 1260, kCheckWidth, kCheckHeight),
      AutoRerunTime(*this, 3120, 1800, 735, 330),
      Frame2(*this, 360, 2280, 4575, 1395),
      AllMonitorsCheck(*this, 360, 3780, kWideCheckWidth, kCheckHeight),
      StartWithWindows(*this, 360, 4200, kWideCheckWidth, kCheckHeight),
      TOVURIP_OK(*this, 360, kButtonTop, kButtonWidth, kButtonHeight),
      TOVURIT_PNL_CANCEL(*this, 1980, kButtonTop, kButtonWidth, kButtonHeight),
      TOVURIP_HELP(*this, 3660, kButtonTop, kButtonWidth, kButtonHeight),
      label1Delay_(*this),
      label1Seconds_(*this),
      sise0_(*this, FukidashiSiseGroup, 240, 360, 4215, kOptionHeight),
      sise1_(*this, FukidashiSiseGroup, 240, 840, 1095, kOptionHeight),
      sise2_(*this, FukidashiSiseGroup, 1440, 840, 1335, kOptionHeight),
      sise3_(*this, FukidashiSiseGroup, 2880, 840, 1575, kOptionHeight),
      sise_{&sise0_, &sise1_, &sise2_, &sise3_},
      icon_(icon),
      programPath_(std::move(programPath)) {
    Move(0, 0, 5385, 5655);
    SetCaption(L"ケソマルのプロパティ");

    CharaTop.SetCaption(L"いつも見えてる(&T)");
    TovuriP_ScrenSaver.SetCaption(L"ｽｸﾘｰﾝｾｰﾊﾞｰの起動代行(&S)");
    TovuriP_RandomMsg.SetCaption(L"たまにひとりごとを言う(&R)");
    // These two have no mnemonic (W, the natural one for the second, is the delay field's).
    AllMonitorsCheck.SetCaption(L"全モニターを巡回");
    StartWithWindows.SetCaption(L"Windows の起動時にパトロール開始");
    for (ui::CheckBox* c : {&CharaTop, &TovuriP_ScrenSaver, &TovuriP_RandomMsg, &AllMonitorsCheck, &StartWithWindows})
        c->SetFont(kGothic);

    label1Delay_.Move(360, 1860, 2655, 255);
    label1Delay_.SetCaption(L"ふきだし自動復帰時間(&W)");
    label1Delay_.SetMnemonicTarget(&AutoRerunTime);
    label1Seconds_.Move(3960, 1860, 435, 255);
    label1Seconds_.SetCaption(L"秒");
    for (ui::Label* l : {&label1Delay_, &label1Seconds_}) {
        l->SetFont(kGothic);
        l->SetTransparent(true);
        l->SetWordWrap(false);
    }
    AutoRerunTime.SetFont(kGothic);

    Frame2.SetCaption(L"ふきだしの大きさ");
    Frame2.SetFont(kFrameFont);
    const wchar_t* const siseCaptions[] = {L"文字数によりサイズを自動調整する(&A)", L"標準(&N)", L"大きい(&L)",
                                           L"特大(&H)"};
    for (int i = 0; i < 4; ++i) {
        sise_[i]->SetFrame(&Frame2);
        sise_[i]->SetFont(kFrameFont);
        sise_[i]->SetCaption(siseCaptions[i]);
    }
    // The options follow the delay field in tab order, then the boxes below the frame,
    // then the buttons.
    int tab = AutoRerunTime.tabIndex();
    for (ui::OptionButton* o : sise_) o->SetTabIndex(++tab);
    for (ui::CheckBox* c : {&AllMonitorsCheck, &StartWithWindows}) c->SetTabIndex(++tab);
    for (ui::CommandButton* b : {&TOVURIP_OK, &TOVURIT_PNL_CANCEL, &TOVURIP_HELP}) b->SetTabIndex(++tab);

    TOVURIP_OK.SetCaption(L"&OK");
    TOVURIP_OK.SetFont(kOkFont);
    TOVURIP_OK.SetDefault(true);
    TOVURIT_PNL_CANCEL.SetCaption(L"ｷｬﾝｾﾙ");
    TOVURIT_PNL_CANCEL.SetFont(kGothic);
    TOVURIT_PNL_CANCEL.SetCancel(true);
    TOVURIP_HELP.SetCaption(L"ﾍﾙﾌﾟ(&H)");
    TOVURIP_HELP.SetFont(kGothic);

    TovuriP_ScrenSaver.onClick = [this] { screenSaver_ = Flag(TovuriP_ScrenSaver.value() != 0); };
    TovuriP_RandomMsg.onClick = [this] { randomMessage_ = Flag(TovuriP_RandomMsg.value() != 0); };
    AllMonitorsCheck.onClick = [this] { allMonitors_ = Flag(AllMonitorsCheck.value() != 0); };
    // CharaTop and StartWithWindows are read at OK.
    for (int i = 0; i < 4; ++i)
        sise_[i]->onClick = [this, i] { balloonType_ = static_cast<std::int16_t>(i); };
    AutoRerunTime.onChange = [this] { DelayChanged(); };
    TOVURIP_OK.onClick = [this] { Ok(); };
    TOVURIT_PNL_CANCEL.onClick = [this] { Unload(); };
    TOVURIP_HELP.onClick = [] {
        host::help().ShowHelpContext(CharacterWindow().hwnd(), HelpFilePath, kHelpContext);
    };
}

TovuriP::~TovuriP() {
    Unload();
    if (owner_) DestroyWindow(owner_);
}

void TovuriP::OnLoad() {
    dialogOpen_.emplace();
    if (icon_) SetIcon(icon_);

    // An owned window gets no task bar button; the owner stays hidden.
    if (!owner_)
        owner_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                                 nullptr);
    if (owner_) SetWindowLongPtrW(hwnd(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner_));

    screenSaver_ = ScreenSaver;
    topWindow_ = TopWindowCheck;
    balloonType_ = FukidashiType;
    rerunTime_ = kesomaru::AutoRerunTime;  // the setting, not the field of that name
    randomMessage_ = RandomMessage;
    // Any value but 0 is on; the copy holds the box's own value, so OK stores -1 for on.
    allMonitors_ = Flag(AllMonitors != 0);

    // Another tool may have changed the Run key since the last opening; a key that
    // cannot be read names nothing.
    std::wstring run;
    startsWithWindows_ = host::desktop().ReadUserText(kRunKey, kRunValueName, run) &&
                         RunValueNamesProgram(run, programPath_);

    CharaTop.SetValue(topWindow_ != 0);
    TovuriP_ScrenSaver.SetValue(screenSaver_ != 0);
    TovuriP_RandomMsg.SetValue(randomMessage_ != 0);
    AllMonitorsCheck.SetValue(allMonitors_ != 0);
    StartWithWindows.SetValue(startsWithWindows_);
    // Runs the field's rule, as typing would: a stored value out of range shows clamped.
    AutoRerunTime.SetText(std::to_wstring(rerunTime_));
    // A type out of range chooses none rather than a wrong one.
    FukidashiSiseGroup.Select(balloonType_);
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
    ScreenSaver = screenSaver_;
    FukidashiType = balloonType_;
    kesomaru::AutoRerunTime = rerunTime_;
    RandomMessage = randomMessage_;
    TopWindowCheck = Flag(CharaTop.value() != 0);
    FukidashiWidht = BalloonWidthForType(FukidashiType);
    AllMonitors = allMonitors_;

    // The Run key only when the box was changed: a value of another program's path under
    // our name stays unless the box is checked, and nothing else in the key is touched.
    const bool wanted = StartWithWindows.value() != 0;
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
