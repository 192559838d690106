/*
 * Shows one modal window with two pages in the same place: a system report, and a disk page where
 * the watched drive and its threshold are chosen. One timer serves both pages: on the report each
 * tick asks the system again, on the disk page it swaps two pictures. The drives are surveyed only
 * on the way to the disk page. Accepted edits go straight into InfoFreeDisk and InfoFreeSize, with
 * no step that takes them back. SystemInformationCommand owns the form through g_form, from its
 * making through the modal run to its destruction.
 */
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
#include "ui/control_table.h"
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

// Suggestions only: the box also takes typed text, and ThresholdEntry decides what is accepted.
const int kThresholds[] = {0, 1, 5, 10, 15, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};

// Set before Load runs, so a form here is not necessarily a loaded one; callers must ask loaded()
// as well.
std::unique_ptr<TovuriS> g_form;

using K = ui::ControlKind;

// Every control of the window, in twips in its client area; a page's controls in twips
// from its frame's corner (both frames stand at the same place).
const ui::ControlRow kSystemInfoTable[] = {
    // name              kind              frame              index left top  width height caption                                   font          tab
    {L"TOVURIL_PN",      K::Label,         nullptr,           -1,  0,   0,    6675, 5175, nullptr,                                   nullptr,      -1},
    {L"TOVURIS_ICO",     K::Image,         nullptr,           -1,  300, 90,   480,  480,  nullptr,                                   nullptr,      -1},
    {L"Label1",          K::Label,         nullptr,           -1,  900, 280,  2655, 285,  L"システム情報を報告します。",             &kGothic,     -1},
    {L"FrameOPSys",      K::Frame,         nullptr,           -1,  kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight, L" オペレーティングシステム ", &kGothic, 0},
    {L"FrameDiskFree",   K::Frame,         nullptr,           -1,  kFrameLeft, kFrameTop, kFrameWidth, kFrameHeight, L" ディスクの空き容量と領域不足の警告  ", &kGothic, 1},
    {L"FrameChaing",     K::CommandButton, nullptr,           -1,  3600, 180, 615,  390,  L"&>>",                                    &kGothic,     2},
    {L"TOVURIS_OK",      K::CommandButton, nullptr,           -1,  4320, 180, 975,  390,  L"&OK",                                    &kOkFont,     3},
    {L"TOVURIT_HELP",    K::CommandButton, nullptr,           -1,  5400, 180, 1035, 390,  L"ﾍﾙﾌﾟ(&H)",                               &kHelpFont,   4},
    // The system page: its report's lines (their texts are the report's).
    {L"SystemIfo", K::Label, L"FrameOPSys", 0,  180, 300,  6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 1,  180, 660,  6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 2,  180, 900,  6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 3,  180, 1140, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 4,  180, 1380, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 5,  180, 1620, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 6,  180, 1860, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 7,  180, 2100, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 8,  180, 2340, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 9,  180, 2580, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 10, 180, 2820, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 11, 180, 3060, 6100, 255, nullptr, &kGothic, -1},
    {L"SystemIfo", K::Label, L"FrameOPSys", 12, 180, 3300, 6100, 255, nullptr, &kGothic, -1},
    // The disk page.
    {L"DriveInfoDrive",  K::ComboBox, L"FrameDiskFree", -1, 180,  360, 1995, 315,  nullptr,        &kGothic,     5},
    {L"ComboFreeSize",   K::TypedComboBox,L"FrameDiskFree", -1, 2280, 360, 735,  315,  nullptr,        &kGothic,     6},
    {L"Label2",          K::Label,    L"FrameDiskFree", 0,  3060, 420, 915,  315,  L"MB以下で",    &kGothic,     -1},
    {L"Label2",          K::Label,    L"FrameDiskFree", 1,  4500, 420, 1095, 315,  L"その半分で",  &kGothic,     -1},
    {L"ImagePatrolCar",  K::Image,    L"FrameDiskFree", 0,  3960, 240, 480,  480,  nullptr,        nullptr,      -1},
    {L"ImagePatrolCar",  K::Image,    L"FrameDiskFree", 1,  5580, 240, 480,  480,  nullptr,        nullptr,      -1},
    {L"DriveInfoLabel",  K::Label,    L"FrameDiskFree", -1, 240,  900, 5895, 3375, nullptr,        &kSurveyFont, -1},
};

