// PNG and BMP frames: decoded through the system's imaging component from files written
// here byte by byte, made icons with a one-bit mask, mirrored, and fitted into cells.
#include "support/picture_files.h"
#include "support/reset_state.h"
#include "support/true_colour.h"
#include "ui/handles.h"
#include "ui/picture_file.h"
#include "ui/picture_pixels.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kesomaru {
namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u, kClear = 0;

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();  // COM, as the program's start has it
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        dir = std::wstring(temp) + L"kpf" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir.c_str(), nullptr);
    }
    void TearDown() override {
        for (const std::wstring& f : written) DeleteFileW(f.c_str());
        RemoveDirectoryW(dir.c_str());
    }
    std::wstring Write(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = dir + L"\\" + name;
        EXPECT_TRUE(WriteFileBytes(path, bytes));
        written.push_back(path);
        return path;
    }
    std::wstring dir;
    std::vector<std::wstring> written;
};

// Which pixels are drawn, row by row: '#' drawn, '.' clear.
std::string DrawnMap(const ui::Pixels& p) {
    std::string map;
    for (int y = 0; y < p.height; ++y) {
        for (int x = 0; x < p.width; ++x) map += p.drawn(x, y) ? '#' : '.';
        map += '\n';
    }
    return map;
}

int DrawnCount(const ui::Pixels& p) {
    int n = 0;
    for (std::uint32_t v : p.argb) n += (v >> 24) != 0;
    return n;
}

