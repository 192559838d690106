#include "sysinfo/system_info_window.h"

#include "character/character_window.h"
#include "character/image_store.h"
#include "character/patrol_state.h"
#include "core/state.h"
#include "host/host.h"
#include "core/quiet_drives.h"
#include "sysinfo/sysinfo_state.h"
#include "sysinfo/system_report.h"
#include "talk/balloon.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 9.75, false, SHIFTJIS_CHARSET};
const ui::FontSpec kHelpFont{L"ＭＳ ゴシック", 11.25, false, SHIFTJIS_CHARSET};
const ui::FontSpec kSurveyFont{L"ＭＳ ゴシック", 11.25, false, SHIFTJIS_CHARSET};
const ui::FontSpec kOkFont{L"MS Sans Serif", 8.25};

const wchar_t kCaption[] = L"システム情報";
const wchar_t kSurveyCaption[] = L"全ディスクドライブ調査中！ しばらくお待ち下さい(^^)";
const wchar_t kOnlyHardDisks[] = L"ハードディスク以外指定出来ません。";
const wchar_t kBadThreshold[] = L"０～１００までの数字で入力してネ！";

constexpr int kSystemHelp = 20000;
constexpr int kDiskHelp = 29000;

// The frames' corner: the controls of a page are laid out from it.
constexpr double kFrameLeft = 120, kFrameTop = 660;
constexpr double kFrameWidth = 6375, kFrameHeight = 4300;
constexpr double kFrameMargin = 120;  // below the frame, as left of it

const COLORREF kEtchDark = RGB(0x40, 0x40, 0x40);
const COLORREF kEtchLight = RGB(0xE0, 0xE0, 0xE0);

const int kThresholds[] = {0, 1, 5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};

std::unique_ptr<TovuriS> g_form;

ui::Picture Slot(int n) { return n >= ImageStore.first && n <= ImageStore.last ? ImageStore[n] : nullptr; }

}  // namespace

