/*
 * Turns an icon into a grid of drawn and undrawn cells, then counts the pixels where a window's
 * region or its surface departs from that grid. Both comparisons walk the enlarged area and map
 * pixel (x, y) to cell (x / k, y / k): with k = 3, pixels 0 to 2 fall in cell 0. A count of 0
 * means full agreement.
 */
#include "support/drawn_cells.h"

#include <cstdint>

namespace kesomaru {

DrawnCells ReadDrawnCells(const ui::Picture& icon) {
    DrawnCells out;
    ICONINFO info{};
    if (!icon || !icon->icon() || !GetIconInfo(icon->icon(), &info)) return out;
    int mw = 0, mh = 0, cw = 0, ch = 0;
    const std::vector<std::uint32_t> mask = ui::ReadPixels(info.hbmMask, mw, mh);
    const std::vector<std::uint32_t> colour = ui::ReadPixels(info.hbmColor, cw, ch);
    BITMAP bm{};
    const bool deep = info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm) && bm.bmBitsPixel == 32;
    // GetIconInfo hands over copies of both bitmaps, so they are deleted here, ahead of the early
    // return below.
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (mask.empty()) return out;
    // A 32-bit icon may leave every alpha byte zero; the mask then decides, with black meaning
    // drawn.
    bool alpha = false;
    if (deep)
        for (std::uint32_t p : colour) alpha = alpha || (p >> 24) != 0;
    out.width = mw;
    // With no colour bitmap the mask stacks two halves, so a 32 x 64 mask gives 32 rows.
    out.height = colour.empty() ? mh / 2 : ch;
    out.drawn.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.drawn.size(); ++i)
        out.drawn[i] = alpha ? (colour[i] >> 24) >= 128 : (mask[i] & 0xffffffu) == 0;
    return out;
}

int ShapeMismatches(HWND window, const DrawnCells& cells, int k) {
    HRGN shape = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(window, shape);
    int bad = 0;
    if (kind == ERROR) {
        bad = -1;
    } else {
        for (int y = 0; y < cells.height * k; ++y)
            for (int x = 0; x < cells.width * k; ++x)
                bad += (PtInRegion(shape, x, y) != FALSE) != cells.at(x / k, y / k);
    }
    DeleteObject(shape);
    return bad;
}

int KeyMismatches(HWND window, const DrawnCells& cells, int k, COLORREF key) {
    const int w = cells.width * k, h = cells.height * k;
    HDC from = GetDC(window);
    HDC to = CreateCompatibleDC(from);
    HBITMAP copy = CreateCompatibleBitmap(from, w, h);
    const HGDIOBJ was = SelectObject(to, copy);
    const bool read = BitBlt(to, 0, 0, w, h, from, 0, 0, SRCCOPY) != FALSE;
    // The copy has to leave the DC before it can be deleted.
    SelectObject(to, was);
    DeleteDC(to);
    ReleaseDC(window, from);
    int rw = 0, rh = 0;
    const std::vector<std::uint32_t> px = read ? ui::ReadPixels(copy, rw, rh) : std::vector<std::uint32_t>{};
    DeleteObject(copy);
    if (px.empty()) return -1;
    // A COLORREF keeps red in its low byte, the pixels keep blue there: RGB(1, 2, 3) is 0x030201
    // and becomes 0x010203.
    const std::uint32_t keyed = (static_cast<std::uint32_t>(GetRValue(key)) << 16) |
                                (static_cast<std::uint32_t>(GetGValue(key)) << 8) | GetBValue(key);
    int bad = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            bad += ((px[static_cast<std::size_t>(y) * w + x] & 0xffffffu) != keyed) != cells.at(x / k, y / k);
    return bad;
}

}  // namespace kesomaru
