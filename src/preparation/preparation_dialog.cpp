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

// A control of a page, placed at its page's left and top inside the tab control.
template <typename C>
void Place(C& c, double left, double top) {
    c.Move(kTabLeft + left, kTabTop + top);
}

}  // namespace

const std::wstring& MemberTip(int member) {
    static const std::wstring tips[] = {
        L"ぼくが ニャモン だ にャン！", L"トサカン だよ コケッコ！",     L"オレが Ｋ・Ｚ だぜ！",
        L"クルミン だよ チュピッ！",    L"ハサミオ だガニ チョッキン！", L"新入隊員だよ！",
    };
    return tips[member < 1 || member > 6 ? 5 : member - 1];
}

Tovuri::Tovuri(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true, nullptr, true, /*hiddenOwner*/ true}),
      SSTab1(*this, kTabLeft, kTabTop, 6615, 5415),
      TOVURI_P1_CharaSpeed(*this, kTabLeft + 360, kTabTop + 720, 5955, 4335),
      ImageList1(32),
      ToolbarCntrol(*this, ImageList1, 1320, 1380, 3855, 630),
      SliderMove(*this, ui::Orientation::Horizontal, 1500, 2280, 3705, 495),
      SliderSpeed(*this, ui::Orientation::Horizontal, 1500, 3240, 3705, 510),
      NOW_CR(*this),
      Picture1Image(*this),
      TOVURI_MSGLbl(*this),
      Label5(*this), Label1(*this), Label4(*this), SliderMoveLbl(*this),
      Label6(*this), Label11(*this), Label2(*this), Label3(*this), SliderSpeedLbl(*this),
      TabProfile(*this, kTabLeft + 360, kTabTop + 720, 5895, 3975),
      TOVURI_P2_PNO(*this, kTabLeft + 540, kTabTop + 1620, 5535, 2835),
      TOVURI_PRF_TNAME(*this, 1400, 600, 1935, 330),
      TOVURI_P2_NYUTAI(*this, 3420, 600, 820, 355),
      TOVURI_P2_HOKAN(*this, 4320, 600, 820, 355),
      TOVURI_PRF_TMSG(*this, 1400, 1080, 3735, 345),
      TOVURI_PRF_WAZA(*this, ui::ComboStyle::DropDownList, 1400, 1560, 3735, 345),
      TOVURI_PRF_TSUD(*this, 1400, 2040, 3735, 330),
      TOVURI_P2_SOUND(*this, kTabLeft + 360, kTabTop + 4800, 2415, 375),
      TOVURI_P2_EFFECT(*this, kTabLeft + 3720, kTabTop + 4800, 2535, 375),
      Label17(*this), Label18(*this), Label14(*this), Label19(*this),
      TOVURI_P3_LUNCHER(*this, kTabLeft + 240, kTabTop + 480, 6255, 4815),
      Launcher(*this, TOVURI_P3_LUNCHER),
      TOVURI_P4_Wall(*this, kTabLeft + 120, kTabTop + 360, 6375, 4935),
      Wallpaper(*this, TOVURI_P4_Wall),
      END_PATROL(*this, 120, kButtonTop, 1935, kButtonHeight),
      TOVURI_OK(*this, 2160, kButtonTop, 1935, kButtonHeight),
      TOVURI_KIROKU(*this, 4200, kButtonTop, 1215, kButtonHeight),
      TOVURI_HELP(*this, 5520, kButtonTop, 1215, kButtonHeight),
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

    SSTab1.SetFont(kTabFont);
    SSTab1.AddTab(L"コントロール");
    SSTab1.AddTab(L"プロフィール");
    SSTab1.AddTab(L"ランチャー");
    SSTab1.AddTab(L"壁紙ﾁｪﾝｼﾞｬｰ");

    // --- control page, in the frame's own coordinates ---
    TOVURI_P1_CharaSpeed.SetCaption(L" パトロール隊員 スピードコントロール ");
    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&ToolbarCntrol, &SliderMove, &SliderSpeed})
        w->SetFrame(&TOVURI_P1_CharaSpeed);
    ToolbarCntrol.SetGrouped(true);
    for (int i = 1; i <= kMemberCount; ++i) ToolbarCntrol.AddButton(i - 1, MemberTip(i));
    SliderMove.SetRange(kSpeedMoveMin, kSpeedMoveMax);
    SliderSpeed.SetRange(kSpeedSecndMin, kSpeedSecndMax);

    const double fx = TOVURI_P1_CharaSpeed.left(), fy = TOVURI_P1_CharaSpeed.top();
    NOW_CR.Move(fx + 1320, fy + 600, 480, 480);
    Picture1.Resize(ui::ToPixels(1875), ui::ToPixels(555));
    Picture1.SetBackColor(GetSysColor(COLOR_BTNFACE));
    Picture1.SetFillColor(RGB(255, 255, 255));
    Picture1.Clear();
    Picture1Image.Move(fx + 1920, fy + 520, 1875, 555);
    TOVURI_MSGLbl.Move(Picture1Image.left() + 300, Picture1Image.top() + 180);
    TOVURI_MSGLbl.SetAlignment(2);
    TOVURI_MSGLbl.SetWordWrap(false);
    TOVURI_MSGLbl.SetTransparent(true);

    struct Text {
        ui::Label& label;
        double left, top, width, height;
        const wchar_t* caption;
    };
    const Text controlTexts[] = {
        {Label5, 360, 2400, 0, 0, L"移動距離"},   {Label1, 1590, 2820, 0, 0, L"短い <-"},
        {Label4, 4320, 2820, 0, 0, L"-> 長い"},   {SliderMoveLbl, 2595, 2820, 1305, 315, L""},
        {Label6, 360, 3360, 0, 0, L"ｱﾆﾒ速度"},    {Label11, 420, 3660, 0, 0, L"(ﾐﾘ秒)"},
        {Label2, 1590, 3780, 0, 0, L"早い <-"},   {Label3, 4320, 3780, 0, 0, L"-> 遅い "},
        {SliderSpeedLbl, 2595, 3780, 1305, 315, L""},
    };
    for (const Text& t : controlTexts) {
        t.label.SetFont(kGothic);
        t.label.SetTransparent(true);
        t.label.SetWordWrap(false);
        t.label.Move(fx + t.left, fy + t.top, t.width, t.height);
        if (t.width == 0) t.label.SetAutoSize(true);
        t.label.SetCaption(t.caption);
        controlPageLabels_.push_back(&t.label);
    }
    SliderMoveLbl.SetAlignment(2);
    SliderSpeedLbl.SetAlignment(2);
    TOVURI_MSGLbl.SetFont(kGothic);
    TOVURI_MSGLbl.SetAutoSize(true);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&NOW_CR, &Picture1Image, &TOVURI_MSGLbl})
        controlPageLabels_.push_back(c);

    // --- profile page ---
    TabProfile.SetFont(kTabFont);
    TabProfile.SetImageList(&ImageList1);
    for (int i = 1; i <= kMemberCount; ++i) TabProfile.AddTab(L"", i - 1, MemberTip(i));
    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&TOVURI_PRF_TNAME, &TOVURI_P2_NYUTAI, &TOVURI_P2_HOKAN,
                                                                &TOVURI_PRF_TMSG, &TOVURI_PRF_WAZA, &TOVURI_PRF_TSUD})
        w->SetFrame(&TOVURI_P2_PNO);
    TOVURI_P2_NYUTAI.SetCaption(L"入隊");
    TOVURI_P2_HOKAN.SetCaption(L"保管");
    TOVURI_P2_SOUND.SetCaption(L"サウンド参照(&W)");
    TOVURI_P2_EFFECT.SetCaption(L"サウンドテスト(&T)");
    const double px = TOVURI_P2_PNO.left(), py = TOVURI_P2_PNO.top();
    const Text profileTexts[] = {
        {Label17, 240, 660, 0, 0, L"名　　前"},
        {Label18, 240, 1140, 0, 0, L"ふきだし"},
        {Label14, 240, 1620, 0, 0, L"得 意 技"},
        {Label19, 240, 2100, 0, 0, L"サウンド"},
    };
    for (const Text& t : profileTexts) {
        t.label.SetFont(kGothic);
        t.label.SetTransparent(true);
        t.label.SetWordWrap(false);
        t.label.Move(px + t.left, py + t.top);
        t.label.SetAutoSize(true);
        t.label.SetCaption(t.caption);
        profilePageLabels_.push_back(&t.label);
    }

    TOVURI_P3_LUNCHER.SetCaption(L" ランチャー設定 ");

    END_PATROL.SetCaption(L"PATROL終了(&X)");
    TOVURI_OK.SetCaption(L"準備完了(&C)");
    TOVURI_OK.SetDefault(true);
    TOVURI_OK.SetCancel(true);
    TOVURI_KIROKU.SetCaption(L"記録(&S)");
    TOVURI_HELP.SetCaption(L"ﾍﾙﾌﾟ(&H)");

    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{
             &TOVURI_P1_CharaSpeed, &TOVURI_P2_PNO, &TOVURI_PRF_TNAME, &TOVURI_P2_NYUTAI, &TOVURI_P2_HOKAN,
             &TOVURI_PRF_TMSG, &TOVURI_PRF_WAZA, &TOVURI_PRF_TSUD, &TOVURI_P2_SOUND, &TOVURI_P2_EFFECT,
             &TOVURI_P3_LUNCHER, &TOVURI_P4_Wall, &END_PATROL, &TOVURI_OK, &TOVURI_KIROKU, &TOVURI_HELP})
        w->SetFont(kGothic);

    // Handlers.
    SSTab1.onChange = [this] {
        const int previous = currentTab_;
        currentTab_ = SSTab1.selected();
        TabClick(previous);
    };
    SSTab1.onFocus = [this] { PressMemberButton(); };
    ToolbarCntrol.onClick = [this](int index) { MemberButtonClick(index + 1); };
    SliderMove.onChange = [this] { SliderMoveChange(); };
    SliderSpeed.onChange = [this] { SliderSpeedChange(); };
    TabProfile.onChange = [this] { SelectMember(); };
    TOVURI_PRF_TNAME.onChange = [this] {
        Members[CharaNo].Name = TOVURI_PRF_TNAME.text();
    };
    TOVURI_PRF_TMSG.onChange = [this] {
        Members[CharaNo].Message = TOVURI_PRF_TMSG.text();
    };
    TOVURI_PRF_TSUD.onChange = [this] {
        Members[CharaNo].Soundfile = TOVURI_PRF_TSUD.text();
    };
    TOVURI_PRF_WAZA.onClick = [this] {
        const int i = TOVURI_PRF_WAZA.listIndex();
        if (i >= 0) Members[CharaNo].TokuiWaza = std::to_wstring(i);
    };
    // Entering a field selects its whole text, so typing replaces it.
    for (ui::TextBox* box : {&TOVURI_PRF_TNAME, &TOVURI_PRF_TMSG, &TOVURI_PRF_TSUD})
        box->onFocus = [box] { box->SelectAll(); };
    TOVURI_P2_SOUND.onClick = [this] { BrowseSound(); };
    TOVURI_P2_EFFECT.onClick = [this] { TestSound(); };
    TOVURI_P2_NYUTAI.onClick = [this] { Enlist(); };
    TOVURI_P2_HOKAN.onClick = [this] { StoreMember(); };
    END_PATROL.onClick = [this] { EndPatrolClick(); };
    TOVURI_OK.onClick = [this] { Unload(); };
    TOVURI_KIROKU.onClick = [this] { SaveAll(); };
    TOVURI_HELP.onClick = [this] { ShowHelp(); };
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
    const double roomW = SSTab1.left() + SSTab1.width() + kTabLeft;
    if (ScaleWidth() < roomW) SetWidth(Width() + roomW - ScaleWidth());
    ui::CenterForm(*this);
    // The pages lie in the tab control; the member tabs lie under their frame.
    SetWindowPos(TabProfile.hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowPos(SSTab1.hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    // 2. The special moves.
    TOVURI_PRF_WAZA.Clear();
    for (int i = CommandNames.first; i <= CommandNames.last; ++i) TOVURI_PRF_WAZA.AddItem(CommandNames[i]);
    // 3. The current member's picture.
    ShowMemberPicture();
    // 4. The greeting preview.
    TOVURI_MSGLbl.SetCaption(TrimSpaces(Members[CharaNo].Message));
    TOVURI_MSGLbl.SetTop(Picture1Image.top() + ui::ToTwips(Picture1.height()) / 2 - TOVURI_MSGLbl.height() / 5);
    TOVURI_MSGLbl.SetLeft(Picture1Image.left() + 300);
    LayoutBalloonPreview(TOVURI_MSGLbl.caption());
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
    SSTab1.Select(0);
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
    TOVURI_P1_CharaSpeed.SetVisible(tab == 0);
    for (ui::Control* c : controlPageLabels_) c->SetVisible(tab == 0);
    TabProfile.SetVisible(tab == 1);
    TOVURI_P2_PNO.SetVisible(tab == 1);
    TOVURI_P2_SOUND.SetVisible(tab == 1);
    TOVURI_P2_EFFECT.SetVisible(tab == 1);
    for (ui::Control* c : profilePageLabels_) c->SetVisible(tab == 1);
    TOVURI_P3_LUNCHER.SetVisible(tab == 2);
    TOVURI_P4_Wall.SetVisible(tab == 3);
    Wallpaper.SetLabelsVisible(tab == 3);
    // The form paints its page first and every control paints itself over it again, so
    // nothing of the page left behind stays on the screen.
    if (hwnd()) RedrawWindow(hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void Tovuri::EnablePages(int tab) {
    TOVURI_P1_CharaSpeed.SetEnabled(tab == 0);
    TabProfile.SetEnabled(tab == 1);
    TOVURI_P2_PNO.SetEnabled(tab == 1);
    Launcher.SetEnabled(tab == 2);
    TOVURI_P4_Wall.SetEnabled(tab == 3);
}

void Tovuri::TabClick(int previous) {
    // 1.
    Launcher.PageChanged(previous, SSTab1.selected());
    // 2. Leaving the wallpaper page prepares it again, under the hourglass.
    if (previous == 3) {
        ui::Hourglass wait;
        if (prepareWallpaperPage) prepareWallpaperPage();
    }
    // 3.
    const int tab = SSTab1.selected();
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
    TOVURI_MSGLbl.SetLeft(Picture1Image.left() + 300);
    double b = 0;
    if (FukidashiType != 0) {
        // 3. A balloon of fixed width.
        TOVURI_MSGLbl.SetWidth(FukidashiWidht);
        b = static_cast<double>(FukidashiWidht) + 200;
    } else {
        // 4. As wide as the text, within bounds.
        TOVURI_MSGLbl.SetCaption(TrimSpaces(text));
        if (TOVURI_MSGLbl.width() < 1240) TOVURI_MSGLbl.SetWidth(1240);
        if (TOVURI_MSGLbl.width() > 3000) TOVURI_MSGLbl.SetWidth(3000);
        b = std::round(TOVURI_MSGLbl.width() + 200);
    }
    // 5.
    const double f = std::round(b + 15 * ui::ScreenWidth() / GetSystemMetrics(SM_CXSCREEN));
    if (w0 == f) return;
    // 6.
    Picture1.Resize(ui::ToPixels(b), Picture1.height());
    DrawBalloonShape(Picture1, 2);
    Picture1Image.SetPicture(Picture1.Image());
    Picture1Image.SetWidth(ui::ToTwips(Picture1.width()));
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
