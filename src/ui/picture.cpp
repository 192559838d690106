#include "ui/picture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace kesomaru::ui {

PictureData::PictureData(Icon icon) : icon_(std::move(icon)) {
    ICONINFO info{};
    if (icon_ && GetIconInfo(icon_.get(), &info)) {
        BITMAP bm{};
        if (info.hbmColor && GetObjectW(info.hbmColor, sizeof bm, &bm)) {
            width_ = bm.bmWidth;
            height_ = bm.bmHeight;
        } else if (info.hbmMask && GetObjectW(info.hbmMask, sizeof bm, &bm)) {
            width_ = bm.bmWidth;
            height_ = bm.bmHeight / 2;
        }
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
    }
}

PictureData::PictureData(Bitmap bitmap) : bitmap_(std::move(bitmap)) {
    BITMAP bm{};
    if (bitmap_ && GetObjectW(bitmap_.get(), sizeof bm, &bm)) {
        width_ = bm.bmWidth;
        height_ = bm.bmHeight;
    }
}

PictureData::~PictureData() { ReleaseBitmapDC(); }

HDC PictureData::BitmapDC() const {
    if (!bitmap_) return nullptr;
    if (!dc_) dc_.reset(CreateCompatibleDC(nullptr));
    // Selected once and left there between draws: the walk tick draws a hundred times a second.
    if (dc_ && !original_) original_ = SelectObject(dc_.get(), bitmap_.get());
    return original_ ? dc_.get() : nullptr;
}

void PictureData::ReleaseBitmapDC() const {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
}

HBITMAP PictureData::bitmap() const {
    // A bitmap may be selected into one context at a time; whoever takes the handle
    // (ImageList_Add, a second memory context) would otherwise fail without a word.
    ReleaseBitmapDC();
    return bitmap_.get();
}

BITMAPINFO TopDown32(int width, int height) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    return bi;
}

std::vector<std::uint32_t> ReadPixels(HBITMAP bitmap, int& width, int& height) {
    BITMAP bm{};
    if (!bitmap || !GetObjectW(bitmap, sizeof bm, &bm) || bm.bmWidth <= 0 || bm.bmHeight <= 0) return {};
    width = bm.bmWidth;
    height = bm.bmHeight;
    BITMAPINFO bi = TopDown32(width, height);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(width) * height);
    MemoryDC dc(CreateCompatibleDC(nullptr));
    if (!dc || GetDIBits(dc.get(), bitmap, 0, static_cast<UINT>(height), px.data(), &bi, DIB_RGB_COLORS) != height)
        return {};
    return px;
}

HBITMAP ColourBitmap(const std::vector<std::uint32_t>& px, int width, int height) {
    BITMAPINFO bi = TopDown32(width, height);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (b && bits) std::copy(px.begin(), px.end(), static_cast<std::uint32_t*>(bits));
    return b;
}

