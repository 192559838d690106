#include "preparation/preparation_dialog.h"

#include "character/character_window.h"
#include "character/image_store.h"
#include "character/patrol_state.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "desktop/picture_import.h"
#include "host/host.h"
#include "preparation/icon_picker.h"
#include "preparation/member_file.h"
#include "preparation/preparation_state.h"
#include "talk/balloon.h"
#include "talk/balloon_shape.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <cmath>
#include <memory>
#include <utility>

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 11.25};
const ui::FontSpec kTabFont{L"ＭＳ ゴシック", 9.75};

// Where the pages sit: inside the tab control, whose top left is 120, 120 on the form.
constexpr double kTabLeft = 120, kTabTop = 120;
constexpr double kButtonTop = 5640, kButtonHeight = 375;
constexpr double kButtonMargin = 120;  // below the buttons, as above the tab control

std::unique_ptr<Tovuri> g_form;
int g_openDepth = 0;  // OpenPreparationDialog calls on the stack
bool g_showAgain = false;  // asked for again while the exit started from it was running
FileChooser g_fileDialog;
std::function<void()> g_endPatrol;

HICON CharacterIcon() {
    const TovuriC& c = CharacterWindow();
    return c.loaded() ? reinterpret_cast<HICON>(SendMessageW(c.hwnd(), WM_GETICON, ICON_BIG, 0)) : nullptr;
}

// The character and the balloon behind (or back above) every other window, at their
// current places. A hidden window stays hidden: showing the closed balloon would put a
// stale picture of the screen on it.
void SetTopmost(ui::Form& form, bool on) {
    if (!form.loaded()) return;
    const UINT show = IsWindowVisible(form.hwnd()) ? SWP_SHOWWINDOW : 0;
    SetWindowPos(form.hwnd(), on ? HWND_TOPMOST : HWND_NOTOPMOST, ui::ToPixels(form.Left()), ui::ToPixels(form.Top()),
                 ui::ToPixels(form.Width()), ui::ToPixels(form.Height()), show | SWP_NOACTIVATE);
}

void CharacterAndBalloonTopmost(bool on) {
    SetTopmost(CharacterWindow(), on);
    SetTopmost(BalloonWindow(), on);
}

}  // namespace

const std::wstring& MemberTip(int member) {
    static const std::wstring tips[] = {
        L"ぼくが ニャモン だ にャン！", L"トサカン だよ コケッコ！",     L"オレが Ｋ・Ｚ だぜ！",
        L"クルミン だよ チュピッ！",    L"ハサミオ だガニ チョッキン！", L"新入隊員だよ！",
    };
    return tips[member < 1 || member > 6 ? 5 : member - 1];
}

