// The plug-in loader: presence, the pattern, the information boxes, and pictures loaded
// into a picture box on a real window.
#include "desktop/picture_import.h"

#include "core/state.h"
#include "desktop/desktop_state.h"
#include "host/test_host.h"
#include "picture_files.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "ui/form.h"
#include "ui/picture_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace kesomaru {
namespace {

// A form with one picture box, the target of the loads below. The base class is built before the
// member, so the box can take the form as its parent. Positions and sizes are in twips.
class PreviewForm : public ui::Form {
public:
    PreviewForm() : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION, 0, RGB(192, 192, 192), false}), box(*this, 120, 120, 150, 150) {
        Move(0, 0, 2400, 1800);
        SetCaption(L"Open");
    }
    ui::PictureBox box;
};

// Gives each test a reset state, an empty plug-in folder and a folder for its pictures. No plug-in
// is present until the test copies one in with Present or StandIn.
class PictureImport : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        SetPluginDirectory(plugins_.path());
    }
    // Runs before the fixture's members are destroyed, so the loader no longer points at the
    // plug-in folder when TempDir removes it.
    void TearDown() override { SetPluginDirectory(L""); }
    void Present(bool jpeg, bool gif) {
        if (jpeg) plugins_.Copy(BuildDir() + L"IFJPEG.SPI", L"IFJPEG.SPI");
        if (gif) plugins_.Copy(BuildDir() + L"IFGIF.SPI", L"IFGIF.SPI");
    }
    // The stand-in plug-in under a kind's name.
    void StandIn(const wchar_t* name) { plugins_.Copy(TestDir() + L"FAKE.SPI", name); }
    // Reads the box's own surface, not the screen, so x and y are picture pixels even when the box
    // is stretched, and the form need not be shown. Outside the surface GetPixel gives
    // CLR_INVALID, which matches none of the expected colours.
    static COLORREF Pixel(ui::PictureBox& box, int x, int y) { return GetPixel(box.surface().dc(), x, y); }

    TestHost host_;
    TempDir plugins_;
    TempDir pictures_;
};