HBITMAP MaskBitmap(const std::vector<std::uint32_t>& px, int width, int height) {
    const int stride = (width + 15) / 16 * 2;  // CreateBitmap rows end on a 16-bit boundary
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (px[static_cast<std::size_t>(y) * width + x] & 0x00ffffffu)
                bits[static_cast<std::size_t>(y) * stride + x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    return CreateBitmap(width, height, 1, 1, bits.data());
}

namespace {

// Whether a colour half carries alpha: 32 bits a pixel and any pixel not fully clear in
// its alpha byte. A 32-bit bitmap with every alpha byte 0 draws through its mask.
bool HasAlpha(HBITMAP color, const BITMAP& bm) {
    if (bm.bmBitsPixel != 32) return false;
    BITMAPINFO bi = TopDown32(bm.bmWidth, bm.bmHeight);
    std::vector<std::uint32_t> px(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
    MemoryDC dc(CreateCompatibleDC(nullptr));
    if (px.empty() || !dc || !GetDIBits(dc.get(), color, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS))
        return true;  // unreadable: let the system draw it
    for (std::uint32_t p : px)
        if (p & 0xff000000u) return true;
    return false;
}

// An icon's pixels: which are drawn (1) and, for an icon with colours, their colours.
// With alpha, alpha of 128 and more is drawn; without, the mask decides. False when the
// icon can't be read.
bool IconCells(HICON icon, std::vector<std::uint8_t>& cells, std::vector<std::uint32_t>& colours, int& width,
               int& height, bool& alpha) {
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return false;
    Bitmap mask(info.hbmMask), colour(info.hbmColor);
    int mw = 0, mh = 0;
    const std::vector<std::uint32_t> m = ReadPixels(mask.get(), mw, mh);
    if (m.empty()) return false;
    alpha = false;
    colours.clear();
    if (colour) {
        BITMAP bm{};
        int cw = 0, ch = 0;
        colours = ReadPixels(colour.get(), cw, ch);
        if (colours.empty() || !GetObjectW(colour.get(), sizeof bm, &bm) || cw != mw || ch > mh) return false;
        alpha = HasAlpha(colour.get(), bm);
        width = cw;
        height = ch;
    } else {
        width = mw;  // monochrome: the mask over the colours, twice as high
        height = mh / 2;
    }
    cells.assign(static_cast<std::size_t>(width) * height, 0);
    for (std::size_t i = 0; i < cells.size(); ++i)
        cells[i] = alpha ? (colours[i] >> 24) >= 128 : (m[i] & 0x00ffffffu) == 0;
    return true;
}

}  // namespace

Region RegionFromCells(const std::vector<std::uint8_t>& cells, int width, int height) {
    if (width <= 0 || height <= 0 || cells.size() < static_cast<std::size_t>(width) * height) return Region();
    std::vector<RECT> runs;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = cells.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width;) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int from = x;
            while (x < width && row[x]) ++x;
            runs.push_back(RECT{from, y, x, y + 1});
        }
    }
    // One call with every run, not a CombineRgn per run: a 96-pixel member has hundreds.
    std::vector<std::uint8_t> data(sizeof(RGNDATAHEADER) + runs.size() * sizeof(RECT));
    auto* header = reinterpret_cast<RGNDATAHEADER*>(data.data());
    header->dwSize = sizeof(RGNDATAHEADER);
    header->iType = RDH_RECTANGLES;
    header->nCount = static_cast<DWORD>(runs.size());
    header->nRgnSize = static_cast<DWORD>(runs.size() * sizeof(RECT));
    header->rcBound = RECT{0, 0, width, height};
    if (!runs.empty()) std::memcpy(data.data() + sizeof(RGNDATAHEADER), runs.data(), runs.size() * sizeof(RECT));
    return Region(ExtCreateRegion(nullptr, static_cast<DWORD>(data.size()), reinterpret_cast<RGNDATA*>(data.data())));
}

bool SetWindowShape(HWND window, HRGN shape) {
    if (!window) return false;
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    if (!copy) return false;
    if (shape && CombineRgn(copy, shape, nullptr, RGN_COPY) == ERROR) {
        DeleteObject(copy);
        return false;
    }
    // Not redrawn by the system: the caller paints the frame that goes with the shape in
    // the same update, and a redraw at every 10 ms tick doubles the ticks' cost.
    if (!SetWindowRgn(window, copy, FALSE)) {
        DeleteObject(copy);  // only a region the system took is its own
        return false;
    }
    return true;
}

HRGN PictureData::ShapeRegion() const {
    if (shapeTried_) return shape_.get();
    shapeTried_ = true;
    if (icon_) {
        std::vector<std::uint8_t> cells;
        std::vector<std::uint32_t> colours;
        int w = 0, h = 0;
        bool alpha = false;
        if (IconCells(icon_.get(), cells, colours, w, h, alpha)) shape_ = RegionFromCells(cells, w, h);
    } else if (bitmap_) {
        shape_.reset(CreateRectRgn(0, 0, width_, height_));
    }
    return shape_.get();
}

PictureData::IconHalves::~IconHalves() {
    if (maskDc && maskOriginal) SelectObject(maskDc.get(), maskOriginal);
    if (colorDc && colorOriginal) SelectObject(colorDc.get(), colorOriginal);
}

const PictureData::IconHalves* PictureData::Halves() const {
    // DrawIconEx makes and drops a memory context and selects both halves on every call,
    // and the walk tick draws the member a hundred times a second: keep them instead.
    if (halvesTried_) return halves_.get();
    halvesTried_ = true;
    ICONINFO info{};
    if (!icon_ || !GetIconInfo(icon_.get(), &info)) return nullptr;
    auto h = std::make_unique<IconHalves>();
    h->mask.reset(info.hbmMask);
    h->color.reset(info.hbmColor);
    BITMAP bm{};
    // A monochrome icon keeps both halves in its mask: that one stays with DrawIconEx.
    if (!h->mask || !h->color || !GetObjectW(h->color.get(), sizeof bm, &bm)) return nullptr;
    if (HasAlpha(h->color.get(), bm)) {
        // Drawn opaque where its alpha is 128 or more and not at all elsewhere, like the
        // shape the character window takes from it: no half-blended edge against a ground
        // the window no longer has.
        std::vector<std::uint8_t> cells;
        std::vector<std::uint32_t> colours;
        int w = 0, ht = 0;
        bool alpha = false;
        if (!IconCells(icon_.get(), cells, colours, w, ht, alpha)) return nullptr;
        std::vector<std::uint32_t> maskPx(cells.size());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            maskPx[i] = cells[i] ? 0u : 0x00ffffffu;
            colours[i] = cells[i] ? colours[i] & 0x00ffffffu : 0u;
        }
        h->mask.reset(MaskBitmap(maskPx, w, ht));
        h->color.reset(ColourBitmap(colours, w, ht));
        if (!h->mask || !h->color) return nullptr;
    }
    h->maskDc.reset(CreateCompatibleDC(nullptr));
    h->colorDc.reset(CreateCompatibleDC(nullptr));
    if (!h->maskDc || !h->colorDc) return nullptr;
    h->maskOriginal = SelectObject(h->maskDc.get(), h->mask.get());
    h->colorOriginal = SelectObject(h->colorDc.get(), h->color.get());
    halves_ = std::move(h);
    return halves_.get();
}

