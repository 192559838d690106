#include "app/startup.h"

#include "alarm/alarm_state.h"
#include "app/app_state.h"
#include "app/commands.h"
#include "app/start_values.h"
#include "app/stored_settings.h"

#include "character/character_window.h"
#include "alarm/alarm_check.h"
#include "character/auxiliary_window.h"
#include "character/image_store.h"
#include "character/members.h"
#include "character/monitors.h"
#include "character/menu_holder.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "character/tray_icon.h"
#include "character/walk.h"
#include "core/dialog_open.h"
#include "core/numbers.h"
#include "core/paths.h"
#include "core/settings.h"
#include "core/state.h"
#include "core/strings.h"
#include "desktop/picture_import.h"
#include "desktop/screen_saver.h"
#include "dialogs/splash_window.h"
#include "host/host.h"
#include "preparation/preparation_state.h"
#include "talk/balloon.h"
#include "talk/balloon_window.h"
#include "talk/talk_state.h"
#include "ui/form.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace kesomaru {

namespace {

bool g_makerWord = false;

// The program's single-instance marker lives as long as the process.
HANDLE g_instanceMutex = nullptr;

bool AnotherInstanceRunning() {
    HANDLE h = CreateMutexW(nullptr, FALSE, L"mizel.Kesomaru.Patrol");
    if (!h) return false;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(h);
        return true;
    }
    g_instanceMutex = h;
    return false;
}

std::wstring QueryVersionString(const std::vector<BYTE>& data, const wchar_t* lang, const wchar_t* name) {
    std::wstring path = std::wstring(L"\\StringFileInfo\\") + lang + L"\\" + name;
    wchar_t* value = nullptr;
    UINT len = 0;
    if (!VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&value), &len) || !value) return {};
    return CutAtNul(std::wstring(value, len));
}

bool FileModified(const std::wstring& path, LocalTime& t) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    FILETIME local;
    SYSTEMTIME st;
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &st)) return false;
    t = LocalTime{st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, 0, st.wDayOfWeek};
    return true;
}

}  // namespace

void SettleCurrentMember() {
    // The speeds were brought into the sliders' ranges by the settings' repair.
    ApplyMemberSpeed();
    // The special move as its list stores it back: a number in another spelling (" 3", "03")
    // becomes the plain one.
    MemberProfile& m = Members[CharaNo];
    int move = 0;
    if (WholeIntegerIn(m.TokuiWaza, CommandNames.first, CommandNames.last, move)) m.TokuiWaza = std::to_wstring(move);
    // Neither dialog is open. (The always-on-top step follows once the balloon is loaded.)
    ForgetOpenDialogs();
    JunbiWindow = kFalse;
}

CommandLineKind ClassifyCommandLine(const std::wstring& arguments) {
    const std::wstring t = TrimSpaces(arguments);
    if (t.empty()) return CommandLineKind::Empty;
    if (t == L"mizel") return CommandLineKind::MakerWord;
    return CommandLineKind::Invalid;
}

std::wstring ProcessArguments() {
    const wchar_t* p = GetCommandLineW();
    if (!p) return {};
    // Skip the program's own name, quoted or not.
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

VersionBlock ReadVersionBlock(const std::wstring& exePath) {
    VersionBlock v;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exePath.c_str(), &ignored);
    if (size == 0) return v;
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(exePath.c_str(), 0, size, data.data())) return v;
    struct LangCp {
        WORD lang, cp;
    }* trans = nullptr;
    UINT len = 0;
    wchar_t lang[16] = L"041104B0";
    if (VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&trans), &len) && trans &&
        len >= sizeof(LangCp))
        swprintf(lang, 16, L"%04X%04X", trans->lang, trans->cp);
    v.comments = QueryVersionString(data, lang, L"Comments");
    v.fileDescription = QueryVersionString(data, lang, L"FileDescription");
    v.companyName = QueryVersionString(data, lang, L"CompanyName");
    v.legalTrademarks = QueryVersionString(data, lang, L"LegalTrademarks");
    v.productName = QueryVersionString(data, lang, L"ProductName");
    v.legalCopyright = QueryVersionString(data, lang, L"LegalCopyright");
    VS_FIXEDFILEINFO* fixed = nullptr;
    if (VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &len) && fixed) {
        v.major = HIWORD(fixed->dwFileVersionMS);
        v.minor = LOWORD(fixed->dwFileVersionMS);
        v.revision = HIWORD(fixed->dwFileVersionLS);
    }
    return v;
}

