#include "ui/picture.h"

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

PictureData::~PictureData() {
    if (dc_ && original_) SelectObject(dc_.get(), original_);
}

HDC PictureData::BitmapDC() const {
    if (!bitmap_) return nullptr;
    if (!dc_) {
        dc_.reset(CreateCompatibleDC(nullptr));
        if (dc_) original_ = SelectObject(dc_.get(), bitmap_.get());
    }
    return dc_.get();
}

void PictureData::Draw(HDC dc, int x, int y) const { DrawStretched(dc, x, y, width_, height_); }

void PictureData::DrawStretched(HDC dc, int x, int y, int w, int h) const {
    if (icon_) {
        DrawIconEx(dc, x, y, icon_.get(), w, h, 0, nullptr, DI_NORMAL);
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
