// The yardstick for a member whose window takes the shape of its frame: the least such a
// walking character can do. A 32 x 32 topmost window moves 7 pixels each tick, takes the
// other of two shapes (a body on two pairs of legs, as a walking member's two frames
// differ), handed over as a fresh copy without a redraw, and draws the frame that goes with
// it (a shaped window shows what it draws: a new shape needs its picture). Nothing is read
// from the screen. With "noframe" after the interval it only moves and takes the shapes.
#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {
HRGN g_shape[2];
int g_x = -32;
int g_frame = 0;
bool g_draw = true;

// A round body with its legs apart (frame 0) or together (frame 1), one rectangle a run.
HRGN MakeShape(int frame) {
    std::vector<RECT> runs;
    for (int y = 0; y < 32; ++y) {
        const int dy = y - 13;
        if (dy * dy < 169) {
            int half = 0;
            while ((half + 1) * (half + 1) + dy * dy < 169) ++half;
            runs.push_back(RECT{16 - half, y, 16 + half, y + 1});
        } else if (y >= 27) {
            const int a = frame ? 6 : 10, b = frame ? 22 : 18;
            runs.push_back(RECT{a, y, a + 4, y + 1});
            runs.push_back(RECT{b, y, b + 4, y + 1});
        }
    }
    std::vector<char> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(runs.size());
    header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    header->rcBound = RECT{0, 0, 32, 32};
    std::memcpy(data.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
    return ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data()));
}

void TakeShape(HWND hwnd, HRGN shape) {
    HRGN copy = CreateRectRgn(0, 0, 0, 0);  // the system owns what it is handed
    CombineRgn(copy, shape, nullptr, RGN_COPY);
    if (!SetWindowRgn(hwnd, copy, FALSE)) DeleteObject(copy);
}

LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_TIMER) {
        g_x = g_x > GetSystemMetrics(SM_CXSCREEN) ? -32 : g_x + 7;
        SetWindowPos(hwnd, HWND_TOPMOST, g_x, 100, 32, 32, SWP_NOACTIVATE);
        g_frame ^= 1;
        TakeShape(hwnd, g_shape[g_frame]);
        if (g_draw) {
            HDC dc = GetDC(hwnd);
            RECT cell{0, 0, 32, 32};
            FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(g_frame ? BLACK_BRUSH : DKGRAY_BRUSH)));
            ReleaseDC(hwnd, dc);
        }
        return 0;
    }
    if (msg == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcW(hwnd, msg, wp, lp);
}
}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR cmd, int) {
    const int interval = cmd && *cmd ? _wtoi(cmd) : 300;
    g_draw = !(cmd && wcsstr(cmd, L"noframe"));
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"ShapedLoop";
    RegisterClassW(&wc);
    g_shape[0] = MakeShape(0);
    g_shape[1] = MakeShape(1);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"ShapedLoop", L"shaped loop", WS_POPUP, g_x, 100,
                                32, 32, nullptr, nullptr, inst, nullptr);
    TakeShape(hwnd, g_shape[0]);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    SetTimer(hwnd, 1, interval, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