std::wstring MakerWordText(const VersionBlock& v, const LocalTime& d) {
    wchar_t date[32];
    swprintf(date, 32, L"%04d/%02d/%02d %02d:%02d", d.year, d.month, d.day, d.hour, d.minute);
    const std::wstring version =
        std::to_wstring(v.major) + L"." + std::to_wstring(v.minor) + L"." + std::to_wstring(v.revision);
    return L"コメント　　　　：　" + v.comments +                // comments
           L"\rﾌｧｨﾙの説明　：　" + v.fileDescription +          // file description
           L"\r会　社　名　　：　" + v.companyName +            // company
           L"\r商　　　標　　 ：　" + v.legalTrademarks +       // trademarks
           L"\r製　品　名　　：　" + v.productName +            // product
           L"\r著　作　権　　：　" + v.legalCopyright +         // copyright
           L"\rﾊﾞｰｼﾞｮﾝ番号 ：　" + version +                   // version
           L"\r\r" + date + L" 版だよ！";
}

bool StartedWithMakerWord() { return g_makerWord; }

void ReleaseInstanceMarker() {
    if (g_instanceMutex) CloseHandle(g_instanceMutex);
    g_instanceMutex = nullptr;
}

void ConnectParts() {
    InstallSpeech(&BalloonSpeech());
    InstallFunctionKeys(&CommandFunctionKeys);
    UseStoredSettings();
}

void StartUp(TovuriC& c) {
    ConnectParts();
    // 1. One patrol at a time.
    if (AnotherInstanceRunning()) {
        host::prompts().ShowMessage(nullptr, L"既にパトロール中です！", kAppTitle, MB_OK | MB_ICONEXCLAMATION);
        c.endRequested = true;
        return;
    }
    // 2. The command line.
    const std::wstring args = StartArguments;
    switch (ClassifyCommandLine(args)) {
    case CommandLineKind::Empty:
        break;
    case CommandLineKind::MakerWord: {
        const std::wstring exe = WithBackslash(ProgramDir()) + L"TOVURI95.EXE";
        LocalTime date;
        FileModified(exe, date);
        host::prompts().ShowMessage(nullptr, MakerWordText(ReadVersionBlock(ProgramPath()), date), kMakerWordTitle,
                           MB_OK | MB_ICONINFORMATION);
        g_makerWord = true;
        break;
    }
    case CommandLineKind::Invalid:
        host::prompts().ShowMessage(nullptr, args + L"\r\rコマンドラインが不正です。", kMakerWordTitle, MB_OK | MB_ICONSTOP);
        c.endRequested = true;
        return;
    }
    // 3. and 4. Measure the screen and the icon cell.
    TwipsPerPixel = ui::TwipsPerPixelX();
    IconSize = static_cast<std::int16_t>(std::lround(ui::ToTwips(32)));
    // 5. Off the screen while the rest of start-up runs.
    c.Move(-IconSize, -IconSize, 1, 1);
    // 6.
    InitProgram(c);
    // 7.
    c.Hide();
    c.Move(c.Left(), c.Top(), IconSize, IconSize);
    // 8. The first place, and the size of the member there.
    if (StayInPlace() && AllMonitors != 0) {
        // The stored place comes back onto the monitor nearest to it (the one it was on may
        // have been unplugged since).
        const Area stored{static_cast<double>(CharaLeft), static_cast<double>(CharaTop),
                          static_cast<double>(CharaLeft) + IconSize, static_cast<double>(CharaTop) + IconSize};
        const std::vector<PatrolMonitor>& monitors = PatrolMonitors();
        const int nearest = NearestMonitor(monitors, stored);
        const PatrolMonitor& m = monitors[static_cast<std::size_t>(nearest < 0 ? 0 : nearest)];
        SetMemberScale(SpriteScale(m.dpi));
        const Area inside = KeepInside({stored.left, stored.top, stored.left + IconSize, stored.top + IconSize}, m.area);
        CharaLeft = static_cast<std::int32_t>(inside.left);
        CharaTop = static_cast<std::int32_t>(std::min(inside.top, m.area.bottom - RowLimitBelow()));
        if (CharaTop < m.area.top) CharaTop = static_cast<std::int32_t>(m.area.top);
        c.Move(CharaLeft, CharaTop, IconSize, IconSize);
    } else if (StayInPlace()) {
        SetMemberScale(SpriteScale(MemberMonitor().dpi));
        const double screenW = ui::ScreenWidth(), screenH = ui::ScreenHeight();
        if (CharaTop > RowLimit(screenH)) CharaTop = static_cast<std::int32_t>(RowLimit(screenH));
        if (CharaLeft > screenW - IconSize) CharaLeft = static_cast<std::int32_t>(screenW - IconSize);
        if (CharaLeft < 0) CharaLeft = 0;
        // A top slightly above the screen keeps part of the member in view; a stored top
        // that would leave it wholly out of sight (a hand-edited value) starts at the top.
        if (CharaTop <= -IconSize) CharaTop = 0;
        c.Move(CharaLeft, CharaTop);
    } else {
        SetMemberScale(SpriteScale(MemberMonitor().dpi));
        c.Move(-c.Width(), RandomRowTop());
        if (AllMonitors != 0) {
            // The row begins at the left edge of the first monitor it runs over, and the
            // member takes that monitor's size.
            EnterRow(WalkablePatrolMonitors(), c.Top());
        }
    }
    // 9. Frame 1 in view, frame 2 below the window, and the window in frame 1's shape.
    c.CRIMG(0).Move(0, 0);
    c.CRIMG(1).Move(0, OffCellBelow());
    c.ShowFrameShape();
    // 10. A walking member's first step comes as soon as start-up is over, not an interval
    // later: it then shows up on the screen at once (the cat's interval is 0.3 s). A member
    // in stay-in-place mode is on the screen already.
    c.Timer1.SetEnabled(true);
    c.Show();
    if (!StayInPlace()) c.Timer1.FireSoon();
}

