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

int ScreenWidthPx() { return GetSystemMetrics(SM_CXSCREEN); }
int ScreenHeightPx() { return GetSystemMetrics(SM_CYSCREEN); }
double ScreenWidth() { return ScreenWidthPx() * static_cast<double>(TwipsPerPixelX()); }
double ScreenHeight() { return ScreenHeightPx() * static_cast<double>(TwipsPerPixelX()); }

}  // namespace kesomaru::ui
