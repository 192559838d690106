// Our two plug-ins, through the published interface alone: the library is loaded, its
// functions called, and the decoded pixels compared with the pictures written here.
#include "host/plugin_record.h"
#include "core/strings.h"
#include "picture_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace kesomaru {
namespace {

using PictureInfo = PluginPictureInfo;
// The plug-ins fill this record across a DLL boundary, so a change of packing would shift the
// fields without any compile error. The handle brings 8 bytes in a 64-bit build, 22 + 8 = 30; a
// 32-bit build would give 26 and stop here.
static_assert(sizeof(PictureInfo) == 30, "the 64-bit record: 22 bytes and a pointer-sized handle, byte-packed");

using GetPluginInfoFn = int(__stdcall*)(int, LPSTR, int);
using IsSupportedFn = int(__stdcall*)(LPCSTR, void*);
using GetPictureInfoFn = int(__stdcall*)(LPCSTR, long, unsigned int, PictureInfo*);
using GetPictureFn = int(__stdcall*)(LPCSTR, long, unsigned int, HANDLE*, HANDLE*, FARPROC, long);

// Owns one loaded library and the four functions looked up in it. The pointers lead into the
// library's code, so they may be called only while this object lives.
class Plugin {
public:
    // A library that fails to load leaves all four pointers null, and so does a missing export for
    // its own pointer. Nothing is reported here; complete() tells, and has to be asked before the
    // first call.
    explicit Plugin(const wchar_t* name) : module_(LoadLibraryW((BuildDir() + name).c_str())) {
        if (!module_) return;
        // The step through void* keeps compilers from warning about a cast between unrelated
        // function types. The signature itself is unchecked, so the aliases above must match the
        // exports exactly.
        info = reinterpret_cast<GetPluginInfoFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetPluginInfo")));
        supported = reinterpret_cast<IsSupportedFn>(reinterpret_cast<void*>(GetProcAddress(module_, "IsSupported")));
        pictureInfo =
            reinterpret_cast<GetPictureInfoFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetPictureInfo")));
        picture = reinterpret_cast<GetPictureFn>(reinterpret_cast<void*>(GetProcAddress(module_, "GetPicture")));
    }
    ~Plugin() {
        if (module_) FreeLibrary(module_);
    }
    // A copy would hold the same module handle and release it a second time in its destructor.
    Plugin(const Plugin&) = delete;
    Plugin& operator=(const Plugin&) = delete;
    bool complete() const { return module_ && info && supported && pictureInfo && picture; }

