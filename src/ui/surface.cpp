/*
 * Draws with GDI into a bitmap that stays selected in a memory context, and hands out the result
 * as pictures or as a region. Resize builds the context and the bitmap; without a context the
 * drawing calls do nothing and the results are empty. original_ is the bitmap the context started
 * with, and it must be selected back before the surface's own bitmap is freed. Shapes go through
 * Px, so the scale mode sets their unit, while clearing, copying and widening count in pixels.
 */
#include "ui/surface.h"

#include "ui/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kesomaru::ui {

Surface::Surface(int width, int height) { Resize(width, height); }

Surface::~Surface() {
    // Members are destroyed after this body, bitmap_ before dc_, and GDI does not delete a bitmap
    // that is still selected into a context.
    if (dc_ && original_) SelectObject(dc_.get(), original_);
}

void Surface::Release() {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    // Drops only this surface's share of the pictures; one that a caller still holds lives on.
    for (auto& image : images_) image.reset();
    width_ = height_ = 0;
}

void Surface::Resize(int width, int height) {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    // A size of 0 or less becomes 1, so there is always a real bitmap to ask for.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    WindowDC screen(nullptr);
    dc_.reset(CreateCompatibleDC(screen.get()));
    // Made to match the screen and not dc_: a new memory context holds a monochrome bitmap, and
    // one compatible with it would be monochrome too.
    bitmap_.reset(CreateCompatibleBitmap(screen.get(), width_, height_));
    if (dc_ && bitmap_) original_ = SelectObject(dc_.get(), bitmap_.get());
}

void Surface::Clear(COLORREF back) {
    if (!dc_) return;
    RECT r{0, 0, width_, height_};
    // The context's own brush: no brush made and dropped at every paint.
    SetDCBrushColor(dc_.get(), back);
    FillRect(dc_.get(), &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void Surface::CopyFrom(HDC src, int sx, int sy, int w, int h) {
    if (!dc_ || !src) return;
    BitBlt(dc_.get(), 0, 0, std::min(w, width_), std::min(h, height_), src, sx, sy, SRCCOPY);
}

Picture Surface::Image() const {
    if (!dc_) return nullptr;
    // A picture only this surface still holds can't be seen by anyone: refill it.
    for (auto& image : images_) {
        // The count of 1 protects callers: a picture still held elsewhere must not change under
        // them. The size check passes over pictures made before a Resize or Widen.
        if (image && image.use_count() == 1 && image->width() == width_ && image->height() == height_) {
            BitBlt(image->BitmapDC(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
            return image;
        }
    }
    Bitmap copy(CreateCompatibleBitmap(dc_.get(), width_, height_));
    if (!copy) return nullptr;
    auto image = std::make_shared<PictureData>(std::move(copy));
    BitBlt(image->BitmapDC(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
    // The new picture takes a slot that is empty or that nobody else holds. When callers hold
    // both, it is not kept here and lives only as long as its caller needs it.
    for (auto& slot : images_) {
        if (!slot || slot.use_count() == 1) {
            slot = image;
            break;
        }
    }
    return image;
}

Region Surface::ShapeExcept(COLORREF key) const {
    if (!dc_) return Region();
    // Read through a DIB section of known layout: the surface's own bitmap has the screen's.
    BITMAPINFO bi = TopDown32(width_, height_);
    void* bits = nullptr;
    Bitmap dib(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dib || !bits) return Region();
    {
        MemoryDC mem(CreateCompatibleDC(dc_.get()));
        if (!mem) return Region();
        Selection sel(mem.get(), dib.get());
        BitBlt(mem.get(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
    }
    // GDI may batch its calls, so the copy has to be finished before the pixels are read straight
    // from memory.
    GdiFlush();
    const std::uint32_t want = DibColour(key);
    const auto* px = static_cast<const std::uint32_t*>(bits);
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width_) * height_);
    // The top byte of a 32-bit pixel is not part of the colour, so it is masked off. A cell is 1
    // where the pixel differs from the key.
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = (px[i] & 0x00ffffffu) != want;
    return RegionFromCells(cells, width_, height_);
}

int Surface::Px(double v) const {
    return scaleMode_ == ScaleMode::Twips ? ToPixels(v) : static_cast<int>(std::lround(v));
}

double Surface::ScaleWidth() const { return scaleMode_ == ScaleMode::Twips ? ToTwips(width_) : width_; }
double Surface::ScaleHeight() const { return scaleMode_ == ScaleMode::Twips ? ToTwips(height_) : height_; }

void Surface::Circle(double cx, double cy, double r, COLORREF outline) {
    if (!dc_) return;
    const int x = Px(cx), y = Px(cy), rr = Px(r);
    Pen pen(CreatePen(PS_SOLID, drawWidth_, outline));
    Brush fill(CreateSolidBrush(fillColor_));
    Selection p(dc_.get(), pen.get());
    Selection b(dc_.get(), fill.get());
    // Ellipse leaves out the right and bottom edge of its box, hence the + 1: centre 10 and radius
    // 3 give a box from 7 to 14, which covers 7 to 13.
    Ellipse(dc_.get(), x - rr, y - rr, x + rr + 1, y + rr + 1);
}

void Surface::Line(double x1, double y1, double x2, double y2, COLORREF color) {
    if (!dc_) return;
    Pen pen(CreatePen(PS_SOLID, drawWidth_, color));
    Selection p(dc_.get(), pen.get());
    MoveToEx(dc_.get(), Px(x1), Px(y1), nullptr);
    LineTo(dc_.get(), Px(x2), Px(y2));
}

void Surface::Box(double x1, double y1, double x2, double y2, COLORREF color) {
    if (!dc_) return;
    const int ax = Px(x1), ay = Px(y1), bx = Px(x2), by = Px(y2);
    // The corners may come in any order. FillRect leaves out the right and bottom edge, so x from
    // 5 to 2 becomes 2 to 6 and fills the columns 2 to 5.
    RECT r{std::min(ax, bx), std::min(ay, by), std::max(ax, bx) + 1, std::max(ay, by) + 1};
    Brush brush(CreateSolidBrush(color));
    FillRect(dc_.get(), &r, brush.get());
}

void Surface::Widen(int pixels) {
    if (!dc_ || pixels <= 0) return;
    const int w = width_ + pixels;
    WindowDC screen(nullptr);
    Bitmap wider(CreateCompatibleBitmap(screen.get(), w, height_));
    if (!wider) return;
    {
        // This block must end before the new bitmap goes into dc_, since a bitmap can be selected
        // into only one context at a time.
        MemoryDC mem(CreateCompatibleDC(dc_.get()));
        Selection sel(mem.get(), wider.get());
        RECT all{0, 0, w, height_};
        Brush back(CreateSolidBrush(backColor_));
        FillRect(mem.get(), &all, back.get());
        BitBlt(mem.get(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
    }
    // The swap comes before the move below, which frees the old bitmap: by then it must no longer
    // be selected. original_ stays as it was.
    SelectObject(dc_.get(), wider.get());
    bitmap_ = std::move(wider);
    width_ = w;
}

}  // namespace kesomaru::ui