void InitProgram(TovuriC& c) {
    c.SetCaption(kPatrolCaption);
    // Also where the program started, its own folder and the help file beside it.
    WriteStartValues(WindowsDir(), CurrentDir(), WithBackslash(ProgramDir()));
    FillImageStore();
    SettingsPlaceWindow = c.hwnd();
    // A first start and a repaired store open the help's contents.
    if (LoadSettings() != LoadOutcome::Loaded) host::help().ShowHelpContents(c.hwnd(), HelpFilePath);
    SettingsInHand = true;
    // Dialogs open on the member's monitor when every monitor is patrolled.
    ui::SetPlacementArea(&MemberPlacementArea);
    RepairAfterLoad(CurrentDir(), AppDir);
    LoadNewMemberIcons();
    // 9. What opening and closing the preparation dialog would leave behind, without building it.
    SettleCurrentMember();
    // 10. The balloon and the hidden menu holder; 11. the menu's check marks show the options.
    LoadBalloon();
    InstallMenuHolder(std::make_unique<AppMenuHolder>());
    TovuriM& menu = MenuHolder();
    menu.SetChecked(MenuCommand::MNU_CHARASTOP, StopCheck != 0);
    menu.SetChecked(MenuCommand::MNU_AutoChaing, AutoChaingChara != 0);
    SetImagePair(2 * CharaNo);
    if (TopWindowCheck != 0) {
        // Character, then balloon, above all other windows; both are shown out of sight to
        // take the place, and the balloon is hidden again.
        TovuriF& f = BalloonWindow();
        c.Move(-f.Width(), -f.Height(), IconSize, IconSize);
        SetWindowPos(c.hwnd(), HWND_TOPMOST, ui::ToPixels(c.Left()), ui::ToPixels(c.Top()), ui::ToPixels(IconSize),
                     ui::ToPixels(IconSize), SWP_SHOWWINDOW | SWP_NOACTIVATE);
        SetWindowPos(f.hwnd(), HWND_TOPMOST, ui::ToPixels(f.Left()), ui::ToPixels(f.Top()), ui::ToPixels(f.Width()),
                     ui::ToPixels(f.Height()), SWP_SHOWWINDOW | SWP_NOACTIVATE);
        f.Hide();
    }
    ArmAlarms(host::clock().SecondsSinceMidnight());
    TodayYmd = host::clock().TodayYmd();
    if (OpeningTitle == 0 && !g_makerWord) ShowSplash();
    // 18. Windows' screen-saver settings.
    ReadSaverSettings();
    TrayIcon(1);
    // 20. The picture types the wallpaper page lists, from the plug-ins present.
    BuildPictureFilePattern();
}

}  // namespace kesomaru
