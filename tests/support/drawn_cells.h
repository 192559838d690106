// Which pixels of a member's frame are drawn, read from the icon itself (its mask, or its
// alpha of 128 and more), to hold a window's shape and the screen against.
#pragma once

#include "ui/picture.h"

#include <windows.h>

#include <vector>

namespace kesomaru {

struct DrawnCells {
    int width = 0, height = 0;
    std::vector<bool> drawn;  // rows top down
    bool at(int x, int y) const { return drawn[static_cast<std::size_t>(y) * width + x]; }
};

// The icon's drawn pixels at its own size; empty when it can't be read.
DrawnCells ReadDrawnCells(const ui::Picture& icon);

// Pixels where a window's shape and the cells enlarged k times (each cell a k x k block)
// disagree; -1 when the window has no shape.
int ShapeMismatches(HWND window, const DrawnCells& cells, int k);

// Pixels the window holds (read from its own surface, not the screen; all of them, inside
// its shape or not, as the key colour decides what shows) where the cells enlarged k times
// and "not the key colour" disagree; -1 when they can't be read.
int KeyMismatches(HWND window, const DrawnCells& cells, int k, COLORREF key);

}  // namespace kesomaru