void PictureData::Draw(HDC dc, int x, int y) const { DrawStretched(dc, x, y, width_, height_); }

void PictureData::DrawStretched(HDC dc, int x, int y, int w, int h) const {
    if (icon_) {
        if (const IconHalves* halves = w == width_ && h == height_ ? Halves() : nullptr) {
            // What DrawIconEx does for an icon without alpha: the mask cuts, the colours fill in.
            BitBlt(dc, x, y, w, h, halves->maskDc.get(), 0, 0, SRCAND);
            BitBlt(dc, x, y, w, h, halves->colorDc.get(), 0, 0, SRCINVERT);
        } else {
            DrawIconEx(dc, x, y, icon_.get(), w, h, 0, nullptr, DI_NORMAL);
        }
    } else if (HDC mem = BitmapDC()) {
        if (w == width_ && h == height_)
            BitBlt(dc, x, y, w, h, mem, 0, 0, SRCCOPY);
        else
            StretchBlt(dc, x, y, w, h, mem, 0, 0, width_, height_, SRCCOPY);
    }
}

Picture LoadIconResource(int id, int size) {
    HICON h = static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    if (!h) return nullptr;
    return std::make_shared<PictureData>(Icon(h));
}

Picture LoadIconFile(const std::wstring& path) {
    if (path.empty()) return nullptr;
    HICON h = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 32, 32, LR_LOADFROMFILE));
    if (!h) return nullptr;
    return std::make_shared<PictureData>(Icon(h));
}

Picture PictureFromIcon(HICON icon) {
    if (!icon) return nullptr;
    HICON copy = CopyIcon(icon);
    if (!copy) return nullptr;
    return std::make_shared<PictureData>(Icon(copy));
}

}  // namespace kesomaru::ui

namespace kesomaru::ui {

std::vector<std::uint32_t> ScaleNearest(const std::vector<std::uint32_t>& pixels, int width, int height, int k) {
    if (k < 1 || width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height) return {};
    const int w = width * k;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w) * height * k);
    for (int y = 0; y < height * k; ++y) {
        const std::uint32_t* from = pixels.data() + static_cast<std::size_t>(y / k) * width;
        std::uint32_t* to = out.data() + static_cast<std::size_t>(y) * w;
        for (int x = 0; x < w; ++x) to[x] = from[x / k];
    }
    return out;
}

Picture ScaledNearest(const Picture& picture, int k) {
    if (!picture || k <= 1) return picture;
    if (HICON icon = picture->icon()) {
        ICONINFO info{};
        if (!GetIconInfo(icon, &info)) return picture;
        Bitmap mask(info.hbmMask), colour(info.hbmColor);
        int mw = 0, mh = 0, cw = 0, ch = 0;
        const std::vector<std::uint32_t> m = ReadPixels(mask.get(), mw, mh);
        if (m.empty()) return picture;
        Bitmap bigMask(MaskBitmap(ScaleNearest(m, mw, mh, k), mw * k, mh * k));
        Bitmap bigColour;
        if (colour) {
            const std::vector<std::uint32_t> c = ReadPixels(colour.get(), cw, ch);
            if (c.empty()) return picture;
            bigColour.reset(ColourBitmap(ScaleNearest(c, cw, ch, k), cw * k, ch * k));
            if (!bigColour) return picture;
        }
        if (!bigMask) return picture;
        ICONINFO big{TRUE, 0, 0, bigMask.get(), bigColour.get()};
        HICON made = CreateIconIndirect(&big);  // copies both bitmaps
        if (!made) return picture;
        return std::make_shared<PictureData>(Icon(made));
    }
    int w = 0, h = 0;
    const std::vector<std::uint32_t> px = ReadPixels(picture->bitmap(), w, h);
    if (px.empty()) return picture;
    Bitmap big(ColourBitmap(ScaleNearest(px, w, h, k), w * k, h * k));
    if (!big) return picture;
    return std::make_shared<PictureData>(std::move(big));
}

}  // namespace kesomaru::ui
