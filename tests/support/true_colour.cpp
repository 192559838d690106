/*
 * Creates a bitmap whose pixel memory can be reached through a plain pointer; the caller deletes
 * it.
 */
#include "support/true_colour.h"

#include "ui/picture.h"

namespace kesomaru {

HBITMAP TrueColour(int width, int height, std::uint32_t** bits) {
    const BITMAPINFO bi = ui::TopDown32(width, height);
    return CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, reinterpret_cast<void**>(bits), nullptr, 0);
}

}  // namespace kesomaru
