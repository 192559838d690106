// Small PNG and BMP files written byte by byte, so the decoder is tested against files no
// encoder of the system under test has made.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kesomaru {

// A pixel's colour as 0xAARRGGBB.
using PixelAt = std::function<std::uint32_t(int x, int y)>;

// A PNG of 8-bit RGBA (colour type 6), stored without compression.
std::string PngBytes(int width, int height, const PixelAt& argb);
// A 24-bit BMP (no alpha).
std::string BmpBytes(int width, int height, const PixelAt& rgb);
// The bytes as a file; false when it cannot be written.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes);

}  // namespace kesomaru
