// Frames of the user-made member from files: icons as ever, and PNG and BMP pictures
// decoded by the system's imaging component (COM must be initialised on the thread).
#pragma once

#include "ui/picture.h"
#include "ui/picture_pixels.h"

#include <string>

namespace kesomaru::ui {

// The sides a picture frame may have, in pixels, each dimension.
constexpr int kPictureSideMin = 16, kPictureSideMax = 128;

// A PNG or BMP file by its name's extension (case aside).
bool IsPictureFileName(const std::wstring& path);

enum class FrameLoad {
    Loaded,
    NotAPicture,  // unreadable, or not an icon or a picture the system can decode
    WrongSize,    // a picture outside kPictureSideMin..kPictureSideMax
};

// Decodes a picture file into pixels: drawn where the alpha is at least half; a BMP whose
// alpha is the same all over (most have none) drawn where it differs from the top-left
// pixel's colour. The size is checked before the pixels are read.
FrameLoad DecodePictureFile(const std::wstring& path, Pixels& out);

// A frame from a file: a PNG or BMP picture as an icon of its own size with a one-bit
// mask, anything else through the icon loader; mirrored when asked.
FrameLoad LoadFrameFile(const std::wstring& path, bool mirrored, Picture& out);

}  // namespace kesomaru::ui