TovuriS::TovuriS(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true, nullptr, true, /*hiddenOwner*/ true}),
      TOVURIL_PN(*this),
      TOVURIS_ICO(*this),
      Label1(*this),
      // The frames first: they stay below the controls drawn over them.
      FrameOPSys(*this, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight),
      FrameDiskFree(*this, kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight),
      FrameChaing(*this, 3600, 180, 615, 390),
      TOVURIS_OK(*this, 4320, 180, 975, 390),
      TOVURIT_HELP(*this, 5400, 180, 1035, 390),
      DriveInfoDrive(*this, 180, 360, 1995, 315),
      ComboFreeSize(*this, ui::ComboStyle::DropDown, 2280, 360, 735, 315),
      DriveInfoLabel(*this),
      tmrSysInfo(*this, 1000, true, [this] { Tick(); }),
      mbLabel_(*this),
      halfLabel_(*this),
      carImage_(*this),
      ambulanceImage_(*this),
      darkLine_(*this),
      lightLine_(*this),
      icon_(icon) {
    Move(0, 0, 6660, 5115);
    SetCaption(kCaption);

    TOVURIL_PN.Move(0, 0, 6675, 5175);
    TOVURIL_PN.SetBackColor(GetSysColor(COLOR_BTNFACE));
    TOVURIS_ICO.Move(300, 90, 480, 480);
    Label1.Move(900, 280, 2655, 285);
    Label1.SetCaption(L"システム情報を報告します。");

    FrameOPSys.SetCaption(L" オペレーティングシステム ");
    FrameDiskFree.SetCaption(L" ディスクの空き容量と領域不足の警告  ");
    for (int i = 0; i <= 12; ++i) {
        auto l = std::make_unique<ui::Label>(*this);
        l->Move(kFrameLeft + 180, kFrameTop + (i == 0 ? 300 : 660 + 240 * (i - 1)), 6100, 255);
        if (kSystemIfoPrefix[static_cast<std::size_t>(i)]) l->SetCaption(kSystemIfoPrefix[static_cast<std::size_t>(i)]);
        systemIfo_[static_cast<std::size_t>(i)] = std::move(l);
    }

    FrameChaing.SetCaption(L"&>>");
    TOVURIS_OK.SetCaption(L"&OK");
    TOVURIS_OK.SetDefault(true);
    TOVURIS_OK.SetCancel(true);
    TOVURIT_HELP.SetCaption(L"ﾍﾙﾌﾟ(&H)");

    // The disk page, laid out in the frame's own coordinates.
    DriveInfoDrive.SetFrame(&FrameDiskFree);
    ComboFreeSize.SetFrame(&FrameDiskFree);
    mbLabel_.Move(kFrameLeft + 3060, kFrameTop + 420, 915, 315);
    mbLabel_.SetCaption(L"MB以下で");
    halfLabel_.Move(kFrameLeft + 4500, kFrameTop + 420, 1095, 315);
    halfLabel_.SetCaption(L"その半分で");
    carImage_.Move(kFrameLeft + 3960, kFrameTop + 240, 480, 480);
    ambulanceImage_.Move(kFrameLeft + 5580, kFrameTop + 240, 480, 480);
    darkLine_.Set(kFrameLeft + 180, kFrameTop + 780, kFrameLeft + 6060, kFrameTop + 780);
    darkLine_.SetColor(kEtchDark);
    lightLine_.Set(kFrameLeft + 180, kFrameTop + 790, kFrameLeft + 6060, kFrameTop + 790);
    lightLine_.SetColor(kEtchLight);
    DriveInfoLabel.Move(kFrameLeft + 240, kFrameTop + 900, 5895, 3375);
    DriveInfoLabel.SetFont(kSurveyFont);

    std::vector<ui::Label*> labels{&Label1, &mbLabel_, &halfLabel_, &DriveInfoLabel};
    for (auto& l : systemIfo_) labels.push_back(l.get());
    for (ui::Label* l : labels) {
        if (l != &DriveInfoLabel) l->SetFont(kGothic);
        l->SetTransparent(true);
    }
    for (ui::Label* l : {&Label1, &mbLabel_, &halfLabel_}) l->SetWordWrap(false);
    for (auto& l : systemIfo_) l->SetWordWrap(false);
    for (ui::Windowed* w : std::initializer_list<ui::Windowed*>{&FrameOPSys, &FrameDiskFree, &FrameChaing,
                                                                &DriveInfoDrive, &ComboFreeSize})
        w->SetFont(kGothic);
    TOVURIS_OK.SetFont(kOkFont);
    TOVURIT_HELP.SetFont(kHelpFont);

    FrameChaing.onClick = [this] { SwitchPage(); };
    TOVURIS_OK.onClick = [this] { Ok(); };
    TOVURIT_HELP.onClick = [this] {
        host::help().ShowHelpContext(CharacterWindow().hwnd(), HelpFilePath,
                                     systemPageShown() ? kSystemHelp : kDiskHelp);
    };
    DriveInfoDrive.onChange = [this] { DriveChanged(); };
    DriveInfoDrive.onError = [this](const std::wstring& text) { DriveRefused(text); };
    ComboFreeSize.onChange = [this] { ThresholdChanged(ComboFreeSize.text()); };
    ComboFreeSize.onClick = [this] {
        // The edit part takes the picked item only after this notification.
        const int i = ComboFreeSize.listIndex();
        if (i >= 0) ThresholdChanged(ComboFreeSize.itemText(i));
    };
}

TovuriS::~TovuriS() {
    Unload();
}

