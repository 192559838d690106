// The yardstick for a member whose window takes the shape of its frame: the least such a
// walking character can do. A 32 x 32 topmost window moves 7 pixels each tick, takes the
// other of two shapes (a body on two pairs of legs, as a walking member's two frames
// differ), handed over as a fresh copy without a redraw, and draws the frame that goes with
// it (a shaped window shows what it draws: a new shape needs its picture). Nothing is read
// from the screen. With "noframe" after the interval it only moves and takes the shapes.
// Two other ways to the same picture, for comparison: "layered" keeps one window see-through
// by a colour key set once and draws each frame over the key colour (no shape per tick);
// "twowin" gives each frame a window of its own with its shape set once, shows the one whose
// turn it is and parks the other off the screen ("hide": hides it where it stands instead;
// "keeporder": neither is brought to the top). "hover" with "layered" adds the frame's shape
// only while the pointer is over the cell, for hit tests. "probe" prints which window the
// system finds under a see-through and under a drawn pixel, then quits; "count" with
// "twowin" prints how many paints 200 ticks cost, then quits.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <vector>

namespace {
HRGN g_shape[2];
int g_x = -32;
int g_frame = 0;
bool g_draw = true;
enum class Mode { kShaped, kLayered, kTwoWindows } g_mode = Mode::kShaped;
HWND g_win[2];
bool g_hide = false;
bool g_keepOrder = false;  // "keeporder": the windows keep their place among the others
// "hover" (with "layered"): the window takes the frame's shape only while the pointer is over
// its cell, for hit tests, and drops it when the pointer leaves.
bool g_hover = false, g_hoverShaped = false;
int g_paints = 0, g_ticks = 0, g_countTo = 0;  // "count": paints over 200 ticks, printed  // "hide": the idle window is hidden where it stands, not parked off the screen
constexpr COLORREF kKey = RGB(255, 0, 255);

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
    if (msg == WM_TIMER && g_mode == Mode::kTwoWindows) {
        g_x = g_x > GetSystemMetrics(SM_CXSCREEN) ? -32 : g_x + 7;
        g_frame ^= 1;
        HDWP batch = BeginDeferWindowPos(2);
        if (g_hide) {
            batch = DeferWindowPos(batch, g_win[g_frame], HWND_TOPMOST, g_x, 100, 32, 32,
                                   SWP_NOACTIVATE | SWP_SHOWWINDOW);
            batch = DeferWindowPos(batch, g_win[g_frame ^ 1], nullptr, 0, 0, 0, 0,
                                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW);
        } else {
            batch = DeferWindowPos(batch, g_win[g_frame], HWND_TOPMOST, g_x, 100, 32, 32,
                                   SWP_NOACTIVATE | (g_keepOrder ? SWP_NOZORDER : 0));
            batch = DeferWindowPos(batch, g_win[g_frame ^ 1], nullptr, -32000, -32000, 32, 32,
                                   SWP_NOACTIVATE | SWP_NOZORDER);
        }
        EndDeferWindowPos(batch);
        if (g_countTo && ++g_ticks == g_countTo) {
            wprintf(L"%d paints over %d ticks\n", g_paints, g_ticks);
            PostQuitMessage(0);
        }
        return 0;
    }
    if (msg == WM_PAINT && g_mode == Mode::kTwoWindows) {
        PAINTSTRUCT ps;
        ++g_paints;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT cell{0, 0, 32, 32};
        FillRect(dc, &cell, static_cast<HBRUSH>(GetStockObject(hwnd == g_win[1] ? BLACK_BRUSH : DKGRAY_BRUSH)));
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_TIMER && g_mode == Mode::kLayered) {
        g_x = g_x > GetSystemMetrics(SM_CXSCREEN) ? -32 : g_x + 7;
        SetWindowPos(hwnd, HWND_TOPMOST, g_x, 100, 32, 32, SWP_NOACTIVATE);
        g_frame ^= 1;
        if (g_hover) {
            POINT at{};
            GetCursorPos(&at);
            const RECT cell{g_x, 100, g_x + 32, 132};
            if (PtInRect(&cell, at)) {
                TakeShape(hwnd, g_shape[g_frame]);
                g_hoverShaped = true;
            } else if (g_hoverShaped) {
                SetWindowRgn(hwnd, nullptr, FALSE);
                g_hoverShaped = false;
            }
        }
        HDC dc = GetDC(hwnd);
        RECT cell{0, 0, 32, 32};
        HBRUSH key = CreateSolidBrush(kKey);
        FillRect(dc, &cell, key);
        DeleteObject(key);
        FillRgn(dc, g_shape[g_frame], static_cast<HBRUSH>(GetStockObject(g_frame ? BLACK_BRUSH : DKGRAY_BRUSH)));
        ReleaseDC(hwnd, dc);
        return 0;
    }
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

// Which window the system finds under a see-through corner pixel and under the body's centre.
int Probe(HWND member) {
    Sleep(500);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    RECT r;
    GetWindowRect(member, &r);
    if (g_hover) {  // one tick with the pointer over the cell
        SetCursorPos(r.left + 16, r.top + 13);
        TakeShape(member, g_shape[g_frame]);
    }
    const HWND corner = WindowFromPoint(POINT{r.left, r.top});
    const HWND body = WindowFromPoint(POINT{r.left + 16, r.top + 13});
    wprintf(L"corner %ls, body %ls\n", corner == member ? L"member" : L"behind", body == member ? L"member" : L"behind");
    return 0;
}

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR cmd, int) {
    const int interval = cmd && *cmd ? _wtoi(cmd) : 300;
    g_draw = !(cmd && wcsstr(cmd, L"noframe"));
    if (cmd && wcsstr(cmd, L"layered")) g_mode = Mode::kLayered;
    if (cmd && wcsstr(cmd, L"twowin")) g_mode = Mode::kTwoWindows;
    g_hide = cmd && wcsstr(cmd, L"hide");
    g_hover = cmd && wcsstr(cmd, L"hover");
    g_keepOrder = cmd && wcsstr(cmd, L"keeporder");
    if (cmd && wcsstr(cmd, L"count")) g_countTo = 200;
    const bool probe = cmd && wcsstr(cmd, L"probe");
    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszClassName = L"ShapedLoop";
    RegisterClassW(&wc);
    g_shape[0] = MakeShape(0);
    g_shape[1] = MakeShape(1);
    const DWORD layered = g_mode == Mode::kLayered ? WS_EX_LAYERED : 0;
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST | layered, L"ShapedLoop", L"shaped loop", WS_POPUP,
                                g_x, 100, 32, 32, nullptr, nullptr, inst, nullptr);
    g_win[0] = hwnd;
    if (g_mode == Mode::kTwoWindows) {
        g_win[1] = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"ShapedLoop", L"shaped loop 2", WS_POPUP, -32000,
                                   -32000, 32, 32, nullptr, nullptr, inst, nullptr);
        TakeShape(g_win[1], g_shape[1]);
        ShowWindow(g_win[1], SW_SHOWNOACTIVATE);
    }
    if (g_mode == Mode::kLayered) {
        SetLayeredWindowAttributes(hwnd, kKey, 0, LWA_COLORKEY);
        SetWindowPos(hwnd, HWND_TOPMOST, probe ? 200 : g_x, 100, 32, 32, SWP_NOACTIVATE);
    } else {
        TakeShape(hwnd, g_shape[0]);
        if (probe) SetWindowPos(hwnd, HWND_TOPMOST, 200, 100, 32, 32, SWP_NOACTIVATE);
    }
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    if (probe) {
        if (g_mode == Mode::kLayered) {
            HDC dc = GetDC(hwnd);
            RECT cell{0, 0, 32, 32};
            HBRUSH key = CreateSolidBrush(kKey);
            FillRect(dc, &cell, key);
            DeleteObject(key);
            FillRgn(dc, g_shape[0], static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
            ReleaseDC(hwnd, dc);
        }
        return Probe(hwnd);
    }
    SetTimer(hwnd, 1, interval, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}
