// Picture import through image plug-ins of the Susie 32-bit interface: "IFJPEG.SPI" for
// JPEG ("JPG") and "IFGIF.SPI" for GIF ("GIF"), loaded from the program's directory.
// Which are present decides the wallpaper list's pattern; a picture is decoded by its
// plug-in into a picture box as a device-independent bitmap.
#pragma once

#include "host/plugin_record.h"

#include <windows.h>

#include <string>

namespace kesomaru {

namespace ui {
class PictureBox;
}


// The library of a kind: "JPG" -> "IFJPEG.SPI", "GIF" -> "IFGIF.SPI"; "" for any other.
std::wstring PluginLibraryName(const std::wstring& kind);

// Where the libraries are looked for, with a trailing backslash: the program's own
// directory unless another was set (an empty text sets it back).
std::wstring PluginDirectory();
void SetPluginDirectory(const std::wstring& directory);

// The text of GetPluginInfo number 0..3, up to its first NUL. "NotFound" when the library
// cannot be loaded; any other failure shows the "ERR:" box and gives "".
std::wstring PluginQuery(const std::wstring& kind, int infoNumber, HWND owner = nullptr);

// PictureFilePattern := "*.bmp", then ";*.jpg" and ";*.gif" for the plug-ins present.
void BuildPictureFilePattern();

// One box of information texts 0..3 for each plug-in present, JPEG first.
void ShowPluginInformation(HWND owner = nullptr);

// Decodes the picture at path with the kind's plug-in into the box: the box takes the
// picture's size in twips (its width follows the densities) and shows the picture on its
// drawing surface. When the plug-in cannot read the picture nothing changes; when it
// cannot decode it the box shows a blank surface of the picture's size. True when the
// picture was decoded.
bool LoadPluginPicture(const std::wstring& kind, ui::PictureBox& box, const std::wstring& path,
                       HWND owner = nullptr);

}  // namespace kesomaru
