#include "ui/picture.h"

#include <cstdint>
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

namespace {

// Whether a colour half carries alpha: 32 bits a pixel and any pixel not fully clear in
// its alpha byte. A 32-bit bitmap with every alpha byte 0 draws through its mask.
bool HasAlpha(HBITMAP color, const BITMAP& bm) {
    if (bm.bmBitsPixel != 32) return false;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = bm.bmWidth;
    bi.bmiHeader.biHeight = -bm.bmHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<std::uint32_t> px(static_cast<std::size_t>(bm.bmWidth) * bm.bmHeight);
    MemoryDC dc(CreateCompatibleDC(nullptr));
    if (px.empty() || !dc || !GetDIBits(dc.get(), color, 0, bm.bmHeight, px.data(), &bi, DIB_RGB_COLORS))
        return true;  // unreadable: let the system draw it
    for (std::uint32_t p : px)
        if (p & 0xff000000u) return true;
    return false;
}

}  // namespace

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
    // An icon with an alpha channel blends, and a monochrome one keeps both halves in its
    // mask: those stay with DrawIconEx.
    if (!h->mask || !h->color || !GetObjectW(h->color.get(), sizeof bm, &bm) || HasAlpha(h->color.get(), bm))
        return nullptr;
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
