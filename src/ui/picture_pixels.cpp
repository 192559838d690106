/*
 * Takes pictures apart into drawn-or-clear pixels, reworks them and builds icons from the result.
 * PixelsOf and IconFromPixels are the two ends; mirroring, centring and colour keying run between
 * them. Partial alpha does not survive the trip, so Centred and KeyedFor hand back or scale the
 * picture directly where they can. When a step fails, the functions that take and return a Picture
 * give back the one they were given.
 */
#include "ui/picture_pixels.h"

#include <algorithm>

namespace kesomaru::ui {

Pixels PixelsOf(const Picture& picture) {
    Pixels out;
    if (!picture) return out;
    if (HICON icon = picture->icon()) {
        ICONINFO info{};
        if (!GetIconInfo(icon, &info)) return out;
        // GetIconInfo hands over new bitmaps that the caller must delete; these owners do so on
        // each return below.
        Bitmap mask(info.hbmMask), colour(info.hbmColor);
        int mw = 0, mh = 0;
        const std::vector<std::uint32_t> m = ReadPixels(mask.get(), mw, mh);
        if (m.empty()) return out;
        std::vector<std::uint32_t> c;
        int cw = mw, ch = mh;
        if (colour) {
            c = ReadPixels(colour.get(), cw, ch);
            if (c.empty() || cw != mw || ch > mh) return out;
        } else {
            // A monochrome icon: the mask above, the colours (black or white) below it.
            ch = mh / 2;
            // A 32 x 32 monochrome icon has a 32 x 64 mask, so ch is 32 and the colours start at
            // cell 1024.
            c.assign(m.begin() + static_cast<std::ptrdiff_t>(cw) * ch, m.end());
        }
        // Alpha of zero in every pixel means the icon has no alpha channel; taken literally, it
        // would make the whole icon clear.
        const bool alpha = colour && std::any_of(c.begin(), c.end(), [](std::uint32_t p) { return (p >> 24) != 0; });
        out.width = cw;
        out.height = ch;
        out.argb.resize(static_cast<std::size_t>(cw) * ch);
        for (std::size_t i = 0; i < out.argb.size(); ++i) {
            const bool clear = (m[i] & 0x00FFFFFFu) != 0;
            const bool drawn = !clear && (!alpha || (c[i] >> 24) >= 128);
            out.argb[i] = drawn ? kDrawn | (c[i] & 0x00FFFFFFu) : 0;
        }
        return out;
    }
    int w = 0, h = 0;
    std::vector<std::uint32_t> px = ReadPixels(picture->bitmap(), w, h);
    if (px.empty()) return out;
    for (std::uint32_t& p : px) p = kDrawn | (p & 0x00FFFFFFu);
    return {w, h, std::move(px)};
}

Picture IconFromPixels(const Pixels& pixels) {
    if (pixels.empty()) return nullptr;
    // No alpha in the colour half: the icon draws through its mask, opaque where drawn.
    std::vector<std::uint32_t> colours(pixels.argb.size()), clear(pixels.argb.size());
    for (std::size_t i = 0; i < pixels.argb.size(); ++i) {
        const bool drawn = (pixels.argb[i] >> 24) != 0;
        // Clear pixels must be black in the colour half: where the mask is set, a non-black colour
        // would invert what is behind it.
        colours[i] = drawn ? pixels.argb[i] & 0x00FFFFFFu : 0;
        clear[i] = drawn ? 0 : 0x00FFFFFFu;
    }
    Bitmap colour(ColourBitmap(colours, pixels.width, pixels.height));
    Bitmap mask(MaskBitmap(clear, pixels.width, pixels.height));
    if (!colour || !mask) return nullptr;
    ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
    HICON made = CreateIconIndirect(&info);  // copies both halves
    if (!made) return nullptr;
    return std::make_shared<PictureData>(Icon(made));
}

Pixels Mirrored(const Pixels& pixels) {
    Pixels out = pixels;
    if (out.empty()) return out;
    for (int y = 0; y < out.height; ++y) {
        auto row = out.argb.begin() + static_cast<std::ptrdiff_t>(y) * out.width;
        std::reverse(row, row + out.width);
    }
    return out;
}

Picture Mirrored(const Picture& picture) {
    const Pixels px = PixelsOf(picture);
    if (px.empty()) return picture;
    Picture made = IconFromPixels(Mirrored(px));
    return made ? made : picture;
}

namespace {

// k times as large, every pixel a k x k block.
Pixels Enlarged(const Pixels& p, int k) {
    if (k <= 1) return p;
    Pixels out{p.width * k, p.height * k, {}};
    out.argb.resize(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.argb[static_cast<std::size_t>(y) * out.width + x] = p.argb[static_cast<std::size_t>(y / k) * p.width + x / k];
    return out;
}

// Shrunk so that its larger side is side: each pixel stands for the block of pixels it
// covers, drawn when at least half of them are, in their average colour.
Pixels Shrunk(const Pixels& p, int side) {
    const int larger = std::max(p.width, p.height);
    // Rounded to nearest: 48 x 32 with side 32 gives 32 x 21, since (32 * 32 + 24) / 48 is 21. The
    // larger side always comes out as exactly side, and a very thin picture keeps at least one
    // pixel.
    const int w = std::max(1, (p.width * side + larger / 2) / larger);
    const int h = std::max(1, (p.height * side + larger / 2) / larger);
    Pixels out{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h, 0)};
    for (int y = 0; y < h; ++y) {
        // At least one source row even where the division gives none, so all is never 0.
        const int y0 = y * p.height / h, y1 = std::max(y0 + 1, (y + 1) * p.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * p.width / w, x1 = std::max(x0 + 1, (x + 1) * p.width / w);
            unsigned long r = 0, g = 0, b = 0, drawn = 0, all = 0;
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    ++all;
                    if (!p.drawn(sx, sy)) continue;
                    const std::uint32_t c = p.argb[static_cast<std::size_t>(sy) * p.width + sx];
                    r += (c >> 16) & 0xFF, g += (c >> 8) & 0xFF, b += c & 0xFF, ++drawn;
                }
            // Two drawn of four is enough, one is not. A block with nothing drawn also stops here,
            // which keeps the averages below from dividing by zero.
            if (drawn * 2 < all) continue;
            out.argb[static_cast<std::size_t>(y) * w + x] =
                kDrawn | (r / drawn) << 16 | (g / drawn) << 8 | (b / drawn);
        }
    }
    return out;
}

}  // namespace

