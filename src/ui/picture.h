// A picture held by images and picture slots: an icon (with its transparency mask)
// or a bitmap. Pictures are shared and never change once made, so assigning one to
// several images costs nothing.
#pragma once

#include "ui/handles.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kesomaru::ui {

class PictureData {
public:
    explicit PictureData(Icon icon);
    explicit PictureData(Bitmap bitmap);
    int width() const { return width_; }   // pixels
    int height() const { return height_; }
    HICON icon() const { return icon_.get(); }
    // The bitmap, free to be selected elsewhere (an image list, another context): it is
    // taken out of the kept context first, until the picture is next drawn.
    HBITMAP bitmap() const;
    // Draws at x, y in pixels; an icon draws through its mask, a bitmap opaque.
    void Draw(HDC dc, int x, int y) const;
    void DrawStretched(HDC dc, int x, int y, int w, int h) const;
    // A memory device context holding the bitmap, made once and kept: pictures drawn at
    // every walk tick shouldn't make a new one each time. Null for an icon.
    HDC BitmapDC() const;
    // Takes the bitmap out of the kept context (BitmapDC puts it back).
    void ReleaseBitmapDC() const;
    // The pixels Draw paints, as a region at 0, 0 (an icon: its mask, or alpha of 128 and
    // more when it carries alpha; a bitmap: all of it). Made once and kept: the character
    // window takes it as its shape at every frame flip. Owned by the picture: hand a window
    // a copy. Null when it cannot be made.
    HRGN ShapeRegion() const;
    ~PictureData();
    PictureData(const PictureData&) = delete;
    PictureData& operator=(const PictureData&) = delete;

private:
    // An icon's two halves in memory contexts, for drawing it at its own size with two
    // blits; null when the icon needs DrawIconEx (alpha, monochrome).
    struct IconHalves {
        Bitmap mask, color;
        MemoryDC maskDc, colorDc;
        HGDIOBJ maskOriginal = nullptr, colorOriginal = nullptr;
        ~IconHalves();
    };
    const IconHalves* Halves() const;

    Icon icon_;
    Bitmap bitmap_;
    int width_ = 0, height_ = 0;
    mutable MemoryDC dc_;
    mutable HGDIOBJ original_ = nullptr;  // set while the bitmap is selected in dc_
    mutable std::unique_ptr<IconHalves> halves_;
    mutable bool halvesTried_ = false;
    mutable Region shape_;
    mutable bool shapeTried_ = false;
};

using Picture = std::shared_ptr<const PictureData>;

Picture LoadIconResource(int id, int size = 32);
Picture LoadIconFile(const std::wstring& path);  // null when the file is not a loadable icon
Picture PictureFromIcon(HICON icon);              // takes a copy

// A region of the set cells of a width x height grid (rows top down), one rectangle a run.
Region RegionFromCells(const std::vector<std::uint8_t>& cells, int width, int height);
// Gives a window a copy of a region as its shape (the system owns what it is handed); a
// null region gives the window no shape at all (it shows nothing). False when it failed.
bool SetWindowShape(HWND window, HRGN shape);

// The header of a bitmap of 32 bits a pixel, rows from the top down.
BITMAPINFO TopDown32(int width, int height);
// A colour as such a bitmap holds it, 0x00RRGGBB (a COLORREF is 0x00BBGGRR).
inline std::uint32_t DibColour(COLORREF c) {
    return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
           GetBValue(c);
}
// A bitmap's pixels as 32-bit values, rows top down (a one-bit bitmap reads as black and
// white); empty when it cannot be read.
std::vector<std::uint32_t> ReadPixels(HBITMAP bitmap, int& width, int& height);
// A 32-bit top-down DIB section holding the pixels (null when the system refuses).
HBITMAP ColourBitmap(const std::vector<std::uint32_t>& pixels, int width, int height);
// A one-bit bitmap: set (transparent, or white in a monochrome icon) where the pixel is not black.
HBITMAP MaskBitmap(const std::vector<std::uint32_t>& pixels, int width, int height);
// Pixels (one 32-bit value each, rows top down) enlarged by a whole number k, every
// source pixel becoming a k x k block: pixel art stays sharp, never blurred.
std::vector<std::uint32_t> ScaleNearest(const std::vector<std::uint32_t>& pixels, int width, int height, int k);
// The picture k times as large by ScaleNearest, mask and colours alike; the picture
// itself when k is 1 or less (or when it cannot be read).
Picture ScaledNearest(const Picture& picture, int k);

}  // namespace kesomaru::ui
