#include "ui/surface.h"

#include <algorithm>

namespace kesomaru::ui {

Surface::Surface(int width, int height) { Resize(width, height); }

Surface::~Surface() {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
}

void Surface::Resize(int width, int height) {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
    original_ = nullptr;
    bitmap_.reset();
    dc_.reset();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    WindowDC screen(nullptr);
    dc_.reset(CreateCompatibleDC(screen.get()));
    bitmap_.reset(CreateCompatibleBitmap(screen.get(), width_, height_));
    if (dc_ && bitmap_) original_ = SelectObject(dc_.get(), bitmap_.get());
}

void Surface::Clear(COLORREF back) {
    if (!dc_) return;
    RECT r{0, 0, width_, height_};
    Brush brush(CreateSolidBrush(back));
    FillRect(dc_.get(), &r, brush.get());
}

void Surface::CopyFrom(HDC src, int sx, int sy, int w, int h) {
    if (!dc_ || !src) return;
    BitBlt(dc_.get(), 0, 0, std::min(w, width_), std::min(h, height_), src, sx, sy, SRCCOPY);
}

void Surface::CopyFromScreen(int x, int y, int w, int h) {
    WindowDC screen(nullptr);
    CopyFrom(screen.get(), x, y, w, h);
}

Picture Surface::Image() const {
    if (!dc_) return nullptr;
    Bitmap copy(CreateCompatibleBitmap(dc_.get(), width_, height_));
    if (!copy) return nullptr;
    {
        MemoryDC mem(CreateCompatibleDC(dc_.get()));
        Selection sel(mem.get(), copy.get());
        BitBlt(mem.get(), 0, 0, width_, height_, dc_.get(), 0, 0, SRCCOPY);
    }
    return std::make_shared<PictureData>(std::move(copy));
}

}  // namespace kesomaru::ui
