// The yardstick for the benchmark: the least a walking character can do. A 32 x 32
// topmost window moves 7 pixels and copies 200 x 200 pixels of the screen each tick.
#include <windows.h>

#include <cstdlib>

namespace {
HDC g_mem;
int g_x = -32;

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        HDC screen = GetDC(nullptr);
        BitBlt(g_mem, 0, 0, 200, 200, screen, g_x < 0 ? 0 : g_x, 100, SRCCOPY);
        ReleaseDC(nullptr, screen);
        g_x = g_x > GetSystemMetrics(SM_CXSCREEN) ? -32 : g_x + 7;
        SetWindowPos(hwnd, HWND_TOPMOST, g_x, 100, 32, 32, SWP_NOACTIVATE);
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR cmd, int) {
    const int interval = cmd && *cmd ? _wtoi(cmd) : 300;
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.lpszClassName = L"MinimalLoop";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"MinimalLoop", L"minimal loop", WS_POPUP, g_x, 100,
                                32, 32, nullptr, nullptr, inst, nullptr);
    HDC screen = GetDC(nullptr);
    g_mem = CreateCompatibleDC(screen);
    SelectObject(g_mem, CreateCompatibleBitmap(screen, 200, 200));
    ReleaseDC(nullptr, screen);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    SetTimer(hwnd, 1, interval, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