TEST_F(PictureFiles, DecodingDrawsByAlphaOrTheCornerAndRefusesSizesOutside16To128) {
    struct Case {
        const char* what;
        std::wstring name;
        std::string bytes;
        ui::FrameLoad result;
        int width, height, drawn;
    };
    const auto opaque = [](int, int) { return kRed; };
    const Case cases[] = {
        // Alpha 127 is under half, 128 is half: the right half is drawn.
        {"half alpha", L"half.png", PngBytes(16, 16, [](int x, int) { return (x < 8 ? 0x7F : 0x80) << 24 | 0x123456u; }),
         ui::FrameLoad::Loaded, 16, 16, 8 * 16},
        {"fully transparent", L"clear.png", PngBytes(16, 16, [](int, int) { return 0x00FFFFFFu; }),
         ui::FrameLoad::Loaded, 16, 16, 0},
        {"smallest", L"s16.png", PngBytes(16, 16, opaque), ui::FrameLoad::Loaded, 16, 16, 256},
        {"largest", L"s128.png", PngBytes(128, 128, opaque), ui::FrameLoad::Loaded, 128, 128, 128 * 128},
        {"not square", L"tall.png", PngBytes(20, 40, opaque), ui::FrameLoad::Loaded, 20, 40, 800},
        {"15 wide", L"s15.png", PngBytes(15, 15, opaque), ui::FrameLoad::WrongSize, 0, 0, 0},
        {"129 high", L"s129.png", PngBytes(129, 129, opaque), ui::FrameLoad::WrongSize, 0, 0, 0},
        {"one side too long", L"long.png", PngBytes(16, 129, opaque), ui::FrameLoad::WrongSize, 0, 0, 0},
        {"one side too short", L"short.png", PngBytes(128, 15, opaque), ui::FrameLoad::WrongSize, 0, 0, 0},
        // A BMP has no alpha: drawn where it differs from the top-left pixel, white here.
        {"bmp", L"pic.bmp", BmpBytes(32, 16, [](int x, int y) { return x >= 4 && x < 12 && y < 8 ? 0xFF0000u : 0xFFFFFFu; }),
         ui::FrameLoad::Loaded, 32, 16, 8 * 8},
        {"bmp too small", L"tiny.bmp", BmpBytes(8, 8, opaque), ui::FrameLoad::WrongSize, 0, 0, 0},
        {"no picture", L"text.png", "this is no picture at all", ui::FrameLoad::NotAPicture, 0, 0, 0},
        {"cut short", L"cut.png", PngBytes(16, 16, opaque).substr(0, 40), ui::FrameLoad::NotAPicture, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring path = Write(c.name, c.bytes);
        ui::Pixels px;
        EXPECT_EQ(ui::DecodePictureFile(path, px), c.result);
        EXPECT_EQ(px.width, c.width);
        EXPECT_EQ(px.height, c.height);
        if (c.result != ui::FrameLoad::Loaded) {
            EXPECT_TRUE(px.empty());
            ui::Picture none;
            EXPECT_EQ(ui::LoadFrameFile(path, false, none), c.result);
            EXPECT_EQ(none, nullptr);
            continue;
        }
        EXPECT_EQ(DrawnCount(px), c.drawn);
        // The frame is an icon of its own size whose mask says the same.
        ui::Picture frame;
        ASSERT_EQ(ui::LoadFrameFile(path, false, frame), ui::FrameLoad::Loaded);
        ASSERT_NE(frame, nullptr);
        EXPECT_NE(frame->icon(), nullptr);
        EXPECT_EQ(frame->width(), c.width);
        EXPECT_EQ(frame->height(), c.height);
        EXPECT_EQ(DrawnMap(ui::PixelsOf(frame)), DrawnMap(px));
    }
    ui::Picture none;
    EXPECT_EQ(ui::LoadFrameFile(dir + L"\\missing.png", false, none), ui::FrameLoad::NotAPicture);
}

// A drawn pixel shows its own colour opaque, however thin its alpha; a clear one shows
// what is under it. Mirrored, the columns swap.
TEST_F(PictureFiles, AFrameDrawsOpaqueThroughItsMaskAndMirrors) {
    // Left column clear, the rest drawn at alpha 0x90 in a colour of its own per column.
    const std::wstring path = Write(L"cols.png", PngBytes(16, 16, [](int x, int) {
        return x == 0 ? 0u : 0x90000000u | static_cast<std::uint32_t>(x * 16) << 16 | 0x00AA33u;
    }));
    for (const bool mirrored : {false, true}) {
        SCOPED_TRACE(mirrored ? "mirrored" : "as drawn");
        ui::Picture frame;
        ASSERT_EQ(ui::LoadFrameFile(path, mirrored, frame), ui::FrameLoad::Loaded);
        std::uint32_t* bits = nullptr;
        ui::Bitmap canvas(TrueColour(16, 16, &bits));
        ui::MemoryDC dc(CreateCompatibleDC(nullptr));
        const HGDIOBJ old = SelectObject(dc.get(), canvas.get());
        for (int i = 0; i < 256; ++i) bits[i] = 0x0000FF00u;  // green under it
        frame->Draw(dc.get(), 0, 0);
        GdiFlush();
        for (int x = 0; x < 16; ++x) {
            const int source = mirrored ? 15 - x : x;
            const std::uint32_t want = source == 0 ? 0x0000FF00u : static_cast<std::uint32_t>(source * 16) << 16 | 0x00AA33u;
            EXPECT_EQ(bits[5 * 16 + x] & 0x00FFFFFFu, want) << "column " << x;
        }
        SelectObject(dc.get(), old);
    }
}

// A picture in a square cell: centred, at the whole multiple asked when it fits, shrunk
// to fit when it does not.
TEST(PictureCells, CentredFitsAPictureIntoASquare) {
    ResetState();
    auto make = [](int w, int h, const PixelAt& at) {
        ui::Pixels p{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) p.argb[static_cast<std::size_t>(y) * w + x] = at(x, y);
        return ui::IconFromPixels(p);
    };
    const auto opaque = [](int, int) { return kRed; };
    struct Case {
        const char* what;
        ui::Picture picture;
        int side, k;
        int left, top, right, bottom;  // the drawn box in the square, right and bottom outside it
    };
    const Case cases[] = {
        {"tall, centred sideways", make(20, 40, opaque), 40, 1, 10, 0, 30, 40},
        {"wide, centred downwards", make(40, 20, opaque), 40, 1, 0, 10, 40, 30},
        {"twice as large", make(16, 16, opaque), 64, 2, 16, 16, 48, 48},
        {"a car in a larger cell", make(32, 32, opaque), 128, 4, 0, 0, 128, 128},
        // 128 to 32: the left half drawn stays the left half.
        {"shrunk", make(128, 128, [](int x, int) { return x < 64 ? kRed : kClear; }), 32, 1, 0, 0, 16, 32},
        {"too large at 2x, shrunk", make(32, 32, opaque), 48, 2, 0, 0, 48, 48},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.picture, nullptr);
        const ui::Picture cell = ui::Centred(c.picture, c.side, c.k);
        ASSERT_NE(cell, nullptr);
        const ui::Pixels px = ui::PixelsOf(cell);
        ASSERT_EQ(px.width, c.side);
        ASSERT_EQ(px.height, c.side);
        std::string want;
        for (int y = 0; y < c.side; ++y) {
            for (int x = 0; x < c.side; ++x) want += x >= c.left && x < c.right && y >= c.top && y < c.bottom ? '#' : '.';
            want += '\n';
        }
        EXPECT_EQ(DrawnMap(px), want);
        EXPECT_EQ(px.argb[static_cast<std::size_t>(c.top) * c.side + c.left], kRed) << "the colour kept";
    }
    // Already its cell: the very picture.
    const ui::Picture p = make(32, 32, opaque);
    EXPECT_EQ(ui::Centred(p, 32, 1), p);
}