void TovuriS::OnLoad() {
    if (icon_) SetIcon(icon_);
    dialogOpen_.emplace();
    // Made for a thinner caption and border than systems draw today: where they are
    // thicker, the window grows so that the frame shows whole.
    const double room = kFrameTop + kFrameHeight + kFrameMargin;
    if (ScaleHeight() < room) SetHeight(Height() + room - ScaleHeight());

    FrameOPSys.Move(kFrameLeft, kFrameTop);
    FrameDiskFree.Move(kFrameLeft, kFrameTop);

    // The disk page: the watched drive (its change rule runs), the threshold, the pictures.
    if (InfoFreeDisk.size() >= 1) DriveInfoDrive.SetDrive(InfoFreeDisk[0]);
    // The list first: filling it empties the edit part.
    ComboFreeSize.Clear();
    for (int t : kThresholds) ComboFreeSize.AddItem(std::to_wstring(t));
    ComboFreeSize.SetText(std::to_wstring(InfoFreeSize));
    carImage_.SetPicture(Slot(kPatrolCarSlot));
    ambulanceImage_.SetPicture(Slot(kAmbulanceSlot + 1));
    flash_ = false;

    ShowSystemPage(true);
    // No refresh here: the labels show their prefixes until the first tick.
}

void TovuriS::OnUnload() { dialogOpen_.reset(); }

void TovuriS::ShowSystemPage(bool system) {
    FrameOPSys.SetVisible(system);
    for (auto& l : systemIfo_) l->SetVisible(system);
    FrameDiskFree.SetVisible(!system);
    for (ui::Label* l : {&mbLabel_, &halfLabel_, &DriveInfoLabel}) l->SetVisible(!system);
    for (ui::Image* i : {&carImage_, &ambulanceImage_}) i->SetVisible(!system);
    for (ui::Line* l : {&darkLine_, &lightLine_}) l->SetVisible(!system);
}

void TovuriS::Tick() {
    if (systemPageShown())
        Refresh();
    else
        Animate();
}

void TovuriS::Refresh() {
    host::SystemReport& sys = host::systemReport();
    auto set = [this](int i, const std::wstring& value) {
        SystemIfo(i).SetCaption(std::wstring(kSystemIfoPrefix[static_cast<std::size_t>(i)]) + value);
    };
    host::OsVersion v;
    if (sys.Version(v)) SystemIfo(0).SetCaption(L"   " + OsText(v));
    set(1, ProcessorText(sys.ProcessorType()));
    host::MemoryReport m;
    if (sys.Memory(m)) {
        set(2, KiloText(m.totalPhys));
        set(3, KiloText(m.availPhys));
        set(4, KiloText(m.totalPageFile));
        set(5, KiloText(m.availPageFile));
    }
    // System.ini's value where it has one (no Windows since the 1990s fills it); otherwise
    // what the system says today, asked only then.
    auto driver = [&sys](const wchar_t* key, auto today) {
        const std::wstring ini = sys.SystemIniEntry(L"boot.description", key);
        return DriverLine(ini, ini.empty() ? today() : std::wstring());
    };
    set(6, driver(L"display.drv", [&sys] { return sys.DisplayAdapter(); }));
    const int tpp = ui::TwipsPerPixel();
    if (tpp > 0) {
        const long w = static_cast<long>(ui::ScreenWidth()) / tpp, h = static_cast<long>(ui::ScreenHeight()) / tpp;
        set(7, std::to_wstring(w) + L"x" + std::to_wstring(h));
    }
    int planes = 0, bits = 0;
    set(8, std::to_wstring(sys.ColourDepth(hwnd(), planes, bits) ? ColourCount(planes, bits) : 0) + L"色");
    if (sys.MousePresent())
        set(9, driver(L"mouse.drv", [&sys] {
                bool wheel = false;
                const int buttons = sys.MouseButtons(wheel);
                return MouseText(buttons, wheel);
            }));
    else
        SystemIfo(9).SetCaption(kNoMouse);
    set(10, driver(L"network.drv", [&sys] { return sys.NetworkAdapter(); }));
    set(11, driver(L"language.dll", [&sys] { return sys.UiLanguageName(); }));
    set(12, driver(L"keyboard.typ", [&sys] {
            int subtype = 0;
            const int type = sys.KeyboardType(subtype);
            return KeyboardText(type, subtype);
        }));
}

