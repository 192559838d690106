#include "support/drawn_cells.h"

#include <cstdint>

namespace kesomaru {

namespace {
std::vector<std::uint32_t> Pixels(HBITMAP b, int& w, int& h) {
    BITMAP bm{};
    if (!b || !GetObjectW(b, sizeof bm, &bm)) return {};
    w = bm.bmWidth;
    h = bm.bmHeight;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * h);
    HDC dc = CreateCompatibleDC(nullptr);
    const int got = GetDIBits(dc, b, 0, static_cast<UINT>(h), px.data(), &bi, DIB_RGB_COLORS);
    DeleteDC(dc);
    if (!got) return {};
    return px;
}
}  // namespace

DrawnCells ReadDrawnCells(const ui::Picture& icon) {
    DrawnCells out;
    ICONINFO info{};
    if (!icon || !icon->icon() || !GetIconInfo(icon->icon(), &info)) return out;
    int mw = 0, mh = 0, cw = 0, ch = 0;
    const std::vector<std::uint32_t> mask = Pixels(info.hbmMask, mw, mh);
    const std::vector<std::uint32_t> colour = Pixels(info.hbmColor, cw, ch);
    BITMAP bm{};
    const bool deep = info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm) && bm.bmBitsPixel == 32;
    DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (mask.empty()) return out;
    bool alpha = false;
    if (deep)
        for (std::uint32_t p : colour) alpha = alpha || (p >> 24) != 0;
    out.width = mw;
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

}  // namespace kesomaru