// A slot number outside the store gives no picture instead of reading past its ends.
ui::Picture Slot(int n) { return n >= ImageStore.first && n <= ImageStore.last ? ImageStore[n] : nullptr; }

}  // namespace

TovuriS::TovuriS(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true, nullptr, true, /*hiddenOwner*/ true}),
      DriveInfoDrive(*this, 0, 0, 0, 0),
      tmrSysInfo(*this, 1000, true, [this] { Tick(); }),
      icon_(icon) {
    Move(0, 0, 6660, 5115);
    SetCaption(kCaption);
    // DriveInfoDrive is a member the table does not make, so it is handed in under the name of its
    // row. Build has to come before the Get calls below, which look the controls up by name.
    Build(kSystemInfoTable, {{L"DriveInfoDrive", DriveInfoDrive}});

    // What a row does not hold: the report's lines begin with their texts, the panel's
    // colour, how the labels draw, the default and cancel button, the etched rule of the
    // disk page. Then the handlers, by name.
    for (int i = 0; i <= 12; ++i)
        if (const wchar_t* prefix = kSystemIfoPrefix[static_cast<std::size_t>(i)]) Get<ui::Label>(L"SystemIfo", i).SetCaption(prefix);
    Get<ui::Label>(L"TOVURIL_PN").SetBackColor(GetSysColor(COLOR_BTNFACE));
    // Enter and Esc both press this button, so Esc keeps the edits too and also makes the watch
    // look again.
    auto& ok = Get<ui::CommandButton>(L"TOVURIS_OK");
    ok.SetDefault(true);
    ok.SetCancel(true);
    darkLine_.emplace(*this);
    lightLine_.emplace(*this);
    // The lines are made on the form, not in the disk frame, so the frame's corner is added by
    // hand: the dark one lies at 660 + 780 = 1440 twips, the light one at 1450. For the same
    // reason ShowSystemPage hides them one by one.
    darkLine_->Set(kFrameLeft + 180, kFrameTop + 780, kFrameLeft + 6060, kFrameTop + 780);
    darkLine_->SetColor(kEtchDark);
    lightLine_->Set(kFrameLeft + 180, kFrameTop + 790, kFrameLeft + 6060, kFrameTop + 790);
    lightLine_->SetColor(kEtchLight);
    std::vector<ui::Label*> labels{&Get<ui::Label>(L"Label1"), &Get<ui::Label>(L"Label2", 0), &Get<ui::Label>(L"Label2", 1)};
    for (ui::Label* l : labels) l->SetWordWrap(false);
    // Added after the word-wrap loop on purpose: the survey text has many lines and keeps the
    // label's own wrapping, but it shares the transparent drawing set below.
    labels.push_back(&Get<ui::Label>(L"DriveInfoLabel"));
    for (int i = 0; i <= 12; ++i) {
        Get<ui::Label>(L"SystemIfo", i).SetWordWrap(false);
        labels.push_back(&Get<ui::Label>(L"SystemIfo", i));
    }
    for (ui::Label* l : labels) l->SetTransparent(true);

    // This refers to a control of the form, not to a local object, so the handlers that capture it
    // stay valid after the constructor returns.
    auto& threshold = Get<ui::ComboBox>(L"ComboFreeSize");
    Get<ui::CommandButton>(L"FrameChaing").onClick = [this] { SwitchPage(); };
    ok.onClick = [this] { Ok(); };
    // The page is asked for at the click, so the help topic follows whichever page is in view
    // then.
    Get<ui::CommandButton>(L"TOVURIT_HELP").onClick = [this] {
        host::help().ShowHelpContext(CharacterWindow().hwnd(), HelpFilePath,
                                     systemPageShown() ? kSystemHelp : kDiskHelp);
    };
    DriveInfoDrive.onChange = [this] { DriveChanged(); };
    DriveInfoDrive.onError = [this](const std::wstring& text) { DriveRefused(text); };
    threshold.onChange = [this, &threshold] { ThresholdChanged(threshold.text()); };
    threshold.onClick = [this, &threshold] {
        // The edit part takes the picked item only after this notification.
        const int i = threshold.listIndex();
        // A negative index means that no item is picked, so there is no text to take.
        if (i >= 0) ThresholdChanged(threshold.itemText(i));
    };
}

