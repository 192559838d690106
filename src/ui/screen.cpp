#include "ui/screen.h"

#include "ui/handles.h"

#include <algorithm>
#include <cmath>

namespace kesomaru::ui {

int TwipsPerPixelForDpi(int dpi) {
    if (dpi <= 0) return 15;
    return std::max(1, static_cast<int>(std::lround(1440.0 / dpi)));
}

namespace {
int g_twips = 0;  // 0: not measured yet
}

int TwipsPerPixel() {
    // One scale for the program's life: twips stay the stored unit at the system's pixels
    // per inch (monitors of another scale size the member and the balloon themselves), and
    // asking the system costs a device context at every walk tick.
    if (g_twips == 0) {
        WindowDC screen(nullptr);
        g_twips = TwipsPerPixelForDpi(screen.get() ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0);
    }
    return g_twips;
}

void SetTwipsPerPixelForTest(int twips) { g_twips = twips > 0 ? twips : 0; }

int ToPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel())); }

double ToTwips(int pixels) { return static_cast<double>(pixels) * TwipsPerPixel(); }

namespace {

// The screen's measures, read once and again when the display changes: asking the system
// costs it a look through its display devices, and the walk tick asks a hundred times a second.
struct Metrics {
    int width = 0, height = 0;
    RECT virtualScreen{};
};

Metrics g_metrics;

const Metrics& Cached() {
    if (g_metrics.width == 0) RefreshScreenMetrics();
    return g_metrics;
}

}  // namespace

void RefreshScreenMetrics() {
    Metrics& m = g_metrics;
    m.width = GetSystemMetrics(SM_CXSCREEN);
    m.height = GetSystemMetrics(SM_CYSCREEN);
    m.virtualScreen.left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    m.virtualScreen.top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    m.virtualScreen.right = m.virtualScreen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    m.virtualScreen.bottom = m.virtualScreen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

namespace {
long g_screenDcUses = 0;
}

long ScreenDCUses() { return g_screenDcUses; }

HDC ScreenDC() {
    ++g_screenDcUses;
    // Kept, not fetched per use: every new screen context costs Wine a font selection
    // and a look through the X resources.
    static HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    return dc;
}

RECT VirtualScreenPx() { return Cached().virtualScreen; }
int ScreenWidthPx() { return Cached().width; }
int ScreenHeightPx() { return Cached().height; }
double ScreenWidth() { return ScreenWidthPx() * static_cast<double>(TwipsPerPixelX()); }
double ScreenHeight() { return ScreenHeightPx() * static_cast<double>(TwipsPerPixelX()); }

}  // namespace kesomaru::ui
