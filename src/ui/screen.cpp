#include "ui/screen.h"

#include "core/state.h"
#include "ui/handles.h"

#include <cmath>

namespace kesomaru::ui {

int TwipsPerPixelX() {
    // The program is system-DPI aware: the screen's pixels per inch stay as they were at
    // start, and asking the system costs a device context at every walk tick.
    static const int twips = [] {
        WindowDC screen(nullptr);
        const int dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
        return dpi > 0 ? 1440 / dpi : 15;
    }();
    return twips;
}

int ToPixels(double twips) {
    const int tpp = TwipsPerPixel > 0 ? TwipsPerPixel : 15;
    return static_cast<int>(std::lround(twips / tpp));
}

double ToTwips(int pixels) { return static_cast<double>(pixels) * (TwipsPerPixel > 0 ? TwipsPerPixel : 15); }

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

HDC ScreenDC() {
    // Kept, not fetched per use: every new screen context costs Wine a font selection
    // and a look through the X resources, and the walk tick reads the screen each time.
    static HDC dc = CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr);
    return dc;
}

RECT VirtualScreenPx() { return Cached().virtualScreen; }
int ScreenWidthPx() { return Cached().width; }
int ScreenHeightPx() { return Cached().height; }
double ScreenWidth() { return ScreenWidthPx() * static_cast<double>(TwipsPerPixelX()); }
double ScreenHeight() { return ScreenHeightPx() * static_cast<double>(TwipsPerPixelX()); }

}  // namespace kesomaru::ui
