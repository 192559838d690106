// A persistent drawing surface: a memory bitmap that keeps what is drawn on it,
// measured in pixels. Its image is a snapshot taken as a picture. The drawing
// operations take their coordinates in the surface's scale mode (twips or pixels)
// and follow the old picture-box rules: a circle of radius r covers cx - r..cx + r,
// a line stops short of its end point, a filled box includes both corners.
#pragma once

#include "ui/handles.h"
#include "ui/picture.h"

#include <array>
#include <memory>

namespace kesomaru::ui {

enum class ScaleMode { Twips, Pixels };

class Surface {
public:
    Surface() = default;
    Surface(int width, int height);
    void Resize(int width, int height);  // keeps nothing
    void Release();                      // frees the bitmap and its device context
    int width() const { return width_; }
    int height() const { return height_; }
    HDC dc() const { return dc_.get(); }

    void Clear(COLORREF back);
    // Copies w x h pixels from src at sx, sy to the surface at 0, 0; the surface keeps what fits.
    void CopyFrom(HDC src, int sx, int sy, int w, int h);
    Picture Image() const;
    // The region of every pixel that is not the key colour, at 0, 0: what was drawn on a
    // surface cleared to the key.
    Region ShapeExcept(COLORREF key) const;

    // Drawing state.
    void SetScaleMode(ScaleMode m) { scaleMode_ = m; }
    ScaleMode scaleMode() const { return scaleMode_; }
    void SetDrawWidth(int pixels) { drawWidth_ = pixels < 1 ? 1 : pixels; }
    int drawWidth() const { return drawWidth_; }
    void SetFillColor(COLORREF c) { fillColor_ = c; }
    COLORREF fillColor() const { return fillColor_; }
    void SetBackColor(COLORREF c) { backColor_ = c; }
    COLORREF backColor() const { return backColor_; }
    // The size in the scale mode's unit.
    double ScaleWidth() const;
    double ScaleHeight() const;

    void Clear() { Clear(backColor_); }
    // A circle outlined in a colour and filled with the fill colour.
    void Circle(double cx, double cy, double r, COLORREF outline);
    void Line(double x1, double y1, double x2, double y2, COLORREF color);
    void Box(double x1, double y1, double x2, double y2, COLORREF color);  // filled
    // Makes the surface wider by some pixels; what is drawn stays, the new strip takes the back colour.
    void Widen(int pixels);

private:
    int Px(double v) const;  // a coordinate in the scale mode to pixels

    MemoryDC dc_;
    Bitmap bitmap_;
    HGDIOBJ original_ = nullptr;
    int width_ = 0, height_ = 0;
    // Images handed out earlier; one nobody holds any more is refilled instead of made anew.
    mutable std::array<std::shared_ptr<PictureData>, 2> images_;
    ScaleMode scaleMode_ = ScaleMode::Pixels;
    int drawWidth_ = 1;
    COLORREF fillColor_ = RGB(255, 255, 255);
    COLORREF backColor_ = RGB(255, 255, 255);

public:
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface();
};

}  // namespace kesomaru::ui