namespace {

using K = ui::ControlKind;

// Every control of the dialog: the figures it is laid out from, written once. Places are
// twips on the form; the pages lie in the tab control, at its left and top, and a page's
// controls in its frame at places within the frame. The launcher page's controls take the
// tab indices 16 to 34, the wallpaper page's 36 to 48.
constexpr double kTx = kTabLeft, kTy = kTabTop;
constexpr int kLauncherFirstTab = 16, kWallpaperFirstTab = 36;
const wchar_t kP1[] = L"TOVURI_P1_CharaSpeed";
const wchar_t kP2[] = L"TOVURI_P2_PNO";
const ui::ControlRow kPreparationTable[] = {
    // name                    kind               frame  index left        top         width  height caption                                  font       tab
    {L"SSTab1",                K::TabStrip,       nullptr, -1, kTx,        kTy,        6615,  5415,  nullptr,                                 &kTabFont, 0},
    // The control page.
    {kP1,                      K::Frame,          nullptr, -1, kTx + 360,  kTy + 720,  5955,  4335,  L" パトロール隊員 スピードコントロール ", &kGothic,  1},
    {L"ToolbarCntrol",         K::ButtonBar,      kP1,     -1, 1320,       1380,       3855,  630,   nullptr,                                 nullptr,   2},
    {L"SliderMove",            K::Slider,         kP1,     -1, 1500,       2280,       3705,  495,   nullptr,                                 nullptr,   3},
    {L"SliderSpeed",           K::Slider,         kP1,     -1, 1500,       3240,       3705,  510,   nullptr,                                 nullptr,   4},
    {L"NOW_CR",                K::Image,          kP1,     -1, 1320,       600,        480,   480,   nullptr,                                 nullptr,   -1},
    {L"Picture1Image",         K::Image,          kP1,     -1, 1920,       520,        1875,  555,   nullptr,                                 nullptr,   -1},
    // The greeting stands in the preview at 300, 180; it sizes itself to its text.
    {L"TOVURI_MSGLbl",         K::Label,          kP1,     -1, 1920 + 300, 520 + 180,  0,     0,     nullptr,                                 &kGothic,  -1},
    {L"Label5",                K::Label,          kP1,     -1, 360,        2400,       0,     0,     L"移動距離",                             &kGothic,  -1},
    {L"Label1",                K::Label,          kP1,     -1, 1590,       2820,       0,     0,     L"短い <-",                              &kGothic,  -1},
    {L"Label4",                K::Label,          kP1,     -1, 4320,       2820,       0,     0,     L"-> 長い",                              &kGothic,  -1},
    {L"SliderMoveLbl",         K::Label,          kP1,     -1, 2595,       2820,       1305,  315,   nullptr,                                 &kGothic,  -1},
    {L"Label6",                K::Label,          kP1,     -1, 360,        3360,       0,     0,     L"ｱﾆﾒ速度",                              &kGothic,  -1},
    {L"Label11",               K::Label,          kP1,     -1, 420,        3660,       0,     0,     L"(ﾐﾘ秒)",                               &kGothic,  -1},
    {L"Label2",                K::Label,          kP1,     -1, 1590,       3780,       0,     0,     L"早い <-",                              &kGothic,  -1},
    {L"Label3",                K::Label,          kP1,     -1, 4320,       3780,       0,     0,     L"-> 遅い ",                             &kGothic,  -1},
    {L"SliderSpeedLbl",        K::Label,          kP1,     -1, 2595,       3780,       1305,  315,   nullptr,                                 &kGothic,  -1},
    // The profile page; the frame's caption is the member's number.
    {L"TabProfile",            K::TabStrip,       nullptr, -1, kTx + 360,  kTy + 720,  5895,  3975,  nullptr,                                 &kTabFont, 5},
    {kP2,                      K::Frame,          nullptr, -1, kTx + 540,  kTy + 1620, 5535,  2835,  nullptr,                                 &kGothic,  6},
    {L"TOVURI_PRF_TNAME",      K::TextBox,        kP2,     -1, 1400,       600,        1935,  330,   nullptr,                                 &kGothic,  7},
    {L"TOVURI_P2_NYUTAI",      K::CommandButton,  kP2,     -1, 3420,       600,        820,   355,   L"入隊",                                 &kGothic,  8},
    {L"TOVURI_P2_HOKAN",       K::CommandButton,  kP2,     -1, 4320,       600,        820,   355,   L"保管",                                 &kGothic,  9},
    {L"TOVURI_PRF_TMSG",       K::TextBox,        kP2,     -1, 1400,       1080,       3735,  345,   nullptr,                                 &kGothic,  10},
    {L"TOVURI_PRF_WAZA",       K::ComboBox,       kP2,     -1, 1400,       1560,       3735,  345,   nullptr,                                 &kGothic,  11},
    {L"TOVURI_PRF_TSUD",       K::TextBox,        kP2,     -1, 1400,       2040,       3735,  330,   nullptr,                                 &kGothic,  12},
    {L"TOVURI_P2_SOUND",       K::CommandButton,  nullptr, -1, kTx + 360,  kTy + 4800, 2415,  375,   L"サウンド参照(&W)",                     &kGothic,  13},
    {L"TOVURI_P2_EFFECT",      K::CommandButton,  nullptr, -1, kTx + 3720, kTy + 4800, 2535,  375,   L"サウンドテスト(&T)",                   &kGothic,  14},
    {L"Label17",               K::Label,          kP2,     -1, 240,        660,        0,     0,     L"名　　前",                             &kGothic,  -1},
    {L"Label18",               K::Label,          kP2,     -1, 240,        1140,       0,     0,     L"ふきだし",                             &kGothic,  -1},
    {L"Label14",               K::Label,          kP2,     -1, 240,        1620,       0,     0,     L"得 意 技",                             &kGothic,  -1},
    {L"Label19",               K::Label,          kP2,     -1, 240,        2100,       0,     0,     L"サウンド",                             &kGothic,  -1},
    // The launcher and wallpaper pages' frames; their pages fill them.
    {L"TOVURI_P3_LUNCHER",     K::Frame,          nullptr, -1, kTx + 240,  kTy + 480,  6255,  4815,  L" ランチャー設定 ",                     &kGothic,  15},
    {L"TOVURI_P4_Wall",        K::Frame,          nullptr, -1, kTx + 120,  kTy + 360,  6375,  4935,  nullptr,                                 &kGothic,  35},
    // The row of buttons under the pages.
    {L"END_PATROL",            K::CommandButton,  nullptr, -1, 120,        kButtonTop, 1935,  kButtonHeight, L"PATROL終了(&X)",           &kGothic,  49},
    {L"TOVURI_OK",             K::CommandButton,  nullptr, -1, 2160,       kButtonTop, 1935,  kButtonHeight, L"準備完了(&C)",             &kGothic,  50},
    {L"TOVURI_KIROKU",         K::CommandButton,  nullptr, -1, 4200,       kButtonTop, 1215,  kButtonHeight, L"記録(&S)",                 &kGothic,  51},
    {L"TOVURI_HELP",           K::CommandButton,  nullptr, -1, 5520,       kButtonTop, 1215,  kButtonHeight, L"ﾍﾙﾌﾟ(&H)",                 &kGothic,  52},
};

// The windowless controls of the two member pages, shown with their page.
constexpr std::initializer_list<const wchar_t*> kControlPageLabels = {
    L"NOW_CR", L"Picture1Image", L"TOVURI_MSGLbl", L"Label5", L"Label1", L"Label4", L"SliderMoveLbl",
    L"Label6", L"Label11", L"Label2", L"Label3", L"SliderSpeedLbl"};
constexpr std::initializer_list<const wchar_t*> kProfilePageLabels = {L"Label17", L"Label18", L"Label14", L"Label19"};

}  // namespace