// Compares channel by channel, because JPEG is lossy and its colours come back slightly off: with
// a tolerance of 16, a red of 245 passes for 255 and one of 230 does not.
bool Near(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

TEST_F(PictureImport, ThePatternListsThePluginsPresentInTheirOrder) {
    struct Case {
        bool jpeg, gif;
        const wchar_t* pattern;
    };
    const Case cases[] = {
        {true, true, L"*.bmp;*.jpg;*.gif"},
        {false, true, L"*.bmp;*.gif"},
        {true, false, L"*.bmp;*.jpg"},
        {false, false, L"*.bmp"},
    };
    for (const Case& c : cases) {
        // Each case has its own folder, which is removed at the end of the pass. The directory is
        // therefore set back to plugins_ before the closing brace.
        TempDir dir;
        SetPluginDirectory(dir.path());
        if (c.jpeg) dir.Copy(BuildDir() + L"IFJPEG.SPI", L"IFJPEG.SPI");
        if (c.gif) dir.Copy(BuildDir() + L"IFGIF.SPI", L"IFGIF.SPI");
        // The old text must be replaced: had the pattern been appended to it, "stale" would show
        // in the result.
        PictureFilePattern = L"stale";
        BuildPictureFilePattern();
        EXPECT_EQ(PictureFilePattern, c.pattern);
        SetPluginDirectory(plugins_.path());
    }
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(PictureImport, TheQueryTellsNotFoundOrTheTextOrReportsAFailure) {
    Present(true, false);
    EXPECT_EQ(PluginQuery(L"JPG", 0), L"00IN");
    EXPECT_EQ(PluginQuery(L"JPG", 2), L"*.jpg;*.jpeg;*.jpe;*.jfif");
    EXPECT_EQ(PluginQuery(L"JPG", 7), L"");  // no such number: an empty text, no box
    EXPECT_EQ(PluginQuery(L"GIF", 0), L"NotFound");
    // A kind without a plug-in of its own gives the same answer as a plug-in whose file is absent.
    EXPECT_EQ(PluginQuery(L"PNG", 0), L"NotFound");
    // A file of the name that is no library at all cannot be loaded either.
    plugins_.Write(L"IFGIF.SPI", std::string("MZ but nothing else"));
    EXPECT_EQ(PluginQuery(L"GIF", 0), L"NotFound");
    EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(PictureImport, APluginWithoutItsInformationReportsAndStillCounts) {
    StandIn(L"IFGIF.SPI");
    BuildPictureFilePattern();
    EXPECT_EQ(PictureFilePattern, L"*.bmp;*.gif");
    // Exactly one box: the absent JPEG plug-in adds none.
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L"ERR:453 DLL の関数が見つかりません。");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru");
    EXPECT_EQ(host_.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

TEST_F(PictureImport, InformationBoxesComeJpegFirstAndOnlyForThePluginsPresent) {
    // The text is the plug-in's answers in order of their numbers, each followed by a carriage
    // return: number 0 is 00IN and number 2 the file patterns, as in the query test above.
    const std::wstring jpegText = L"00IN\rIFJPEG.SPI 1.2 (x64, WIC) for Kesomaru\r*.jpg;*.jpeg;*.jpe;*.jfif\rJPEG file\r";
    const std::wstring gifText = L"00IN\rIFGIF.SPI 1.2 (x64, WIC) for Kesomaru\r*.gif\rGIF file\r";
    struct Case {
        bool jpeg, gif;
        std::vector<std::pair<std::wstring, std::wstring>> boxes;  // title, text
    };
    const Case cases[] = {
        {true, true, {{L"Susie 32bit Plug-in 情報 (JPG)", jpegText}, {L"Susie 32bit Plug-in 情報 (GIF)", gifText}}},
        {false, true, {{L"Susie 32bit Plug-in 情報 (GIF)", gifText}}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        TempDir dir;
        SetPluginDirectory(dir.path());
        if (c.jpeg) dir.Copy(BuildDir() + L"IFJPEG.SPI", L"IFJPEG.SPI");
        if (c.gif) dir.Copy(BuildDir() + L"IFGIF.SPI", L"IFGIF.SPI");
        // The host lives through the whole test and collects boxes, so those of the previous case
        // are dropped first.
        host_.boxes.clear();
        ShowPluginInformation();
        // This has to stop the test on a mismatch, since the loop below indexes both lists by the
        // expected count.
        ASSERT_EQ(host_.boxes.size(), c.boxes.size());
        for (std::size_t i = 0; i < c.boxes.size(); ++i) {
            EXPECT_EQ(host_.boxes[i].title, c.boxes[i].first);
            EXPECT_EQ(host_.boxes[i].text, c.boxes[i].second);
            EXPECT_EQ(host_.boxes[i].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        }
        SetPluginDirectory(plugins_.path());
    }
}

TEST_F(PictureImport, AJpegFillsTheBoxAtItsSizeWithItsDensities) {
    Present(true, true);
    const std::wstring file = pictures_.Write(L"quad.jpg", QuadrantJpeg());
    PreviewForm form;
    form.Show();
    ASSERT_TRUE(LoadPluginPicture(L"JPG", form.box, file));
    // 16 x 16 pixels at 144 x 72 dots per inch: the box is twice as wide as high.
    EXPECT_DOUBLE_EQ(form.box.height(), 16.0 * TwipsPerPixel);
    // The height stays at 16 pixels and the width follows the densities: 16 * 144 / 72 = 32.
    EXPECT_DOUBLE_EQ(form.box.width(), 32.0 * TwipsPerPixel);
    // Only the box is stretched; the surface keeps the 16 x 16 pixels of the file.
    EXPECT_EQ(form.box.surface().width(), 16);
    EXPECT_EQ(form.box.surface().height(), 16);
    // The points 3 and 12 lie well inside the 8 x 8 squares, away from the edges where JPEG blurs
    // one colour into the next.
    EXPECT_TRUE(Near(Pixel(form.box, 3, 3), RGB(255, 0, 0), 16));
    EXPECT_TRUE(Near(Pixel(form.box, 12, 3), RGB(0, 255, 0), 16));
    EXPECT_TRUE(Near(Pixel(form.box, 3, 12), RGB(0, 0, 255), 16));
    EXPECT_TRUE(Near(Pixel(form.box, 12, 12), RGB(255, 255, 255), 16));
    EXPECT_TRUE(host_.boxes.empty());
    // Saves a picture of the window for the eye, only when the variable names a file. The box is
    // enlarged to 64 x 32 pixels, and UpdateWindow has the pending paint done before the shot is
    // taken.
    if (const char* shot = std::getenv("KESOMARU_PICTURE_SHOT")) {
        form.box.Move(120, 120, 16.0 * TwipsPerPixel * 4, 16.0 * TwipsPerPixel * 2);
        UpdateWindow(form.hwnd());
        SaveWindowShot(form.hwnd(), shot);
    }

    // Loading again and again holds on to nothing.
    const int gdi = ui::LiveHandles(ui::HandleKind::Gdi);
    // The count was taken after the first load, so the surface the box keeps is already in it.
    // Five more loads must release as many GDI handles as they take.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(LoadPluginPicture(L"JPG", form.box, file));
    EXPECT_EQ(ui::LiveHandles(ui::HandleKind::Gdi), gdi);
    form.Unload();
}

TEST_F(PictureImport, AGifKeepsItsPixelSizeAndColours) {
    Present(false, true);
    const std::array<COLORREF, 4> palette = {RGB(255, 0, 0), RGB(0, 128, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    // The indices run by rows from the top: 0 1 2, then 3 2 1. So (0, 1) is index 3, yellow, and
    // (2, 1) is index 1, green.
    const std::wstring file = pictures_.Write(L"tiny.gif", TinyGif(3, 2, palette, {0, 1, 2, 3, 2, 1}));
    PreviewForm form;
    form.Load();
    ASSERT_TRUE(LoadPluginPicture(L"GIF", form.box, file));
    EXPECT_DOUBLE_EQ(form.box.width(), 3.0 * TwipsPerPixel);
    EXPECT_DOUBLE_EQ(form.box.height(), 2.0 * TwipsPerPixel);
    // GIF is lossless, so the colours must match exactly, without Near.
    EXPECT_EQ(Pixel(form.box, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(Pixel(form.box, 1, 0), RGB(0, 128, 0));
    EXPECT_EQ(Pixel(form.box, 2, 0), RGB(0, 0, 255));
    EXPECT_EQ(Pixel(form.box, 0, 1), RGB(255, 255, 0));
    EXPECT_EQ(Pixel(form.box, 2, 1), RGB(0, 128, 0));
    form.Unload();
}

TEST_F(PictureImport, TheBoxFollowsTheDensitiesTheRecordGives) {
    StandIn(L"IFJPEG.SPI");
    struct Case {
        const char* order;  // width height x-density y-density mode (1: decodes)
        double width, height;  // pixels
    };
    // Where the densities differ, the width is worked out from the height, not from the 4 pixels:
    // 3 * 2 / 1 = 6 and 3 * 1 / 2 = 1.5. With equal densities, or a vertical density of 0, it
    // stays 4.
    const Case cases[] = {
        {"4 3 96 96 1", 4, 3},
        {"4 3 2 1 1", 6, 3},   // twice as wide as high relative to its height
        {"4 3 1 2 1", 1.5, 3},
        {"4 3 2 0 1", 4, 3},   // no vertical density: the width stays
    };
    PreviewForm form;
    form.Load();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order);
        const std::wstring file = pictures_.Write(L"order.jpg", std::string(c.order));
        ASSERT_TRUE(LoadPluginPicture(L"JPG", form.box, file));
        EXPECT_DOUBLE_EQ(form.box.width(), c.width * TwipsPerPixel);
        EXPECT_DOUBLE_EQ(form.box.height(), c.height * TwipsPerPixel);
        EXPECT_EQ(Pixel(form.box, 3, 2), RGB(0x20, 0x40, 0x80));
    }
    EXPECT_TRUE(host_.boxes.empty());
    form.Unload();
}

TEST_F(PictureImport, FailuresKeepTheBoxOrBlankItAsTheyShould) {
    StandIn(L"IFJPEG.SPI");
    PreviewForm form;
    form.Load();
    const std::wstring good = pictures_.Write(L"good.jpg", std::string("4 3 96 96 1"));
    // A known picture goes in first, so that "unchanged" can be told from "blank" below.
    ASSERT_TRUE(LoadPluginPicture(L"JPG", form.box, good));

    // A picture the plug-in cannot read: nothing changes, nothing is said.
    const std::wstring unreadable = pictures_.Write(L"bad.jpg", std::string("no numbers here"));
    EXPECT_FALSE(LoadPluginPicture(L"JPG", form.box, unreadable));
    EXPECT_FALSE(LoadPluginPicture(L"JPG", form.box, pictures_.path() + L"missing.jpg"));
    EXPECT_DOUBLE_EQ(form.box.width(), 4.0 * TwipsPerPixel);
    EXPECT_EQ(Pixel(form.box, 3, 2), RGB(0x20, 0x40, 0x80));
    EXPECT_TRUE(host_.boxes.empty());

    // Read but not decoded: a blank surface of the size reported.
    const struct {
        const char* order;
        const char* what;
    } blanks[] = {{"5 4 96 96 0", "the decoder fails"}, {"5 4 96 96 2", "a header claiming more than its bits"}};
    for (const auto& b : blanks) {
        SCOPED_TRACE(b.what);
        // The good picture is loaded again for each case, so the width must go from 4 to 5 and the
        // old pixels must vanish through the failing load itself.
        ASSERT_TRUE(LoadPluginPicture(L"JPG", form.box, good));
        const std::wstring file = pictures_.Write(L"blank.jpg", std::string(b.order));
        // The size comes from GetPictureInfo, which succeeds, so the box changes although the load
        // returns false. In mode 2 the header claims 1000 x 1000 pixels, 3,000,000 bytes at 24
        // bits, while the block was asked for with 16 * 4 = 64.
        EXPECT_FALSE(LoadPluginPicture(L"JPG", form.box, file));
        EXPECT_DOUBLE_EQ(form.box.width(), 5.0 * TwipsPerPixel);
        EXPECT_DOUBLE_EQ(form.box.height(), 4.0 * TwipsPerPixel);
        EXPECT_EQ(form.box.surface().width(), 5);
        EXPECT_EQ(Pixel(form.box, 3, 2), form.box.surface().backColor());
    }
    EXPECT_TRUE(host_.boxes.empty());
    form.Unload();
}

// Output a plug-in should not give: nothing of it is read past its own blocks, nothing
// is drawn from it, and blocks of a failed call are left to the plug-in.
TEST_F(PictureImport, DamagedPluginOutputIsCheckedBeforeItIsRead) {
    StandIn(L"IFJPEG.SPI");
    PreviewForm form;
    form.Load();
    const std::wstring log = pictures_.path() + L"calls.log";
    const std::string logBytes(log.begin(), log.end());
    struct Case {
        int mode;
        const char* what;
        bool shown;
    };
    const Case cases[] = {
        {1, "a sound picture, rows from the bottom", true},
        {7, "a sound picture, rows from the top", true},
        {3, "a header block too short for its height", false},
        {4, "a header that says it is shorter than its fields", false},
        {5, "the lowest 32-bit height", false},
        {6, "the highest 32-bit height", false},
        {8, "a failed call that hands out blocks", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DeleteFileW(log.c_str());
        const std::wstring file =
            pictures_.Write(L"out.jpg", "4 3 96 96 " + std::to_string(c.mode) + " " + logBytes);
        EXPECT_EQ(LoadPluginPicture(L"JPG", form.box, file), c.shown);
        // GetPictureInfo reports 4 x 3 in each of these modes, so the surface has that size even
        // when nothing is drawn on it.
        EXPECT_EQ(form.box.surface().width(), 4);
        EXPECT_EQ(form.box.surface().height(), 3);
        // The top row is marked: a picture shown stands the right way up.
        EXPECT_EQ(Pixel(form.box, 1, 0), c.shown ? RGB(0xF0, 0x40, 0x80) : form.box.surface().backColor());
        // The bottom row is unmarked, so a picture drawn upside down fails here as well as at the
        // top row.
        EXPECT_EQ(Pixel(form.box, 1, 2), c.shown ? RGB(0x20, 0x40, 0x80) : form.box.surface().backColor());
        // The log shows the order of the calls: the information is asked for first, then the
        // picture. The stream closes at the end of the pass, before the next one deletes the file.
        std::ifstream in{std::filesystem::path(log)};
        std::string word;
        in >> word;
        EXPECT_EQ(word, "info");
        in >> word;
        EXPECT_EQ(word, "picture");
        if (c.mode == 8) {
            unsigned long long a = 0, b = 0;
            ASSERT_TRUE(in >> word >> std::hex >> a >> b);
            for (unsigned long long h : {a, b}) {
                // The plug-in runs inside this process, so the handle values it logged can be used
                // here as they are.
                const auto handle = reinterpret_cast<HLOCAL>(static_cast<UINT_PTR>(h));
                EXPECT_NE(LocalFlags(handle), static_cast<UINT>(LMEM_INVALID_HANDLE)) << "not freed by the loader";
                LocalFree(handle);
            }
        }
    }
    EXPECT_TRUE(host_.boxes.empty());
    form.Unload();
}

TEST_F(PictureImport, AMissingPluginSaysWhichFileIsNotFound) {
    Present(true, false);
    PreviewForm form;
    form.Load();
    // The picture itself does not matter, as the load ends at the missing plug-in; the empty
    // palette just makes the colours black.
    const std::wstring file = pictures_.Write(L"tiny.gif", TinyGif(3, 2, {}, {0, 0, 0, 0, 0, 0}));
    const double width = form.box.width();
    EXPECT_FALSE(LoadPluginPicture(L"GIF", form.box, file));
    EXPECT_DOUBLE_EQ(form.box.width(), width);
    // Unlike PluginQuery, which answers NotFound without a box, a load reports the missing plug-in
    // with error 48 and names its file.
    ASSERT_EQ(host_.boxes.size(), 1u);
    EXPECT_EQ(host_.boxes[0].text, L"ERR:48 DLL の読み込みでエラーが発生しました。\r\rIFGIF.SPI が見つかりません。");
    EXPECT_EQ(host_.boxes[0].title, L"Kesomaru");
    EXPECT_EQ(host_.boxes[0].flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
    form.Unload();
}

}  // namespace
}  // namespace kesomaru
