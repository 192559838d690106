// Small picture files and plug-in folders for the desktop tests.
#pragma once

#include <windows.h>

#include <array>
#include <string>
#include <vector>

namespace kesomaru {

// The build directory, where the program's plug-ins are made ("...\build\").
std::wstring BuildDir();
// This test program's directory, where the stand-in plug-in FAKE.SPI is made.
std::wstring TestDir();

// A folder of its own under the temporary directory, removed with what it holds.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::wstring& path() const { return path_; }  // with a trailing backslash
    std::wstring Write(const std::wstring& name, const std::vector<unsigned char>& bytes) const;
    std::wstring Write(const std::wstring& name, const std::string& text) const;
    std::wstring Copy(const std::wstring& from, const std::wstring& name) const;

private:
    std::wstring path_;
};

// A 16 x 16 JPEG of four 8 x 8 squares, red, green (top), blue, white (bottom), stored at
// 144 x 72 dots per inch.
std::vector<unsigned char> QuadrantJpeg();

// A GIF with a four-colour table, pixels as indices into it, rows from the top.
std::vector<unsigned char> TinyGif(int width, int height, const std::array<COLORREF, 4>& palette,
                                   const std::vector<int>& indices);

}  // namespace kesomaru
