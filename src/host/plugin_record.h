// The picture record of the image import plug-ins (the Susie 32-bit plug-in interface), as
// the plug-ins fill it and the program reads it: one declaration for both sides.
#pragma once

#include <windows.h>

namespace kesomaru {

// Byte-packed as published; in a 64-bit program the last field, the handle of the text
// information, is pointer-sized.
#pragma pack(push, 1)
struct PluginPictureInfo {
    LONG left, top;
    LONG width, height;
    WORD x_density, y_density;
    SHORT colorDepth;
    HLOCAL hInfo;
};
#pragma pack(pop)
static_assert(sizeof(LONG) == 4, "the record's longs are 32-bit");
static_assert(sizeof(PluginPictureInfo) == 22 + sizeof(HLOCAL), "the record is byte-packed");

}  // namespace kesomaru
