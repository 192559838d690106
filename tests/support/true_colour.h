// Bitmaps whose pixels a test reads and writes directly.
#pragma once

#include <windows.h>

#include <cstdint>

namespace kesomaru {

// A top-down 32-bit DIB section of width x height; *bits points at its first row.
HBITMAP TrueColour(int width, int height, std::uint32_t** bits);

}  // namespace kesomaru