TovuriS::~TovuriS() {
    // Unloading has to happen here, while the object is still a TovuriS: from the base destructor
    // the virtual OnUnload would no longer reach this class.
    Unload();
}

void TovuriS::OnLoad() {
    if (icon_) SetIcon(icon_);
    // Held until OnUnload resets it, so it covers exactly the time the form is loaded.
    dialogOpen_.emplace();
    // Made for a thinner caption and border than systems draw today: where they are
    // thicker, the window grows so that the frame shows whole.
    const double room = kFrameTop + kFrameHeight + kFrameMargin;
    // The frame needs 660 + 4300 + 120 = 5080 twips of client height. With 4700 available, the
    // window grows by 380; with 5080 or more it keeps its size.
    if (ScaleHeight() < room) SetHeight(Height() + room - ScaleHeight());

    Get<ui::Frame>(L"FrameOPSys").Move(kFrameLeft, kFrameTop);
    Get<ui::Frame>(L"FrameDiskFree").Move(kFrameLeft, kFrameTop);

    // The disk page: the watched drive (its change rule runs), the threshold, the pictures.
    if (InfoFreeDisk.size() >= 1) DriveInfoDrive.SetDrive(InfoFreeDisk[0]);
    // The list first: filling it empties the edit part.
    auto& threshold = Get<ui::ComboBox>(L"ComboFreeSize");
    threshold.Clear();
    for (int t : kThresholds) threshold.AddItem(std::to_wstring(t));
    // The stored value need not be one of the list's entries, so it is set as text and not as a
    // list index.
    threshold.SetText(std::to_wstring(InfoFreeSize));
    Get<ui::Image>(L"ImagePatrolCar", 0).SetPicture(Slot(kPatrolCarSlot));
    Get<ui::Image>(L"ImagePatrolCar", 1).SetPicture(Slot(kAmbulanceSlot + 1));
    // Must agree with the two pictures just set: false stands for the car's first slot and the
    // ambulance's second, so the first Animate changes both.
    flash_ = false;

    ShowSystemPage(true);
    // No refresh here: the labels show their prefixes until the first tick.
}

void TovuriS::OnUnload() { dialogOpen_.reset(); }

// Changes only what is visible. The button's caption and the timer's interval are set by
// SwitchPage; at load they still have the values from the table and the constructor, which fit the
// report page.
void TovuriS::ShowSystemPage(bool system) {
    Get<ui::Frame>(L"FrameOPSys").SetVisible(system);
    for (int i = 0; i <= 12; ++i) Get<ui::Label>(L"SystemIfo", i).SetVisible(system);
    Get<ui::Frame>(L"FrameDiskFree").SetVisible(!system);
    for (ui::Label* l : {&Get<ui::Label>(L"Label2", 0), &Get<ui::Label>(L"Label2", 1), &Get<ui::Label>(L"DriveInfoLabel")})
        l->SetVisible(!system);
    for (int i : {0, 1}) Get<ui::Image>(L"ImagePatrolCar", i).SetVisible(!system);
    for (ui::Line* l : {&*darkLine_, &*lightLine_}) l->SetVisible(!system);
}

void TovuriS::Tick() {
    if (systemPageShown())
        Refresh();
    else
        Animate();
}

