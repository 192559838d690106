// A member's frame as plain pixels, each drawn or not: what a picture file decodes to,
// what is mirrored, shrunk or centred in a cell, and what becomes an icon again (a colour
// half and a one-bit mask, drawn opaque where the mask says drawn).
#pragma once

#include "ui/picture.h"

#include <cstdint>
#include <vector>

namespace kesomaru::ui {

// 0xAARRGGBB, rows top down; the alpha byte is 0xFF for a drawn pixel and 0 for a clear one.
struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;
    bool empty() const { return width <= 0 || height <= 0 || argb.size() != static_cast<std::size_t>(width) * height; }
    bool drawn(int x, int y) const { return (argb[static_cast<std::size_t>(y) * width + x] >> 24) != 0; }
};

constexpr std::uint32_t kDrawn = 0xFF000000u;

// The pixels of a picture: an icon drawn where its mask says so (and, with an alpha
// channel, where its alpha is at least half); a bitmap drawn all over. Empty when unreadable.
Pixels PixelsOf(const Picture& picture);
// An icon of the pixels: a 32-bit colour half with no alpha and a one-bit mask. Null when
// the pixels are empty or the system refuses.
Picture IconFromPixels(const Pixels& pixels);

// Left and right swapped.
Pixels Mirrored(const Pixels& pixels);
Picture Mirrored(const Picture& picture);

// The picture in a side x side square, centred, the rest clear: enlarged k times pixel for
// pixel when that fits, else shrunk to fit the square (each pixel drawn where at least
// half of what it covers is). The picture itself when it is that square at k = 1; a
// square one at a whole multiple that fills the square is enlarged as it is (alpha kept).
Picture Centred(const Picture& picture, int side, int k);

// The picture as a window see-through by a colour key must draw it over that colour: the
// key colour exactly where it is not drawn. A drawn pixel of the key's own colour becomes
// a shade off it, and a clear pixel that draws anything at all (an icon's inverted pixel)
// draws nothing. The picture itself when it already draws so.
Picture KeyedFor(const Picture& picture, COLORREF key);
// The colour a drawn pixel of the key's colour takes instead (0xRRGGBB).
std::uint32_t KeyShade(COLORREF key);

}  // namespace kesomaru::ui
