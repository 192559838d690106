/*
 * Describes the attached monitors, the foreground window and the shell's notification state as
 * plain values, asking Windows afresh on each call. Failed queries fall back to defaults instead
 * of being reported. Callers go through displays(), which prefers the side given to Install over
 * the static real one.
 */
#include "host/displays.h"
#include "host/system_library.h"

#include <shellapi.h>

namespace kesomaru::host {

namespace {

BOOL CALLBACK AddMonitor(HMONITOR m, HDC, LPRECT, LPARAM data) {
    auto& list = *reinterpret_cast<std::vector<Monitor>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // TRUE keeps the enumeration going, so one monitor that cannot be read is skipped and the rest
    // are still listed.
    if (!GetMonitorInfoW(m, &info)) return TRUE;
    Monitor mon;
    mon.area = info.rcMonitor;
    mon.work = info.rcWork;
    mon.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    // GetDpiForMonitor lives in shcore.dll, which older systems lack: asked for by name.
    using DpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    // Looked up once, at the first monitor; a null result is kept too, and every monitor then
    // takes the fallback below.
    static const auto dpiFor = [] {
        HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
        return shcore ? reinterpret_cast<DpiForMonitor>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    }();
    UINT dx = 0, dy = 0;
    if (dpiFor && SUCCEEDED(dpiFor(m, 0 /* MDT_EFFECTIVE_DPI */, &dx, &dy)) && dx > 0) {
        mon.dpi = static_cast<int>(dx);
    } else {
        // The screen's own DPI stands in, the same for each monitor that gets here, or 96 without
        // a device context.
        HDC screen = GetDC(nullptr);
        mon.dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
        if (screen) ReleaseDC(nullptr, screen);
    }
    list.push_back(mon);
    return TRUE;
}

}  // namespace

std::vector<Monitor> RealDisplays::Monitors() {
    std::vector<Monitor> list;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
    // Keeps the list from ever being empty; this entry's dpi stays at the default 96.
    if (list.empty()) {
        Monitor only;
        only.area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &only.work, 0);
        // The work area is still empty if the call failed, so the whole screen serves.
        if (IsRectEmpty(&only.work)) only.work = only.area;
        only.primary = true;
        list.push_back(only);
    }
    return list;
}

ForegroundWindow RealDisplays::Foreground() {
    ForegroundWindow f;
    HWND w = GetForegroundWindow();
    if (!w) return f;
    f.window = w;
    GetWindowRect(w, &f.rect);
    const LONG style = GetWindowLongW(w, GWL_STYLE);
    // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME; comparing with the full mask keeps a
    // window with just a border from counting as captioned.
    f.caption = (style & WS_CAPTION) == WS_CAPTION;
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    f.desktop = w == GetDesktopWindow() || w == GetShellWindow() || lstrcmpW(cls, L"Progman") == 0 ||
                lstrcmpW(cls, L"WorkerW") == 0 || lstrcmpW(cls, L"Shell_TrayWnd") == 0 ||
                lstrcmpW(cls, L"Shell_SecondaryTrayWnd") == 0;
    return f;
}

UserState RealDisplays::NotificationState() {
    QUERY_USER_NOTIFICATION_STATE state{};
    // A failed query counts as Free.
    if (FAILED(SHQueryUserNotificationState(&state))) return UserState::Free;
    switch (state) {
    case QUNS_BUSY:
    case QUNS_RUNNING_D3D_FULL_SCREEN:
    case QUNS_PRESENTATION_MODE:
        return UserState::FullScreenBusy;
    default:
        return UserState::Free;
    }
}

namespace {
Displays* g_displays = nullptr;
}  // namespace

Displays& displays() {
    static RealDisplays real;
    return g_displays ? *g_displays : real;
}

// Not owned; d must stay alive while installed.
void Install(Displays* d) { g_displays = d; }

}  // namespace kesomaru::host
