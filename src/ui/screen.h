// The screen in twips (1/1440 inch) and the conversions to pixels.
#pragma once

#include <windows.h>

namespace kesomaru::ui {

int TwipsPerPixelX();   // 1440 / the screen's logical pixels per inch
int ToPixels(double twips);  // twips / TwipsPerPixel, rounded
double ToTwips(int pixels);
double ScreenWidth();   // twips
double ScreenHeight();  // twips
int ScreenWidthPx();
int ScreenHeightPx();
RECT VirtualScreenPx();       // every monitor together, in pixels
void RefreshScreenMetrics();  // after the display changed
HDC ScreenDC();                // a device context for the whole screen, kept for the program's life

}  // namespace kesomaru::ui