    GetPluginInfoFn info = nullptr;
    IsSupportedFn supported = nullptr;
    GetPictureInfoFn pictureInfo = nullptr;
    GetPictureFn picture = nullptr;

private:
    HMODULE module_;
};

// A decoded picture, read out of the two blocks the plug-in hands over (and freed).
struct Decoded {
    BITMAPINFOHEADER header{};
    std::vector<BYTE> bits;
    SIZE_T bitsSize = 0;
    // Pixel at x, y counted from the top, as RGB.
    COLORREF At(int x, int y) const {
        // Bitmap rows are padded to a multiple of 4 bytes: 3 pixels at 24 bits are 9 bytes, (9 +
        // 3) & ~3 = 12, while 16 pixels are 48 and stay 48.
        const int stride = (header.biWidth * header.biBitCount / 8 + 3) & ~3;
        // A positive height means the last row is stored first: with height 2, y = 0 is read from
        // row 1. A negative height would mean top-down, where y is the row already.
        const int row = header.biHeight > 0 ? header.biHeight - 1 - y : y;
        // No palette is looked up and no bounds are checked. The pixels must be 24 or 32 bits,
        // stored blue, green, red, and callers assert bitsSize before they ask for a pixel.
        const BYTE* p = bits.data() + row * stride + x * header.biBitCount / 8;
        return RGB(p[2], p[1], p[0]);
    }
};

// Calls GetPicture and returns its code. On success the header and pixels are copied to out and
// both blocks freed; on failure out stays as it was and there is nothing to free.
int Decode(const Plugin& p, LPCSTR buf, long len, unsigned flag, Decoded& out) {
    // Starting from 1 instead of null shows whether the plug-in really writes the handles: on an
    // error they must come back null, not merely untouched.
    HANDLE hInfo = reinterpret_cast<HANDLE>(1), hBits = reinterpret_cast<HANDLE>(1);
    const int r = p.picture(buf, len, flag, &hInfo, &hBits, nullptr, 0);
    if (r != 0) {
        EXPECT_EQ(hInfo, nullptr);
        EXPECT_EQ(hBits, nullptr);
        return r;
    }
    EXPECT_NE(hInfo, nullptr);
    EXPECT_NE(hBits, nullptr);
    // Movable blocks: locking gives their memory.
    EXPECT_TRUE(LocalFlags(hInfo) != LMEM_INVALID_HANDLE);
    const void* h = LocalLock(hInfo);
    const void* b = LocalLock(hBits);
    EXPECT_NE(h, nullptr);
    EXPECT_NE(b, nullptr);
    // The EXPECT lines above record a failure but go on, so a null pointer has to be kept from the
    // copy here.
    if (h && b) {
        std::memcpy(&out.header, h, sizeof out.header);
        // LocalSize may report more than was asked for at allocation, which is why the tests check
        // for at least the needed size, not for equality.
        out.bitsSize = LocalSize(hBits);
        out.bits.assign(static_cast<const BYTE*>(b), static_cast<const BYTE*>(b) + out.bitsSize);
    }
    LocalUnlock(hBits);
    LocalUnlock(hInfo);
    // LocalFree returns null when it succeeds and the handle itself when it fails.
    EXPECT_EQ(LocalFree(hBits), nullptr);
    EXPECT_EQ(LocalFree(hInfo), nullptr);
    return r;
}

// Compares channel by channel. The BYTE values are promoted to int before subtracting, so a
// negative difference is handled: at tolerance 16, 240 against 255 passes and 238 does not.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

std::string Narrow(const std::wstring& path) { return ToAnsi(path); }

const std::array<COLORREF, 4> kPalette = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
// 3 x 2: a row of 9 bytes is padded to 12 in the bitmap.
const std::vector<int> kGifPixels = {0, 1, 2, 3, 2, 1};

TEST(Plugins, ExportTheInterfaceAndTellTheirTexts) {
    struct Case {
        const wchar_t* library;
        const char* texts[4];
    };
    const Case cases[] = {
        {L"IFJPEG.SPI", {"00IN", "IFJPEG.SPI 1.2 (x64, WIC) for Kesomaru", "*.jpg;*.jpeg;*.jpe;*.jfif", "JPEG file"}},
        {L"IFGIF.SPI", {"00IN", "IFGIF.SPI 1.2 (x64, WIC) for Kesomaru", "*.gif", "GIF file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.library));
        Plugin p(c.library);
        ASSERT_TRUE(p.complete());
        for (int n = 0; n < 4; ++n) {
            char buf[256];
            // Filled with a non-zero letter so that the string can end properly only if the
            // plug-in writes the terminator itself.
            std::memset(buf, 'x', sizeof buf);
            EXPECT_EQ(p.info(n, buf, 256), static_cast<int>(std::strlen(c.texts[n])));
            EXPECT_STREQ(buf, c.texts[n]);
        }
        char small[4];
        std::memset(small, 'x', sizeof small);
        EXPECT_EQ(p.info(1, small, 4), 3);  // cut to the buffer, still ended
        EXPECT_STREQ(small, std::string(c.texts[1], 3).c_str());
        char none[8] = "keep";
        EXPECT_EQ(p.info(4, none, 8), 0);  // no such number
        EXPECT_EQ(p.info(-1, none, 8), 0);
        EXPECT_STREQ(none, "keep");
    }
}

TEST(Plugins, JpegDecodesToABottomUpBitmapWithItsDensities) {
    TempDir dir;
    const std::string file = Narrow(dir.Write(L"quad.jpg", QuadrantJpeg()));
    Plugin p(L"IFJPEG.SPI");
    ASSERT_TRUE(p.complete());
    PictureInfo info{};
    // A non-null start value, so the check for null below proves that the plug-in sets the field.
    info.hInfo = reinterpret_cast<HLOCAL>(1);
    ASSERT_EQ(p.pictureInfo(file.c_str(), 0, 0, &info), 0);
    EXPECT_EQ(info.left, 0);
    EXPECT_EQ(info.top, 0);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 16);
    // The two densities differ, so an exchange of the axes would be noticed.
    EXPECT_EQ(info.x_density, 144);
    EXPECT_EQ(info.y_density, 72);
    EXPECT_EQ(info.colorDepth, 24);
    EXPECT_EQ(info.hInfo, nullptr);

    Decoded d;
    ASSERT_EQ(Decode(p, file.c_str(), 0, 0, d), 0);
    EXPECT_EQ(d.header.biSize, sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(d.header.biWidth, 16);
    EXPECT_EQ(d.header.biHeight, 16);  // positive: bottom-up
    EXPECT_EQ(d.header.biBitCount, 24);
    EXPECT_EQ(d.header.biCompression, static_cast<DWORD>(BI_RGB));
    ASSERT_GE(d.bitsSize, 16u * 48u);
    // One point well inside each quarter of the 16 x 16 picture, away from the edges where JPEG
    // lets colours run into each other. The loss in compression is also why the comparison has a
    // tolerance.
    const struct {
        int x, y;
        COLORREF color;
    } squares[] = {{3, 3, RGB(255, 0, 0)}, {12, 3, RGB(0, 255, 0)}, {3, 12, RGB(0, 0, 255)}, {12, 12, RGB(255, 255, 255)}};
    for (const auto& s : squares) {
        SCOPED_TRACE(testing::Message() << s.x << "," << s.y);
        const COLORREF got = d.At(s.x, s.y);
        EXPECT_TRUE(Near(got, s.color, 16)) << std::hex << got;
    }
}

TEST(Plugins, GifDecodesExactlyFromAFileFromAnOffsetAndFromMemory) {
    const std::vector<unsigned char> gif = TinyGif(3, 2, kPalette, kGifPixels);
    TempDir dir;
    const std::string file = Narrow(dir.Write(L"tiny.gif", gif));
    // A hundred bytes of filler stand before the GIF, so reading from the start of the file finds
    // no GIF signature.
    std::vector<unsigned char> padded(100 + gif.size(), 0xAA);
    std::copy(gif.begin(), gif.end(), padded.begin() + 100);
    const std::string inside = Narrow(dir.Write(L"inside.bin", padded));
    Plugin p(L"IFGIF.SPI");
    ASSERT_TRUE(p.complete());

    struct Input {
        const char* what;
        LPCSTR buf;
        long len;
        unsigned flag;
    };
    // The meaning of len depends on flag: with 0, buf is a path and len the offset into that file;
    // with 1, buf is the data and len its size. The pointers borrow from the strings and the
    // vector above.
    const Input inputs[] = {
        {"file", file.c_str(), 0, 0},
        {"file from offset 100", inside.c_str(), 100, 0},
        {"memory", reinterpret_cast<LPCSTR>(gif.data()), static_cast<long>(gif.size()), 1},
    };
    for (const Input& in : inputs) {
        SCOPED_TRACE(in.what);
        PictureInfo info{};
        ASSERT_EQ(p.pictureInfo(in.buf, in.len, in.flag, &info), 0);
        EXPECT_EQ(info.width, 3);
        EXPECT_EQ(info.height, 2);
        EXPECT_EQ(info.x_density, info.y_density);  // square pixels
        // The depth reported is that of the GIF, 8 bits, although the decoded bitmap is read below
        // with 3 bytes a pixel.
        EXPECT_EQ(info.colorDepth, 8);
        Decoded d;
        ASSERT_EQ(Decode(p, in.buf, in.len, in.flag, d), 0);
        ASSERT_EQ(d.header.biWidth, 3);
        ASSERT_EQ(d.header.biHeight, 2);
        ASSERT_GE(d.bitsSize, 2u * 12u);
        // GIF is lossless, so the colours must match exactly. At x = 1, y = 1 the index is
        // kGifPixels[4] = 2, which is blue.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(d.At(x, y), kPalette[static_cast<std::size_t>(kGifPixels[y * 3 + x])]) << x << "," << y;
    }
}

TEST(Plugins, RefuseWhatTheyCannotRead) {
    TempDir dir;
    const std::string gif = Narrow(dir.Write(L"tiny.gif", TinyGif(3, 2, kPalette, kGifPixels)));
    const std::string jpeg = Narrow(dir.Write(L"quad.jpg", QuadrantJpeg()));
    std::vector<unsigned char> cut = QuadrantJpeg();
    cut.resize(20);
    const std::string broken = Narrow(dir.Write(L"cut.jpg", cut));
    const std::string text = Narrow(dir.Write(L"note.gif", std::string("not a picture at all")));
    const std::string empty = Narrow(dir.Write(L"empty.gif", std::string()));
    const std::string missing = Narrow(dir.path() + L"missing.jpg");

    struct Case {
        const wchar_t* library;
        const std::string* file;
        int result;  // the interface's codes: 2 unknown format, 6 file read error
    };
    // The contents decide, not the extension: plain text named .gif is an unknown format, and so
    // is an empty file. Only the file that was never written gives the read error.
    const Case cases[] = {
        {L"IFJPEG.SPI", &gif, 2},     {L"IFGIF.SPI", &jpeg, 2},   {L"IFGIF.SPI", &text, 2},
        {L"IFGIF.SPI", &empty, 2},    {L"IFJPEG.SPI", &missing, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.file);
        Plugin p(c.library);
        ASSERT_TRUE(p.complete());
        PictureInfo info{};
        EXPECT_EQ(p.pictureInfo(c.file->c_str(), 0, 0, &info), c.result);
        Decoded d;
        // Both entry points must give the same code, and Decode also checks that a refusal hands
        // out no blocks.
        EXPECT_EQ(Decode(p, c.file->c_str(), 0, 0, d), c.result);
    }
    // A JPEG cut after its first bytes: whatever the decoder makes of it, never a success
    // with nothing behind it.
    Plugin p(L"IFJPEG.SPI");
    PictureInfo info{};
    // Any error code will do here; only success is ruled out.
    EXPECT_NE(p.pictureInfo(broken.c_str(), 0, 0, &info), 0);
}

TEST(Plugins, TellTheirFormatFromAHandleOrTheFirstBytes) {
    TempDir dir;
    const std::vector<unsigned char> gif = TinyGif(3, 2, kPalette, kGifPixels);
    const std::vector<unsigned char> jpeg = QuadrantJpeg();
    Plugin jp(L"IFJPEG.SPI"), gp(L"IFGIF.SPI");
    ASSERT_TRUE(jp.complete() && gp.complete());
    // The second argument is either a file handle or a pointer to the first bytes of the file.
    // Here it is a pointer, to a block of 2048 bytes with zeros after the GIF.
    std::vector<unsigned char> head(2048, 0);
    std::copy(gif.begin(), gif.end(), head.begin());
    EXPECT_NE(gp.supported("tiny.gif", head.data()), 0);
    EXPECT_EQ(jp.supported("tiny.gif", head.data()), 0);

    const std::wstring file = dir.Write(L"quad.jpg", jpeg);
    // Windows maps no memory in the lowest 64 KB, so a value within 16 bits cannot be a pointer to
    // data. A larger handle would be ambiguous, and then the two checks below are passed over.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // A handle the system gives is a small number, as the interface expects.
    if ((reinterpret_cast<ULONG_PTR>(h) & ~static_cast<ULONG_PTR>(0xFFFF)) == 0) {
        EXPECT_NE(jp.supported("quad.jpg", h), 0);
        EXPECT_EQ(gp.supported("quad.jpg", h), 0);
    }
    CloseHandle(h);
}

}  // namespace
}  // namespace kesomaru
