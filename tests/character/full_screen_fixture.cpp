// A stand-in for a game or a presentation: a window without a caption covering the
// primary monitor, in the foreground until it is closed or its seconds are over. With
// "caption" it is an ordinary window maximised instead, which covers the monitor too
// but is no full-screen program.
#include <windows.h>

#include <cwchar>

namespace {
LRESULT CALLBACK Proc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(w, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR args, int) {
    const bool caption = args && std::wcsstr(args, L"caption");
    int seconds = 60;
    if (const wchar_t* digits = args ? std::wcspbrk(args, L"0123456789") : nullptr) seconds = _wtoi(digits);
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.hbrBackground = CreateSolidBrush(RGB(0, 0, 128));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = L"KesomaruFullScreenFixture";
    RegisterClassW(&wc);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &info);
    const RECT& r = info.rcMonitor;
    HWND w = caption ? CreateWindowExW(0, wc.lpszClassName, L"full screen fixture", WS_OVERLAPPEDWINDOW, 0, 0, 400,
                                       300, nullptr, nullptr, instance, nullptr)
                     : CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"full screen fixture", WS_POPUP, r.left,
                                       r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, instance, nullptr);
    ShowWindow(w, caption ? SW_MAXIMIZE : SW_SHOW);
    SetForegroundWindow(w);
    SetTimer(w, 1, static_cast<UINT>(seconds) * 1000, [](HWND h, UINT, UINT_PTR, DWORD) { DestroyWindow(h); });
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return 0;
}
