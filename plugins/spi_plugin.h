// An image import plug-in of the Susie 32-bit interface, built for 64-bit programs.
// One source serves both of our plug-ins; each names its format in a SpiFormat of its
// own. The decoding is the system's imaging component (WIC).
#pragma once

#include "host/plugin_record.h"

#include <windows.h>

#include <cstddef>

namespace spi {

// What sets one plug-in apart from the other.
struct SpiFormat {
    const char* info[4];  // GetPluginInfo 0..3: API version, name, extensions, file type
    GUID container;       // the WIC container format the plug-in decodes
    // Whether a file's first bytes are of this format.
    bool (*signature)(const unsigned char* head, std::size_t size);
};

extern const SpiFormat kFormat;

using PictureInfo = kesomaru::PluginPictureInfo;

// The interface's result codes.
enum : int {
    kSuccess = 0,
    kNotImplemented = -1,
    kCancelled = 1,
    kUnknownFormat = 2,
    kBrokenData = 3,
    kNoMemory = 4,
    kMemoryError = 5,
    kFileReadError = 6,
    kInternalError = 8,
};

using ProgressCallback = int(__stdcall*)(int nNum, int nDenom, long lData);

}  // namespace spi