Picture Centred(const Picture& picture, int side, int k) {
    if (!picture || side <= 0) return picture;
    if (k < 1) k = 1;
    const int w = picture->width(), h = picture->height();
    if (w == h && w * k == side) return ScaledNearest(picture, k);
    const Pixels px = PixelsOf(picture);
    if (px.empty()) return picture;
    // Also reached by pictures smaller than the square: 20 x 20 at k = 2 would be 40 and not fit
    // 32, so Shrunk makes it 32 x 32 by repeating some pixels.
    const Pixels sized = std::max(w, h) * k <= side ? Enlarged(px, k) : Shrunk(px, side);
    Pixels out{side, side, std::vector<std::uint32_t>(static_cast<std::size_t>(side) * side, 0)};
    // Neither is negative, as sized never exceeds side. An odd remainder goes right and below: a
    // height of 21 in 32 leaves 5 above and 6 below.
    const int left = (side - sized.width) / 2, top = (side - sized.height) / 2;
    for (int y = 0; y < sized.height; ++y)
        std::copy_n(sized.argb.begin() + static_cast<std::ptrdiff_t>(y) * sized.width, sized.width,
                    out.argb.begin() + static_cast<std::ptrdiff_t>(top + y) * side + left);
    Picture made = IconFromPixels(out);
    return made ? made : picture;
}

std::uint32_t KeyShade(COLORREF key) {
    // Four steps of green: still apart from the key where the screen keeps 5 or 6 bits a colour.
    return DibColour(key) ^ 0x000400u;
}

Picture KeyedFor(const Picture& picture, COLORREF key) {
    Pixels px = PixelsOf(picture);
    if (px.empty()) return picture;
    const std::uint32_t k = DibColour(key);
    // Drawn as the window draws it, over the key colour.
    BITMAPINFO bi = TopDown32(px.width, px.height);
    void* bits = nullptr;
    Bitmap canvas(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    MemoryDC dc(CreateCompatibleDC(nullptr));
    if (!canvas || !bits || !dc) return picture;
    auto* drawnOver = static_cast<std::uint32_t*>(bits);
    std::fill(drawnOver, drawnOver + px.argb.size(), k);
    const HGDIOBJ was = SelectObject(dc.get(), canvas.get());
    picture->Draw(dc.get(), 0, 0);
    // GDI may batch its drawing, so it must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    SelectObject(dc.get(), was);
    bool fits = true;
    for (std::size_t i = 0; i < px.argb.size() && fits; ++i) {
        const bool drawn = (px.argb[i] >> 24) != 0;
        // A drawn pixel must differ from the key and a clear one must equal it. The top byte is
        // masked off because drawing may change it.
        fits = drawn != ((drawnOver[i] & 0x00FFFFFFu) == k);
    }
    if (fits) return picture;
    // Only drawn pixels of exactly the key colour change here. Clear pixels that left a mark are
    // cured by the rebuild itself, which makes them black under a set mask.
    for (std::uint32_t& p : px.argb)
        if ((p >> 24) != 0 && (p & 0x00FFFFFFu) == k) p = kDrawn | KeyShade(key);
    Picture keyed = IconFromPixels(px);
    return keyed ? keyed : picture;
}

}  // namespace kesomaru::ui
