// A persistent drawing surface: a memory bitmap that keeps what is drawn on it,
// measured in pixels. Its image is a snapshot taken as a picture.
#pragma once

#include "ui/handles.h"
#include "ui/picture.h"

namespace kesomaru::ui {

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    void Resize(int width, int height);  // keeps nothing
    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return dc_.get(); }

    void Clear(COLORREF back);
    // Copies w x h pixels from src at sx, sy to the surface at 0, 0; the surface keeps what fits.
    void CopyFrom(HDC src, int sx, int sy, int w, int h);
    // Copies what the screen shows at screen position x, y.
    void CopyFromScreen(int x, int y, int w, int h);
    Picture Image() const;

private:
    MemoryDC dc_;
    Bitmap bitmap_;
    HGDIOBJ original_ = nullptr;
    int width_ = 0, height_ = 0;

public:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();
};

}  // namespace kesomaru::ui
