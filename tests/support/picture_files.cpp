/*
 * Builds PNG and BMP files in memory from a callback that gives each pixel's colour, and writes
 * such byte strings to disk. The Put helpers append integers in the byte order a format wants:
 * big-endian for PNG fields, little-endian for BMP fields and deflate block lengths. PngBytes
 * gathers the rows, wraps them with Stored and frames them with Chunk, which adds the checksum,
 * while BmpBytes appends its header fields and padded rows directly.
 */
#include "support/picture_files.h"

#include <windows.h>

#include <algorithm>
#include <array>

namespace kesomaru {

namespace {

void Put32Big(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
}
void Put16Little(std::string& s, unsigned v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32Little(std::string& s, std::uint32_t v) {
    Put16Little(s, v & 0xFFFF);
    Put16Little(s, v >> 16);
}

// The table holds the remainder for each byte value and is built once, on the first call; after
// that a byte costs one lookup.
std::uint32_t Crc32(const std::string& bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// The length counts the data alone, but the checksum covers type and data, so the two are joined
// before Crc32 runs. Exactly four characters of type are read.
void Chunk(std::string& png, const char* type, const std::string& data) {
    Put32Big(png, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    png += typed;
    Put32Big(png, Crc32(typed));
}

// A zlib stream of stored (uncompressed) deflate blocks.
std::string Stored(const std::string& raw) {
    std::string z = "\x78\x01";
    std::size_t at = 0;
    // The test comes after the body so that empty input still gives one final block of length 0.
    // 70000 bytes give a block of 65535 with flag 0, then one of 4465 with flag 1.
    do {
        const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
        const bool last = at + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        Put16Little(z, static_cast<unsigned>(n));
        Put16Little(z, static_cast<unsigned>(~n & 0xFFFF));
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    // Adler-32 over the uncompressed bytes: a single byte 1 gives a = 2 and b = 2, so 0x00020002.
    for (unsigned char c : raw) a = (a + c) % 65521, b = (b + a) % 65521;
    Put32Big(z, b << 16 | a);
    return z;
}

}  // namespace

std::string PngBytes(int width, int height, const PixelAt& argb) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32Big(header, static_cast<std::uint32_t>(width));
    Put32Big(header, static_cast<std::uint32_t>(height));
    // The length 5 is passed because the zero bytes would otherwise end the literal early.
    header += std::string("\x08\x06\x00\x00\x00", 5);  // 8 bits, RGBA, deflate, no filter, no interlace
    Chunk(png, "IHDR", header);
    std::string raw;
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // filter: none
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = argb(x, y);
            raw += static_cast<char>((p >> 16) & 0xFF);
            raw += static_cast<char>((p >> 8) & 0xFF);
            raw += static_cast<char>(p & 0xFF);
            // Alpha moves from the top byte to the end: 0x80112233 becomes 11 22 33 80.
            raw += static_cast<char>(p >> 24);
        }
    }
    Chunk(png, "IDAT", Stored(raw));
    Chunk(png, "IEND", "");
    return png;
}

std::string BmpBytes(int width, int height, const PixelAt& rgb) {
    // Rows are padded to a multiple of 4 bytes: width 5 needs 15 bytes and takes 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    const std::uint32_t size = static_cast<std::uint32_t>(stride) * height;
    std::string bmp = "BM";
    Put32Little(bmp, 14 + 40 + size);
    Put32Little(bmp, 0);
    Put32Little(bmp, 14 + 40);
    Put32Little(bmp, 40);
    Put32Little(bmp, static_cast<std::uint32_t>(width));
    Put32Little(bmp, static_cast<std::uint32_t>(height));  // rows bottom up
    Put16Little(bmp, 1);
    Put16Little(bmp, 24);
    // The fields so far fill 16 of the header's 40 bytes; six zeros fill the other 24.
    for (int i = 0; i < 6; ++i) Put32Little(bmp, 0);
    for (int y = height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = rgb(x, y);
            row += static_cast<char>(p & 0xFF);
            row += static_cast<char>((p >> 8) & 0xFF);
            row += static_cast<char>((p >> 16) & 0xFF);
        }
        row.resize(static_cast<std::size_t>(stride), '\0');
        bmp += row;
    }
    return bmp;
}

// An existing file is replaced, and a short write counts as failure.
bool WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD n = 0;
    const bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr) && n == bytes.size();
    CloseHandle(h);
    return ok;
}

}  // namespace kesomaru