// A window see-through by a colour key draws a picture over that colour: the key comes
// out exactly where the picture is not drawn, whatever the picture holds.
TEST(PictureCells, KeyedForLeavesTheKeyColourExactlyWhereNothingIsDrawn) {
    ResetState();
    constexpr COLORREF key = RGB(19, 203, 122);
    constexpr std::uint32_t keyRgb = 0x13CB7Au;
    // What the picture leaves over a ground of the key colour, as 0x00RRGGBB.
    const auto overKey = [&](const ui::Picture& p) {
        const int w = p->width(), h = p->height();
        BITMAPINFO bi = ui::TopDown32(w, h);
        void* bits = nullptr;
        ui::Bitmap canvas(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
        ui::MemoryDC dc(CreateCompatibleDC(nullptr));
        auto* px = static_cast<std::uint32_t*>(bits);
        std::fill(px, px + w * h, keyRgb);
        const HGDIOBJ was = SelectObject(dc.get(), canvas.get());
        p->Draw(dc.get(), 0, 0);
        GdiFlush();
        SelectObject(dc.get(), was);
        std::vector<std::uint32_t> out(px, px + w * h);
        for (std::uint32_t& v : out) v &= 0x00FFFFFFu;
        return out;
    };
    // An icon of 4 x 1 pixels from its raw halves: mask set = clear.
    const auto raw = [](std::vector<std::uint32_t> colours, std::vector<std::uint32_t> clear) {
        ui::Bitmap colour(ui::ColourBitmap(colours, 4, 1)), mask(ui::MaskBitmap(clear, 4, 1));
        ICONINFO info{TRUE, 0, 0, mask.get(), colour.get()};
        return std::make_shared<ui::PictureData>(ui::Icon(CreateIconIndirect(&info)));
    };
    constexpr std::uint32_t C = 0x00FFFFFFu;  // a clear cell of the mask
    struct Case {
        const char* what;
        ui::Picture picture;
        bool same;                        // already right: the very picture comes back
        std::vector<std::uint32_t> want;  // over the key
    };
    const Case cases[] = {
        {"plain", raw({0x102030, 0, 0x405060, 0}, {0, C, 0, C}), true, {0x102030, keyRgb, 0x405060, keyRgb}},
        {"the key colour drawn", raw({keyRgb, 0, 0x405060, 0}, {0, C, 0, C}), false,
         {ui::KeyShade(key), keyRgb, 0x405060, keyRgb}},
        {"an inverted pixel", raw({0x102030, 0x00FF00, 0x405060, 0}, {0, C, 0, C}), false,
         {0x102030, keyRgb, 0x405060, keyRgb}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.picture->icon());
        const ui::Picture keyed = ui::KeyedFor(c.picture, key);
        ASSERT_NE(keyed, nullptr);
        EXPECT_EQ(keyed == c.picture, c.same);
        EXPECT_EQ(overKey(keyed), c.want);
    }
    EXPECT_NE(ui::KeyShade(key), keyRgb);
}

}  // namespace
}  // namespace kesomaru
