// A picture of a window as the screen shows it, written as a 24-bit BMP file: for looking
// at a dialog by eye when a test is asked for one.
#pragma once

#include <windows.h>

namespace kesomaru {

void SaveWindowShot(HWND window, const char* path);

}  // namespace kesomaru