// Runs on each tick of the report page. Where the version or memory query fails, its rows keep
// what they showed before: the bare prefix at first, the last good value later.
void TovuriS::Refresh() {
    host::SystemReport& sys = host::systemReport();
    auto set = [this](int i, const std::wstring& value) {
        Get<ui::Label>(L"SystemIfo", i).SetCaption(std::wstring(kSystemIfoPrefix[static_cast<std::size_t>(i)]) + value);
    };
    host::OsVersion v;
    // Written without set, which builds a string from the row's prefix and so must not be used for
    // a row whose prefix is null, a case the constructor allows for.
    if (sys.Version(v)) Get<ui::Label>(L"SystemIfo", 0).SetCaption(L"   " + OsText(v));
    set(1, ProcessorText(sys.ProcessorType()));
    host::MemoryReport m;
    // The four memory rows come from a single query, so they change together or not at all.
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
    // Screen sizes come in twips: 28800 twips at 15 per pixel give 1920. The test keeps a zero
    // from being used as divisor.
    if (tpp > 0) {
        const long w = static_cast<long>(ui::ScreenWidth()) / tpp, h = static_cast<long>(ui::ScreenHeight()) / tpp;
        set(7, std::to_wstring(w) + L"x" + std::to_wstring(h));
    }
    // ColourDepth fills both values before ColourCount reads them, because the condition is
    // evaluated first. If it fails, the row shows 0.
    int planes = 0, bits = 0;
    set(8, std::to_wstring(sys.ColourDepth(hwnd(), planes, bits) ? ColourCount(planes, bits) : 0) + L"色");
    if (sys.MousePresent())
        set(9, driver(L"mouse.drv", [&sys] {
                bool wheel = false;
                // Kept as a statement of its own: inside the MouseText call the order of the
                // arguments would not be fixed, and wheel could be read before it is set. The
                // keyboard row below follows the same pattern.
                const int buttons = sys.MouseButtons(wheel);
                return MouseText(buttons, wheel);
            }));
    else
        Get<ui::Label>(L"SystemIfo", 9).SetCaption(kNoMouse);
    set(10, driver(L"network.drv", [&sys] { return sys.NetworkAdapter(); }));
    set(11, driver(L"language.dll", [&sys] { return sys.UiLanguageName(); }));
    set(12, driver(L"keyboard.typ", [&sys] {
            int subtype = 0;
            const int type = sys.KeyboardType(subtype);
            return KeyboardText(type, subtype);
        }));
}

// Going to the disk page surveys the drives anew each time; going back starts no refresh, so the
// report shows its earlier values until the next tick.
void TovuriS::SwitchPage() {
    if (systemPageShown()) {
        Get<ui::CommandButton>(L"FrameChaing").SetEnabled(false);
        SetCaption(kSurveyCaption);
        // The caption shows before the drives are touched: they can take a while.
        UpdateWindow(hwnd());
        Survey();
        SetCaption(kCaption);
        Get<ui::CommandButton>(L"FrameChaing").SetEnabled(true);
        // The page turns only after the survey, so the disk page appears with its list complete.
        ShowSystemPage(false);
        Get<ui::CommandButton>(L"FrameChaing").SetCaption(L"&<<");
        // Half a second for each picture, so a full flash takes one second.
        tmrSysInfo.SetInterval(500);
        // Stays last in this branch: the window may be closed while the events run, and nothing
        // after this touches its controls.
        for (int i = 0; i < 4; ++i) ui::DoEvents();
    } else {
        ShowSystemPage(true);
        Get<ui::CommandButton>(L"FrameChaing").SetCaption(L"&>>");
        tmrSysInfo.SetInterval(1000);
    }
}

void TovuriS::Survey() {
    // Lives until the function returns, so it spans each drive query in the loop.
    QuietDriveErrors quiet;
    Get<ui::Label>(L"DriveInfoLabel").SetCaption(L"");
    std::wstring text;
    for (int i = 0; i < DriveInfoDrive.listCount(); ++i) {
        const std::wstring entry = DriveInfoDrive.itemText(i);
        // The first two characters of an entry are the drive letter and colon, so "c: [DATA]"
        // gives the root "c:\".
        const std::wstring root = entry.substr(0, 2) + L"\\";
        std::uint64_t freeBytes = 0;
        // The result is passed on beside the number, because freeBytes is 0 both for a full drive
        // and for one that could not be read.
        const bool readable = host::disks().DiskFreeBytes(root, freeBytes);
        text += SurveyLine(entry, host::disks().DriveType(root), readable, freeBytes) + L"\r";
        Get<ui::Label>(L"DriveInfoLabel").SetCaption(text);
    }
}