bool Tovuri::BuildTable() {
    Build(kPreparationTable, {{L"ToolbarCntrol", ToolbarCntrol}});
    return true;
}

Tovuri::Tovuri(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true, nullptr, true, /*hiddenOwner*/ true}),
      ImageList1(32),
      ToolbarCntrol(*this, ImageList1, 0, 0, 0, 0),
      built_(BuildTable()),
      Launcher(*this, Get<ui::Frame>(L"TOVURI_P3_LUNCHER"), kLauncherFirstTab),
      Wallpaper(*this, Get<ui::Frame>(L"TOVURI_P4_Wall"), kWallpaperFirstTab),
      icon_(icon) {
    Move(0, 0, 6825, 6135);
    SetCaption(L"パトロール準備");

    // The wallpaper page decodes JPEG and GIF pictures through the plug-ins beside the program.
    prepareWallpaperPage = [this] { Wallpaper.Prepare(); };
    Launcher.showFileDialog = [this](const FileRequest& request) {
        return showFileDialog ? showFileDialog(request) : ChosenFile{};
    };
    Wallpaper.importPicture = [this](const std::wstring& kind, ui::PictureBox& box, const std::wstring& path) {
        return LoadPluginPicture(kind, box, path, hwnd());
    };
    Wallpaper.showPluginInfo = [this] { ShowPluginInformation(hwnd()); };

    // What a row does not hold: the tabs, the member buttons, the sliders' ranges, the
    // preview, how the labels show.
    auto& tabs = Get<ui::TabStrip>(L"SSTab1");
    tabs.AddTab(L"コントロール");
    tabs.AddTab(L"プロフィール");
    tabs.AddTab(L"ランチャー");
    tabs.AddTab(L"壁紙ﾁｪﾝｼﾞｬｰ");

    ToolbarCntrol.SetGrouped(true);
    for (int i = 1; i <= kMemberCount; ++i) ToolbarCntrol.AddButton(i - 1, MemberTip(i));
    auto& sliderMove = Get<ui::Slider>(L"SliderMove");
    auto& sliderSpeed = Get<ui::Slider>(L"SliderSpeed");
    sliderMove.SetRange(kSpeedMoveMin, kSpeedMoveMax);
    sliderSpeed.SetRange(kSpeedSecndMin, kSpeedSecndMax);

    const auto& preview = Get<ui::Image>(L"Picture1Image");
    Picture1.Resize(ui::ToPixels(preview.width()), ui::ToPixels(preview.height()));
    Picture1.SetBackColor(GetSysColor(COLOR_BTNFACE));
    Picture1.SetFillColor(RGB(255, 255, 255));
    Picture1.Clear();
    auto& greeting = Get<ui::Label>(L"TOVURI_MSGLbl");
    greeting.SetAlignment(2);
    greeting.SetWordWrap(false);
    greeting.SetTransparent(true);
    greeting.SetAutoSize(true);
    for (const wchar_t* name : {L"Label5", L"Label1", L"Label4", L"SliderMoveLbl", L"Label6", L"Label11", L"Label2",
                                L"Label3", L"SliderSpeedLbl", L"Label17", L"Label18", L"Label14", L"Label19"}) {
        auto& label = Get<ui::Label>(name);
        label.SetTransparent(true);
        label.SetWordWrap(false);
        if (label.width() == 0) label.SetAutoSize(true);
    }
    Get<ui::Label>(L"SliderMoveLbl").SetAlignment(2);
    Get<ui::Label>(L"SliderSpeedLbl").SetAlignment(2);

    auto& tabProfile = Get<ui::TabStrip>(L"TabProfile");
    tabProfile.SetImageList(&ImageList1);
    for (int i = 1; i <= kMemberCount; ++i) tabProfile.AddTab(L"", i - 1, MemberTip(i));

    auto& ok = Get<ui::CommandButton>(L"TOVURI_OK");
    ok.SetDefault(true);
    ok.SetCancel(true);

    // Handlers, by name.
    tabs.onChange = [this, &tabs] {
        const int previous = currentTab_;
        currentTab_ = tabs.selected();
        TabClick(previous);
    };
    tabs.onFocus = [this] { PressMemberButton(); };
    ToolbarCntrol.onClick = [this](int index) { MemberButtonClick(index + 1); };
    sliderMove.onChange = [this] { SliderMoveChange(); };
    sliderSpeed.onChange = [this] { SliderSpeedChange(); };
    tabProfile.onChange = [this] { SelectMember(); };
    // The fields write straight into the member.
    struct Field {
        const wchar_t* name;
        std::wstring MemberProfile::*value;
    };
    for (const Field f : {Field{L"TOVURI_PRF_TNAME", &MemberProfile::Name}, Field{L"TOVURI_PRF_TMSG", &MemberProfile::Message},
                          Field{L"TOVURI_PRF_TSUD", &MemberProfile::Soundfile}}) {
        auto& box = Get<ui::TextBox>(f.name);
        box.onChange = [&box, value = f.value] { Members[CharaNo].*value = box.text(); };
        // Entering a field selects its whole text, so typing replaces it.
        box.onFocus = [&box] { box.SelectAll(); };
    }
    auto& waza = Get<ui::ComboBox>(L"TOVURI_PRF_WAZA");
    waza.onClick = [&waza] {
        const int i = waza.listIndex();
        if (i >= 0) Members[CharaNo].TokuiWaza = std::to_wstring(i);
    };
    Get<ui::CommandButton>(L"TOVURI_P2_SOUND").onClick = [this] { BrowseSound(); };
    Get<ui::CommandButton>(L"TOVURI_P2_EFFECT").onClick = [this] { TestSound(); };
    Get<ui::CommandButton>(L"TOVURI_P2_NYUTAI").onClick = [this] { Enlist(); };
    Get<ui::CommandButton>(L"TOVURI_P2_HOKAN").onClick = [this] { StoreMember(); };
    Get<ui::CommandButton>(L"END_PATROL").onClick = [this] { EndPatrolClick(); };
    ok.onClick = [this] { Unload(); };
    Get<ui::CommandButton>(L"TOVURI_KIROKU").onClick = [this] { SaveAll(); };
    Get<ui::CommandButton>(L"TOVURI_HELP").onClick = [this] { ShowHelp(); };
    showIconPicker = [this] { ShowIconPicker(icon_); };
    memberFileIO = [](int mode, const std::wstring& path) { return MemberFileIO(mode, path); };
}

