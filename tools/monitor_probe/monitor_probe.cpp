// Prints what Win32 sees of the displays: every monitor with its rectangle, work area and
// device name, the virtual screen, the primary screen and the dots per inch. With
// "window X Y W H SECONDS" it also shows a plain painted window there for a while, so a
// screenshot can tell where on the X display it landed.
// Build: x86_64-w64-mingw32-g++ -O1 -static -o monitor_probe.exe monitor_probe.cpp -luser32 -lgdi32
// Run on the display of scripts/two_monitors.sh, in a Wine prefix of its own.
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Called by EnumDisplayMonitors once per monitor, before that call returns; returning TRUE keeps
// the enumeration going, while FALSE would end it after this monitor.
static BOOL CALLBACK PrintMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM) {
  MONITORINFOEXW info{};
  // The size tells GetMonitorInfoW that this is the extended structure, so szDevice is filled in
  // too.
  info.cbSize = sizeof(info);
  GetMonitorInfoW(monitor, &info);
  const RECT& m = info.rcMonitor;
  const RECT& w = info.rcWork;
  // Right and bottom lie just outside the rectangle, so plain subtraction gives the size.
  // Coordinates can be negative for a monitor left of or above the primary.
  std::printf("monitor %ls%s rcMonitor=(%ld,%ld)-(%ld,%ld) %ldx%ld rcWork=(%ld,%ld)-(%ld,%ld)\n", info.szDevice,
              (info.dwFlags & MONITORINFOF_PRIMARY) ? " primary" : "", m.left, m.top, m.right, m.bottom,
              m.right - m.left, m.bottom - m.top, w.left, w.top, w.right, w.bottom);
  return TRUE;
}

static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region. Without it WM_PAINT would keep coming back and
    // the inner loop of Pump would not run dry.
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rc;
    GetClientRect(hwnd, &rc);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &rc, brush);
    DeleteObject(brush);
    char text[128];
    RECT wr;
    GetWindowRect(hwnd, &wr);
    // Gives null when the window touches no monitor, and the text then says "(none)" instead of
    // naming the nearest one.
    HMONITOR mon = MonitorFromWindow(hwnd, MONITOR_DEFAULTTONULL);
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    if (mon) GetMonitorInfoA(mon, &info);
    std::snprintf(text, sizeof(text), "at %ld,%ld on %s", wr.left, wr.top, mon ? info.szDevice : "(none)");
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextA(dc, text, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    EndPaint(hwnd, &ps);
    return 0;
  }
  if (msg == WM_MOVE) {
    InvalidateRect(hwnd, nullptr, TRUE);  // the text names the place
    return 0;
  }
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

// Keeps the window painting and responding for about ms milliseconds, where a plain Sleep would
// leave its messages waiting.
static void Pump(DWORD ms) {
  DWORD end = GetTickCount() + ms;
  // The signed difference survives the wrap of the tick counter: from 0xFFFFFFF0, 500 ms ends at
  // 0x1E4, and the subtraction still gives 500.
  while ((LONG)(end - GetTickCount()) > 0) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(20);
  }
}

int main(int argc, char** argv) {
  // Must come before the queries below, or Windows may report coordinates scaled for a program
  // unaware of DPI.
  SetProcessDPIAware();
  std::printf("monitors=%d sameformat=%d\n", GetSystemMetrics(SM_CMONITORS), GetSystemMetrics(SM_SAMEDISPLAYFORMAT));
  EnumDisplayMonitors(nullptr, nullptr, PrintMonitor, 0);
  std::printf("virtual screen x=%d y=%d cx=%d cy=%d\n", GetSystemMetrics(SM_XVIRTUALSCREEN),
              GetSystemMetrics(SM_YVIRTUALSCREEN), GetSystemMetrics(SM_CXVIRTUALSCREEN),
              GetSystemMetrics(SM_CYVIRTUALSCREEN));
  std::printf("primary screen cx=%d cy=%d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  std::printf("SPI_GETWORKAREA=(%ld,%ld)-(%ld,%ld)\n", work.left, work.top, work.right, work.bottom);
  HDC screen = GetDC(nullptr);
  std::printf("dpi x=%d y=%d horzres=%d vertres=%d desktophorzres=%d\n", GetDeviceCaps(screen, LOGPIXELSX),
              GetDeviceCaps(screen, LOGPIXELSY), GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES),
              GetDeviceCaps(screen, DESKTOPHORZRES));
  ReleaseDC(nullptr, screen);
  // Fixed points to test which monitor claims them; one outside every monitor prints NULL. With a
  // single 800x600 screen at the origin, only the first hits.
  POINT probes[] = {{100, 100}, {850, 100}, {850, 550}, {1300, 300}};
  for (POINT p : probes) {
    HMONITOR mon = MonitorFromPoint(p, MONITOR_DEFAULTTONULL);
    MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    if (mon) GetMonitorInfoA(mon, &info);
    std::printf("MonitorFromPoint(%ld,%ld)=%s\n", p.x, p.y, mon ? info.szDevice : "NULL");
  }
  DISPLAY_DEVICEW dev{};
  dev.cb = sizeof(dev);
  for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &dev, 0); ++i) {
    // Zeroed afresh for each adapter, so one without a current mode does not show the previous
    // adapter's figures.
    DEVMODEW mode{};
    mode.dmSize = sizeof(mode);
    EnumDisplaySettingsW(dev.DeviceName, ENUM_CURRENT_SETTINGS, &mode);
    std::printf("adapter %ls flags=0x%lx mode=%lux%lu at %ld,%ld\n", dev.DeviceName, dev.StateFlags,
                mode.dmPelsWidth, mode.dmPelsHeight, mode.dmPosition.x, mode.dmPosition.y);
  }
  // Through a pipe or file, stdout is buffered; flushing lets a reader have the report while the
  // window is still up.
  std::fflush(stdout);

  if (argc >= 7 && std::strcmp(argv[1], "window") == 0) {
    int x = std::atoi(argv[2]), y = std::atoi(argv[3]), w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    int seconds = std::atoi(argv[6]);
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, (LPCWSTR)IDC_ARROW);
    wc.lpszClassName = L"MonitorProbe";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"monitor probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, w, h,
                                nullptr, nullptr, wc.hInstance, nullptr);
    // Gives the window time to appear and be placed before its real position is read, which may
    // differ from the one asked for.
    Pump(500);
    RECT wr;
    GetWindowRect(hwnd, &wr);
    std::printf("window at (%ld,%ld)-(%ld,%ld)\n", wr.left, wr.top, wr.right, wr.bottom);
    std::fflush(stdout);
    // "move X Y" after the window's arguments: after half the time, move it there.
    if (argc >= 10 && std::strcmp(argv[7], "move") == 0) {
      // Half the time in milliseconds: 10 seconds give 5000 here and 5000 after the move, besides
      // the short settling waits.
      Pump(seconds * 500);
      // The flags make the call ignore the zero size and the null insert-after handle, so only the
      // position changes.
      SetWindowPos(hwnd, nullptr, std::atoi(argv[8]), std::atoi(argv[9]), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
      Pump(300);
      GetWindowRect(hwnd, &wr);
      std::printf("moved to (%ld,%ld)-(%ld,%ld)\n", wr.left, wr.top, wr.right, wr.bottom);
      std::fflush(stdout);
      Pump(seconds * 500);
    } else {
      Pump(seconds * 1000);
    }
    DestroyWindow(hwnd);
  }
  return 0;
}
