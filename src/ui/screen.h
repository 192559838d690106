// The screen in twips (1/1440 inch) and the conversions to pixels.
#pragma once

#include <windows.h>

namespace kesomaru::ui {

// The one screen scale of the program: 1440 / the screen's logical pixels per inch,
// rounded (168 dpi gives 9, not 8). Measured at the first use, before any form sizes itself.
int TwipsPerPixel();
inline int TwipsPerPixelX() { return TwipsPerPixel(); }
// The rule itself, for any dpi (a dpi of 0 or less gives 15, the 96-dpi value).
int TwipsPerPixelForDpi(int dpi);
// Tests that assume a scale set it here; 0 measures the screen again.
void SetTwipsPerPixelForTest(int twips);
int ToPixels(double twips);  // twips / TwipsPerPixel, rounded
double ToTwips(int pixels);
double ScreenWidth();   // twips
double ScreenHeight();  // twips
int ScreenWidthPx();
int ScreenHeightPx();
RECT VirtualScreenPx();       // every monitor together, in pixels
void RefreshScreenMetrics();  // after the display changed
HDC ScreenDC();                // a device context for the whole screen, kept for the program's life
// How many times ScreenDC was asked for: every read of the screen's pixels goes through
// it, so a test can tell that a path reads none.
long ScreenDCUses();

// The pointer as an hourglass for as long as it lives.
class Hourglass {
public:
    Hourglass() : old_(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    ~Hourglass() { SetCursor(old_ ? old_ : LoadCursorW(nullptr, IDC_ARROW)); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;

private:
    HCURSOR old_;
};

}  // namespace kesomaru::ui