Tovuri::~Tovuri() {
    Unload();
}

void Tovuri::OnLoad() {
    // 1. The character's icon, the two flags, the place in the middle of the screen.
    if (icon_) SetIcon(icon_);
    dialogOpen_.emplace();
    JunbiWindow = kTrue;
    // The size was made for a caption and border thinner than most systems draw today:
    // where they are thicker, the window grows so that the tab control and the row of
    // buttons show whole.
    const double roomH = kButtonTop + kButtonHeight + kButtonMargin;
    if (ScaleHeight() < roomH) SetHeight(Height() + roomH - ScaleHeight());
    auto& tabs = Get<ui::TabStrip>(L"SSTab1");
    const double roomW = tabs.left() + tabs.width() + kTabLeft;
    if (ScaleWidth() < roomW) SetWidth(Width() + roomW - ScaleWidth());
    ui::CenterForm(*this);
    // The pages lie in the tab control; the member tabs lie under their frame.
    SetWindowPos(Get<ui::TabStrip>(L"TabProfile").hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(tabs.hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // 2. The special moves.
    auto& waza = Get<ui::ComboBox>(L"TOVURI_PRF_WAZA");
    waza.Clear();
    for (int i = CommandNames.first; i <= CommandNames.last; ++i) waza.AddItem(CommandNames[i]);
    // 3. The current member's picture.
    ShowMemberPicture();
    // 4. The greeting preview.
    auto& greeting = Get<ui::Label>(L"TOVURI_MSGLbl");
    const auto& preview = Get<ui::Image>(L"Picture1Image");
    greeting.SetCaption(TrimSpaces(Members[CharaNo].Message));
    greeting.SetTop(preview.top() + ui::ToTwips(Picture1.height()) / 2 - greeting.height() / 5);
    greeting.SetLeft(preview.left() + 300);
    LayoutBalloonPreview(greeting.caption());
    // 5. The members' first frames on the buttons and the tabs.
    FillImageList();
    // 6. The sliders, each with its change step.
    SetSliders();
    // 7. The profile fields.
    ShowMemberFields();
    // 8. The user-made member's own controls.
    EnableNewMemberControls();
    // 9. The launcher page.
    Launcher.Load();
    // 10. The wallpaper page.
    if (prepareWallpaperPage) prepareWallpaperPage();
    // 11. The control page is the one shown.
    currentTab_ = 0;
    tabs.Select(0);
    ShowPage(0);
    EnablePages(0);
    PressMemberButton();
    // 12.
    helpContext_ = 5000;
}

void Tovuri::OnUnload() {
    dialogOpen_.reset();
    JunbiWindow = kFalse;
    if (TopWindowCheck != 0) CharacterAndBalloonTopmost(true);
}

bool Tovuri::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

void Tovuri::ShowPage(int tab) {
    Get<ui::Frame>(kP1).SetVisible(tab == 0);
    for (const wchar_t* name : kControlPageLabels) Get<ui::Control>(name).SetVisible(tab == 0);
    for (const wchar_t* name : {L"TabProfile", kP2, L"TOVURI_P2_SOUND", L"TOVURI_P2_EFFECT"})
        Get<ui::Windowed>(name).SetVisible(tab == 1);
    for (const wchar_t* name : kProfilePageLabels) Get<ui::Control>(name).SetVisible(tab == 1);
    Get<ui::Frame>(L"TOVURI_P3_LUNCHER").SetVisible(tab == 2);
    Get<ui::Frame>(L"TOVURI_P4_Wall").SetVisible(tab == 3);
    Wallpaper.SetLabelsVisible(tab == 3);
    // The form paints its page first and every control paints itself over it again, so
    // nothing of the page left behind stays on the screen.
    if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Tovuri::EnablePages(int tab) {
    Get<ui::Frame>(kP1).SetEnabled(tab == 0);
    Get<ui::TabStrip>(L"TabProfile").SetEnabled(tab == 1);
    Get<ui::Frame>(kP2).SetEnabled(tab == 1);
    Launcher.SetEnabled(tab == 2);
    Get<ui::Frame>(L"TOVURI_P4_Wall").SetEnabled(tab == 3);
}

void Tovuri::TabClick(int previous) {
    // 1.
    const int tab = Get<ui::TabStrip>(L"SSTab1").selected();
    Launcher.PageChanged(previous, tab);
    // 2. Leaving the wallpaper page prepares it again, under the hourglass.
    if (previous == 3) {
        ui::Hourglass wait;
        if (prepareWallpaperPage) prepareWallpaperPage();
    }
    // 3.
    ShowPage(tab);
    EnablePages(tab);
    switch (tab) {
    case 0:
        ShowPreview();
        ShowMemberPicture();
        PressMemberButton();
        helpContext_ = 6000;
        break;
    case 1:
        SelectProfileTab(CharaNo);
        helpContext_ = 7000;
        break;
    case 2: helpContext_ = 8000; break;
    case 3:
        // The wallpaper's picture is read only now that the page shows.
        Wallpaper.PageShown();
        helpContext_ = 9000;
        break;
    default: break;
    }
}

void Tovuri::LayoutBalloonPreview(const std::wstring& text) {
    // 1. and 2.
    const double w0 = std::round(ui::ToTwips(Picture1.width()));
    auto& greeting = Get<ui::Label>(L"TOVURI_MSGLbl");
    auto& preview = Get<ui::Image>(L"Picture1Image");
    greeting.SetLeft(preview.left() + 300);
    double b = 0;
    if (FukidashiType != 0) {
        // 3. A balloon of fixed width.
        greeting.SetWidth(FukidashiWidht);
        b = static_cast<double>(FukidashiWidht) + 200;
    } else {
        // 4. As wide as the text, within bounds.
        greeting.SetCaption(TrimSpaces(text));
        if (greeting.width() < 1240) greeting.SetWidth(1240);
        if (greeting.width() > 3000) greeting.SetWidth(3000);
        b = std::round(greeting.width() + 200);
    }
    // 5.
    const double f = std::round(b + 15 * ui::ScreenWidth() / GetSystemMetrics(SM_CXSCREEN));
    if (w0 == f) return;
    // 6.
    Picture1.Resize(ui::ToPixels(b), Picture1.height());
    DrawBalloonShape(Picture1, 2);
    preview.SetPicture(Picture1.Image());
    preview.SetWidth(ui::ToTwips(Picture1.width()));
}

void Tovuri::SaveAll() {
    DWORD error = ERROR_SUCCESS;
    {
        ui::Hourglass wait;
        error = SaveSettings();
    }
    if (error != ERROR_SUCCESS) SayNotSaved(hwnd(), error);
}

void Tovuri::ShowHelp() { host::help().ShowHelpContext(CharacterWindow().hwnd(), HelpFilePath, helpContext_); }

void Tovuri::EndPatrolClick() {
    // Hidden, not unloaded: the exit runs once the modal loop has let go of the dialog,
    // and a cancelled end shows it again as it was.
    Hide();
    if (TopWindowCheck != 0) CharacterAndBalloonTopmost(true);
    endRequested_ = true;
}

void SetPreparationFileDialog(FileChooser show) { g_fileDialog = std::move(show); }
void SetPreparationEndPatrol(std::function<void()> endPatrol) { g_endPatrol = std::move(endPatrol); }

Tovuri* PreparationForm() { return g_form && g_form->loaded() ? g_form.get() : nullptr; }

void OpenPreparationDialog() {
    // 1.
    if (TalkMode == 1) ShowBalloon();
    // 2.
    CharacterAndBalloonTopmost(false);
    // 3.
    if (!g_form) {
        g_form = std::make_unique<Tovuri>(CharacterIcon());
        g_form->showFileDialog = g_fileDialog;
        g_form->endPatrol = g_endPatrol;
    }
    Tovuri& form = *g_form;
    if (form.modal()) {
        // Asked for again while it is up (the balloon or a special move behind it).
        SetForegroundWindow(form.hwnd());
        return;
    }
    if (g_openDepth > 0) {
        // A cancelled end asks for the dialog back while the call below still runs the
        // exit it started: that call shows it again, in the same loop rather than one
        // more loop on top for every cancel.
        g_showAgain = true;
        return;
    }
    ++g_openDepth;
    bool show = form.Load();
    while (show) {
        form.ShowModal();
        show = false;
        if (form.loaded() && form.endRequested()) {
            form.ClearEndRequest();
            g_showAgain = false;
            // The exit asks; a cancelled end asks for the dialog back through the command layer.
            if (form.endPatrol) form.endPatrol();
            show = std::exchange(g_showAgain, false) && form.loaded();
        }
    }
    --g_openDepth;
    // The program ending leaves nothing to come back to.
    if (g_openDepth == 0 && g_form && g_form->loaded() && !g_form->visible() && !CharacterWindow().loaded())
        g_form->Unload();
    if (g_openDepth == 0 && g_form && !g_form->loaded()) g_form.reset();
}

void LoadAndUnloadPreparationDialog() {
    Tovuri form(CharacterIcon());
    if (form.Load()) form.Unload();
}

}  // namespace kesomaru