void TovuriS::SwitchPage() {
    if (systemPageShown()) {
        FrameChaing.SetEnabled(false);
        SetCaption(kSurveyCaption);
        // The caption shows before the drives are touched: they can take a while.
        UpdateWindow(hwnd());
        Survey();
        SetCaption(kCaption);
        FrameChaing.SetEnabled(true);
        ShowSystemPage(false);
        FrameChaing.SetCaption(L"&<<");
        tmrSysInfo.SetInterval(500);
        for (int i = 0; i < 4; ++i) ui::DoEvents();
    } else {
        ShowSystemPage(true);
        FrameChaing.SetCaption(L"&>>");
        tmrSysInfo.SetInterval(1000);
    }
}

void TovuriS::Survey() {
    QuietDriveErrors quiet;
    DriveInfoLabel.SetCaption(L"");
    std::wstring text;
    for (int i = 0; i < DriveInfoDrive.listCount(); ++i) {
        const std::wstring entry = DriveInfoDrive.itemText(i);
        const std::wstring root = entry.substr(0, 2) + L"\\";
        std::uint64_t freeBytes = 0;
        const bool readable = host::disks().DiskFreeBytes(root, freeBytes);
        text += SurveyLine(entry, host::disks().DriveType(root), readable, freeBytes) + L"\r";
        DriveInfoLabel.SetCaption(text);
    }
}

void TovuriS::Animate() {
    for (int i = 0; i < 4; ++i) ui::DoEvents();
    if (!loaded()) return;  // closed while the events ran
    flash_ = !flash_;
    carImage_.SetPicture(Slot(flash_ ? kPatrolCarSlot + 1 : kPatrolCarSlot));
    ambulanceImage_.SetPicture(Slot(flash_ ? kAmbulanceSlot : kAmbulanceSlot + 1));
}

void TovuriS::DriveChanged() {
    const wchar_t d = DriveInfoDrive.drive();
    if (!d) return;
    const std::wstring root = std::wstring(1, d) + L":\\";
    if (host::disks().DriveType(root) == DRIVE_FIXED) {
        InfoFreeDisk = root;
        return;
    }
    host::prompts().ShowMessage(hwnd(), kOnlyHardDisks, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    if (!InfoFreeDisk.empty()) DriveInfoDrive.SetDrive(InfoFreeDisk[0]);
}

void TovuriS::DriveRefused(const std::wstring& systemText) {
    // A drive that cannot be read: an empty floppy or CD drive is no hard disk, and says
    // so; a hard disk that cannot be read gives the system's own reason.
    const wchar_t d = DriveInfoDrive.refusedDrive();
    const bool fixed = d && host::disks().DriveType(std::wstring(1, d) + L":\\") == DRIVE_FIXED;
    host::prompts().ShowMessage(hwnd(), fixed ? systemText : std::wstring(kOnlyHardDisks), kAppTitle,
                                MB_OK | MB_ICONEXCLAMATION);
    if (!InfoFreeDisk.empty()) DriveInfoDrive.SetDrive(InfoFreeDisk[0]);
}

void TovuriS::ThresholdChanged(const std::wstring& text) {
    const ThresholdOutcome o = ThresholdEntry(text, InfoFreeSize);
    if (!o.accepted) {
        host::prompts().ShowMessage(hwnd(), kBadThreshold, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        ComboFreeSize.SetText(o.boxText);
        return;
    }
    if (o.boxText != text) ComboFreeSize.SetText(o.boxText);
    InfoFreeSize = o.value;
}

bool TovuriS::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

void TovuriS::Ok() {
    // The watch looks again at the next clock tick, with the drive and threshold set here.
    LastDiskCheck = 0;
    Unload();
}

void SystemInformationCommand(HICON icon) {
    CloseBalloonIfUp();
    if (g_form && g_form->loaded()) {
        ShowWindow(g_form->hwnd(), SW_RESTORE);
        SetForegroundWindow(g_form->hwnd());
        return;
    }
    g_form = std::make_unique<TovuriS>(icon);
    if (g_form->Load()) {
        ui::CenterForm(*g_form);
        g_form->TOVURIS_ICO.SetPicture(Slot(2 * CharaNo));
        g_form->ShowModal();
    }
    g_form.reset();
}

TovuriS* SystemInfoForm() { return g_form && g_form->loaded() ? g_form.get() : nullptr; }

}  // namespace kesomaru