void TovuriS::Animate() {
    for (int i = 0; i < 4; ++i) ui::DoEvents();
    if (!loaded()) return;  // closed while the events ran
    // The two pictures run in opposite phase: true shows the car's second slot with the
    // ambulance's first, false the reverse.
    flash_ = !flash_;
    Get<ui::Image>(L"ImagePatrolCar", 0).SetPicture(Slot(flash_ ? kPatrolCarSlot + 1 : kPatrolCarSlot));
    Get<ui::Image>(L"ImagePatrolCar", 1).SetPicture(Slot(flash_ ? kAmbulanceSlot : kAmbulanceSlot + 1));
}

// Only a fixed drive gets into InfoFreeDisk, and it is stored at once, without waiting for OK. Any
// other choice brings a message and leaves the stored drive as it was.
void TovuriS::DriveChanged() {
    const wchar_t d = DriveInfoDrive.drive();
    if (!d) return;
    const std::wstring root = std::wstring(1, d) + L":\\";
    if (host::disks().DriveType(root) == DRIVE_FIXED) {
        InfoFreeDisk = root;
        return;
    }
    host::prompts().ShowMessage(hwnd(), kOnlyHardDisks, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
    // The first character of the stored root is its drive letter, so "C:\" puts the box back to C.
    // With nothing stored, the box is left alone.
    if (!InfoFreeDisk.empty()) DriveInfoDrive.SetDrive(InfoFreeDisk[0]);
}

void TovuriS::DriveRefused(const std::wstring& systemText) {
    // A drive that cannot be read: an empty floppy or CD drive is no hard disk, and says
    // so; a hard disk that cannot be read gives the system's own reason.
    const wchar_t d = DriveInfoDrive.refusedDrive();
    // Without a letter the drive type is not asked, and the refusal counts as one of a drive that
    // is no hard disk.
    const bool fixed = d && host::disks().DriveType(std::wstring(1, d) + L":\\") == DRIVE_FIXED;
    host::prompts().ShowMessage(hwnd(), fixed ? systemText : std::wstring(kOnlyHardDisks), kAppTitle,
                                MB_OK | MB_ICONEXCLAMATION);
    if (!InfoFreeDisk.empty()) DriveInfoDrive.SetDrive(InfoFreeDisk[0]);
}

// Reached both from typing and from a pick in the list. A refused text leaves InfoFreeSize
// unchanged, and the box gets the text that ThresholdEntry gives back.
void TovuriS::ThresholdChanged(const std::wstring& text) {
    const ThresholdOutcome o = ThresholdEntry(text, InfoFreeSize);
    if (!o.accepted) {
        host::prompts().ShowMessage(hwnd(), kBadThreshold, kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        Get<ui::ComboBox>(L"ComboFreeSize").SetText(o.boxText);
        return;
    }
    // Written back only if ThresholdEntry altered the text; setting the box at every keystroke
    // would disturb the typing.
    if (o.boxText != text) Get<ui::ComboBox>(L"ComboFreeSize").SetText(o.boxText);
    InfoFreeSize = o.value;
}

bool TovuriS::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

void TovuriS::Ok() {
    // The watch looks again at the next clock tick, with the drive and threshold set here.
    LastDiskCheck = 0;
    // The form object outlives this call, because g_form is reset only once ShowModal has
    // returned.
    Unload();
}

void SystemInformationCommand(HICON icon) {
    CloseBalloonIfUp();
    // The command can come again while the modal window is up. Returning here matters: a new form
    // in g_form would destroy the one whose ShowModal is still running.
    if (g_form && g_form->loaded()) {
        ShowWindow(g_form->hwnd(), SW_RESTORE);
        SetForegroundWindow(g_form->hwnd());
        return;
    }
    g_form = std::make_unique<TovuriS>(icon);
    if (g_form->Load()) {
        // Centred after Load, because OnLoad may have made the window taller.
        ui::CenterForm(*g_form);
        // Picture slots go in steps of two, so CharaNo 3 shows slot 6.
        g_form->Get<ui::Image>(L"TOVURIS_ICO").SetPicture(Slot(2 * CharaNo));
        g_form->ShowModal();
    }
    // Reached after a failed Load as well, so no unused form stays behind.
    g_form.reset();
}

// The pointer is not owned by the caller and ends with the command's run, so ask again instead of
// keeping it.
TovuriS* SystemInfoForm() { return g_form && g_form->loaded() ? g_form.get() : nullptr; }

}  // namespace kesomaru
