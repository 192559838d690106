// The wallpaper page in a form of its own, with the desktop settings kept in memory: what
// each placement writes, what a preparation reads back, the model, the bars' limits and
// the converted picture.
#include "core/paths.h"
#include "core/state.h"
#include "desktop/desktop_state.h"
#include "desktop/picture_import.h"
#include "desktop/wallpaper_page.h"
#include "core/atomic_file.h"
#include "host/test_desktop_settings.h"
#include "host/test_host.h"
#include "picture_files.h"
#include "support/laid_out.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <cwctype>
#include <iterator>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

// Passed alone as the key to Value() and closedKeys. To index desktop.values it is joined to a
// value name with a backslash, so the map is keyed by full paths.
const std::wstring kDesktop = L"Control Panel\\desktop";

// The page where the preparation dialog puts it: its frame inside the tab control.
class PageForm : public ui::Form {
public:
    // The size and caption are set here, before any window exists. A test still has to call Load()
    // or Show() itself before it reads the controls.
    PageForm()
        : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true}),
          TOVURI_P4_Wall(*this, 240, 480, 6375, 4935),
          page(*this, TOVURI_P4_Wall) {
        Move(0, 0, 6825, 5700);
        SetCaption(L"壁紙");
    }
    // Must stay declared above page. Members are built in declaration order whatever the
    // initializer list says, and the page takes a reference to this frame when it is constructed.
    // They are destroyed in reverse, so the frame also outlives the page.
    ui::Frame TOVURI_P4_Wall;
    WallpaperPage page;
};

// A 24-bit BMP of one colour.
void WriteBmpFile(const std::wstring& path, int w, int h, COLORREF c) {
    // BMP rows are padded to a multiple of four bytes. A width of 64 gives 192, which needs no
    // padding; a width of 6 gives 18, and (18 + 3) & ~3 makes it 20.
    const int stride = (w * 3 + 3) & ~3;
    // The vector starts zeroed, so the padding at the end of a row is written as zeros.
    std::vector<char> pixels(static_cast<std::size_t>(stride) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Pixels are stored blue, green, red. The rows run from the bottom up, which makes no
            // difference here because every pixel has the same colour.
            char* p = &pixels[static_cast<std::size_t>(y) * stride + x * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    // The pixels follow the two headers directly, at 14 + 40 = 54 bytes, because a 24-bit bitmap
    // has no colour table.
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    // Binary mode matters: in text mode every byte of value 10 in the headers or pixels would gain
    // a carriage return and shift the rest of the file.
    std::ofstream f(std::filesystem::path(path), std::ios::binary);
    f.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    f.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    f.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// The colour in the middle of a BMP file as it was written.
COLORREF MiddleOfBmp(const std::wstring& path, int& w, int& h) {
    // Without LR_CREATEDIBSECTION the bitmap is converted to the display's format, so comparing
    // the result exactly with an RGB value relies on a true-colour display.
    HBITMAP b = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    // w and h keep what the caller put in them when the file is missing or is no bitmap.
    // CLR_INVALID equals no RGB() value, so a colour check fails as well.
    if (!b) return CLR_INVALID;
    BITMAP info{};
    GetObjectW(b, sizeof info, &info);
    w = info.bmWidth;
    h = info.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    const COLORREF c = GetPixel(dc, w / 2, h / 2);
    // The bitmap has to leave the device context before it is deleted, since GDI does not delete a
    // bitmap that is still selected.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    return c;
}

class WallpaperPageTest : public ::testing::Test {
protected:
    // The directory, the picture and the globals are ready before a test builds its form, so a
    // Prepare() finds sky.bmp in the list. Resetting comes first so that it cannot undo the two
    // globals given their values at the end.
    void SetUp() override {
        ResetState();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path that already ends in a backslash, so the name is appended
        // without one.
        dir = std::wstring(temp) + L"kesomaru_wall";
        // The result is not checked: a directory left by an earlier run makes the call fail, yet
        // serves just as well.
        CreateDirectoryW(dir.c_str(), nullptr);
        bmp = dir + L"\\sky.bmp";
        WriteBmpFile(bmp, 64, 48, RGB(0, 0, 255));
        WallPaperDir = dir;
        // Limits what the page's file list offers. A test that uses another kind of picture has to
        // widen it before preparing the page, as the GIF case does.
        PictureFilePattern = L"*.bmp;*.jpg";
    }
    void TearDown() override {
        DeleteFileW(bmp.c_str());
        // Removes the directory only if it is empty, so a test that puts more files into it must
        // delete them before this runs.
        RemoveDirectoryW(dir.c_str());
    }
    // Picks a file in the page's file list as a click does.
    static void Pick(PageForm& f, const std::wstring& name) {
        for (int i = 0; i < f.page.WallFile1.listCount(); ++i)
            if (f.page.WallFile1.itemText(i) == name) f.page.WallFile1.SetListIndex(i);
    }

    TestHost host;
    // Refers into host, so host is declared first. GoogleTest builds a new fixture for each test,
    // but the cases looped over within one test share these settings and must clear them.
    TestDesktopSettings& desktop = host.desktop;
    std::wstring dir, bmp;
};

// Every control of the page in its frame, as loaded: the model and its bars at their
// first places, before the page is prepared for the screen's shape.
TEST_F(WallpaperPageTest, ControlsInTheFrame) {
    PageForm f;
    ASSERT_TRUE(f.Load());
    // Expected positions are measured in twips from the form, not from the frame, so the frame's
    // own offset is added to each. With the frame at 240, 480, WallDrive1 belongs at 360, 720. The
    // second column is the index among controls that share a name, with -1 for a control that
    // stands alone.
    const double x = f.TOVURI_P4_Wall.left(), y = f.TOVURI_P4_Wall.top();
    const Placed placed[] = {
        {L"WallDrive1", -1, x + 120, y + 240, 2040, -1, nullptr, 11.25, 0},
        {L"WallDir1", -1, x + 120, y + 600, 2040, 1605, nullptr, 11.25, 1},
        {L"WallFile1", -1, x + 120, y + 2280, 2040, 2010, nullptr, 11.25, 2},
        {L"WallBMPFilename", -1, x + 2280, y + 240, 3405, 330, nullptr, 11.25, 3},
        {L"WallPicture1", -1, x + 2280, y + 600, 3405, 2535, nullptr, 0, 4},
        {L"WallHScroll1", -1, x + 2280, y + 600 + 2535, 3405, 255, nullptr, 0, 5},
        {L"WallVScroll1", -1, x + 2280 + 3405, y + 600, 255, 2535, nullptr, 0, 6},
        {L"WallOption1", 0, x + 120, y + 4440, 1000, 375, L"全体(&T)", 9.75, 7},
        {L"WallOption1", 1, x + 1140, y + 4440, 1000, 375, L"中央(&C)", 9.75, 8},
        {L"WallOption1", 2, x + 2160, y + 4440, 1450, 375, L"自由配置(&F)", 9.75, 9},
        {L"WallOption1", 3, x + 3630, y + 4440, 1450, 375, L"壁紙なし(&N)", 9.75, 10},
        {L"WallpaperUpdate", -1, x + 5280, y + 4440, 975, 375, L"更新(&A)", 11.25, 11},
        {L"Open", -1, x + 5760, y + 300, 150, 150, nullptr, 0, 12},
        {L"Label8", -1, x + 2280, y + 3600, 1035, 270, L"ﾃﾞｽｸﾄｯﾌﾟ:", 11.25, -1},
        {L"Label9", -1, x + 2280, y + 3900, 1035, 270, L"画像ｻｲｽﾞ:", 11.25, -1},
        {L"WallDeskTop", 0, x + 3315, y + 3600, 600, 270, L"0", 11.25, -1},
        {L"WallDeskTop", 1, x + 4155, y + 3600, 600, 270, L"0", 11.25, -1},
        {L"WallImgSize", 0, x + 3315, y + 3900, 600, 270, L"0", 11.25, -1},
        {L"WallImgSize", 1, x + 4155, y + 3900, 600, 270, L"0", 11.25, -1},
        {L"WallPosXY", 0, x + 5340, y + 3600, 600, 270, L"0", 11.25, -1},
        {L"WallPosXY", 1, x + 5340, y + 3900, 600, 270, L"0", 11.25, -1},
        {L"Label10", 0, x + 3915, y + 3600, 240, 270, L"x", 11.25, -1},
        {L"Label10", 1, x + 3915, y + 3900, 240, 270, L"x", 11.25, -1},
        {L"Label10", 2, x + 5040, y + 3600, 300, 270, L"X:", 11.25, -1},
        {L"Label10", 3, x + 5040, y + 3900, 300, 270, L"Y:", 11.25, -1},
    };
    ExpectLaidOut(f, f.page.controls(), placed);
    EXPECT_FALSE(IsWindowVisible(f.page.Open.hwnd())) << "the picture at its own size is never shown";
}

TEST_F(WallpaperPageTest, EachPlacementWritesItsValuesAndReadsBackAsItself) {
    struct Case {
        const char* what;
        int placement;
        int x, y;  // bar values for free placement
        std::wstring tile, ox, oy, file;
        int readBack;
    };
    const std::wstring none;
    // Free placement stores a coordinate of 0 as -1, because 0, 0 is what centring writes. Free at
    // the corner therefore gives -1, -1 and reads back as 2, while a stored 0, 0 reads back as 1.
    // Removing the wallpaper writes the same three values as centring, which is why that case goes
    // in as 3 and comes back as 1.
    const Case cases[] = {
        {"free at the top left corner", 2, 0, 0, L"0", L"-1", L"-1", bmp, 2},
        {"free at 100, 0", 2, 100, 0, L"0", L"100", L"-1", bmp, 2},
        {"free at 0, 37", 2, 0, 37, L"0", L"-1", L"37", bmp, 2},
        {"centre", 1, 0, 0, L"0", L"0", L"0", bmp, 1},
        {"tile", 0, 0, 0, L"1", L"0", L"0", bmp, 0},
        {"no wallpaper", 3, 0, 0, L"0", L"0", L"0", none, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings from the case before would otherwise be read by this Prepare(), and its two
        // recorded calls would be counted below.
        desktop.values.clear();
        desktop.wallpapers.clear();
        PageForm f;
        f.Show();
        f.page.Prepare();
        Pick(f, L"sky.bmp");
        f.page.SelectPlacement(c.placement);
        if (c.placement == 2) {
            // The bars are set after the file is picked, because their lower limits come from the
            // size of the picture.
            f.page.Get<ui::ScrollBar>(L"WallHScroll1").SetValue(c.x);
            f.page.Get<ui::ScrollBar>(L"WallVScroll1").SetValue(c.y);
        }
        f.page.Apply();
        EXPECT_EQ(desktop.Value(kDesktop, L"TileWallpaper"), c.tile);
        EXPECT_EQ(desktop.Value(kDesktop, L"WallpaperOriginX"), c.ox);
        EXPECT_EQ(desktop.Value(kDesktop, L"WallpaperOriginY"), c.oy);
        // Applying makes two calls: the first names the file and stores it in the user's profile,
        // the second broadcasts the change. The count is asserted because the checks around it
        // index both entries.
        ASSERT_EQ(desktop.wallpapers.size(), 2u);
        EXPECT_EQ(desktop.wallpapers[0].path, c.file);
        EXPECT_EQ(desktop.wallpapers[0].flags, static_cast<UINT>(SPIF_UPDATEINIFILE));
        EXPECT_EQ(desktop.wallpapers[1].flags, static_cast<UINT>(SPIF_SENDCHANGE));
        EXPECT_EQ(WallPaperDir, f.page.WallDir1.path());

        // Preparing again (leaving the page and coming back) shows what was applied.
        desktop.values[kDesktop + L"\\Wallpaper"] = c.file;
        f.page.Prepare();
        f.page.PageShown();
        EXPECT_EQ(f.page.placement(), c.readBack);
        // The stored -1 has to turn back into 0: free at 100, 0 is written as "100" and "-1", and
        // must show 100 and 0 on both the bars and the labels.
        if (c.placement == 2) {
            EXPECT_EQ(f.page.Get<ui::ScrollBar>(L"WallHScroll1").value(), c.x);
            EXPECT_EQ(f.page.Get<ui::ScrollBar>(L"WallVScroll1").value(), c.y);
            EXPECT_EQ(f.page.Get<ui::Label>(L"WallPosXY", 0).caption(), std::to_wstring(c.x));
            EXPECT_EQ(f.page.Get<ui::Label>(L"WallPosXY", 1).caption(), std::to_wstring(c.y));
        }
        f.Unload();
    }
}

TEST_F(WallpaperPageTest, TheModelHasTheScreensShapeAndTheDesktopColour) {
    struct Case {
        std::wstring background;
        COLORREF want;
    };
    // The value holds red, green and blue as decimal numbers. Extra spaces are skipped and a
    // fourth number is ignored, so " 10  20 30 40" gives 10, 20, 30. A component that is absent
    // stays at 255: "200" gives 200, 255, 255, and an empty value gives white.
    for (const Case& c : {Case{L"0 128 128", RGB(0, 128, 128)}, Case{L"", RGB(255, 255, 255)},
                          Case{L" 10  20 30 40", RGB(10, 20, 30)}, Case{L"200", RGB(200, 255, 255)}}) {
        SCOPED_TRACE(std::string(c.background.begin(), c.background.end()));
        // Set afresh for each case, on elements 1 to 3. Otherwise a missing component could show
        // what the case before had left in this global.
        for (int i = 1; i <= 3; ++i) DesktopColor[i] = 255;
        desktop.values[L"Control Panel\\Colors\\Background"] = c.background;
        // With no wallpaper named, nothing covers the corner pixel read below, so it shows the
        // background colour.
        desktop.values[kDesktop + L"\\Wallpaper"] = L"";
        PageForm f;
        f.Show();
        f.page.Prepare();
        // Compares proportions, not sizes. The tolerance allows for the model's sides being
        // rounded.
        EXPECT_NEAR(f.page.modelWidth() / f.page.modelHeight(), ui::ScreenWidth() / ui::ScreenHeight(), 0.01);
        EXPECT_EQ(GetPixel(f.page.WallPicture1.surface().dc(), 2, 2), c.want);
        f.Unload();
    }
}

TEST_F(WallpaperPageTest, ThePictureShowsScaledAndTheBarsStopAtItsOwnSize) {
    desktop.values[kDesktop + L"\\Wallpaper"] = bmp;
    // These two stand for free placement at 100, 0. No TileWallpaper value is set, and the
    // placement must still come out as 2.
    desktop.values[kDesktop + L"\\WallpaperOriginX"] = L"100";
    desktop.values[kDesktop + L"\\WallpaperOriginY"] = L"-1";
    PageForm f;
    f.Show();
    f.page.Prepare();
    f.page.PageShown();
    ASSERT_EQ(f.page.placement(), 2);
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 0).caption(), L"64");
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 1).caption(), L"48");
    // Screen twips for each twip of the model, which is 3405 wide. On a screen 1920 pixels wide at
    // 15 twips a pixel this is 28800 / 3405, about 8.46, so the 64-pixel picture is 960 / 8.46,
    // about 113.5 twips wide in the model.
    const double scale = ui::ScreenWidth() / 3405.0;
    EXPECT_NEAR(f.page.picture().width, 64 * ui::TwipsPerPixel() / scale, 0.01);
    EXPECT_NEAR(f.page.picture().left, 100 * ui::TwipsPerPixel() / scale, 0.01);
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallPosXY", 1).caption(), L"0");
    // The model shows the blue picture where it stands.
    const int px = ui::ToPixels(f.page.picture().left + f.page.picture().width / 2);
    // The picture's place is kept in twips while GetPixel counts pixels, so the centre is
    // converted first.
    const int py = ui::ToPixels(f.page.picture().top + f.page.picture().height / 2);
    EXPECT_EQ(GetPixel(f.page.WallPicture1.surface().dc(), px, py), RGB(0, 0, 255));

    // The bars clamp what they are given. The lowest value is minus the picture's own size, where
    // it has just left the screen at the left or top; the highest is the screen's size, where it
    // has just left on the other side.
    f.page.Get<ui::ScrollBar>(L"WallHScroll1").SetValue(-1000);
    f.page.Get<ui::ScrollBar>(L"WallVScroll1").SetValue(-1000);
    EXPECT_EQ(f.page.Get<ui::ScrollBar>(L"WallHScroll1").value(), -64);
    EXPECT_EQ(f.page.Get<ui::ScrollBar>(L"WallVScroll1").value(), -48);
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallPosXY", 0).caption(), L"-64");
    f.page.Get<ui::ScrollBar>(L"WallHScroll1").SetValue(99999);
    EXPECT_EQ(f.page.Get<ui::ScrollBar>(L"WallHScroll1").value(), ui::ScreenWidthPx());

    // Dragging centres the picture on the pointer; the bars follow.
    f.page.DragTo(f.page.modelWidth() / 2, f.page.modelHeight() / 2);
    // On a screen 1920 pixels wide the bar should stand near (1920 - 64) / 2 = 928. One pixel
    // either way is allowed because the position goes through the model's smaller scale and back.
    EXPECT_NEAR(f.page.Get<ui::ScrollBar>(L"WallHScroll1").value(), (ui::ScreenWidthPx() - 64) / 2.0, 1);
    EXPECT_NEAR(f.page.Get<ui::ScrollBar>(L"WallVScroll1").value(), (ui::ScreenHeightPx() - 48) / 2.0, 1);
    // Centre: no dragging.
    f.page.SelectPlacement(1);
    const double left = f.page.picture().left;
    f.page.DragTo(0, 0);
    EXPECT_EQ(f.page.picture().left, left);
    // Runs only when the environment variable is set, and then saves a picture of the window to
    // the path it holds. An ordinary run checks nothing here.
    if (const char* shot = std::getenv("KESOMARU_WALL_SHOT")) {
        f.page.SelectPlacement(2);
        f.page.Get<ui::ScrollBar>(L"WallHScroll1").SetValue(300);
        SaveWindowShot(f.hwnd(), shot);
    }
    f.Unload();
}

TEST_F(WallpaperPageTest, AnImportedPictureIsAppliedAsTheProgramsOwnBitmap) {
    const std::wstring jpg = dir + L"\\photo.jpg";
    // The file only has to exist so that the list offers it; its content plays no part.
    std::ofstream(std::filesystem::path(jpg), std::ios::binary) << "not read: the import below stands in for the plug-in";
    PageForm f;
    std::wstring asked;
    // Replaces the decoder. It gives the box its size in twips and the surface its size in pixels,
    // both meaning 40 x 30, and returns true to report that a picture was decoded.
    f.page.importPicture = [&](const std::wstring& kind, ui::PictureBox& box, const std::wstring& path) {
        asked = kind + L" " + path;
        box.Move(box.left(), box.top(), ui::ToTwips(40), ui::ToTwips(30));
        box.surface().Resize(40, 30);
        box.surface().Clear(RGB(0, 200, 0));
        return true;
    };
    f.Show();
    f.page.Prepare();
    Pick(f, L"photo.jpg");
    // The kind handed to the decoder is the file's extension in capitals without the dot.
    EXPECT_EQ(asked, L"JPG " + jpg);
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 0).caption(), L"40");

    // Where the program's directory can't take the file (here a folder holds its name), the
    // user's own folder does; the wallpaper is never set to a file that isn't there.
    struct Case {
        const char* what;
        bool blocked;
    };
    for (const Case& c : {Case{"program directory", false}, Case{"read-only program directory", true}}) {
        SCOPED_TRACE(c.what);
        const std::wstring own = WithBackslash(ProgramDir()) + kImportedWallpaperName;
        // Clears away an earlier bitmap, so that a file found at this path later can only come
        // from the Apply() below.
        DeleteFileW(own.c_str());
        // A directory of the same name makes writing the file fail without touching any access
        // rights. It has to be removed at the end of the round, or later tests could not write
        // there either.
        if (c.blocked) CreateDirectoryW(own.c_str(), nullptr);
        desktop.wallpapers.clear();
        // Going by way of sky.bmp makes the second pick a real change of selection. In the second
        // round the page is showing the bitmap written in the first, so the photo must be chosen
        // again.
        Pick(f, L"sky.bmp");
        Pick(f, L"photo.jpg");
        f.page.Apply();
        ASSERT_EQ(desktop.wallpapers.size(), 2u);
        const std::wstring applied = desktop.wallpapers[0].path;
        if (c.blocked) {
            EXPECT_NE(applied, own);
            EXPECT_NE(applied.find(L"\\Kesomaru\\"), std::wstring::npos);
        } else {
            EXPECT_EQ(applied, own);
        }
        // The box must name the bitmap that was written, no longer the photo that was picked.
        EXPECT_EQ(f.page.Get<ui::TextBox>(L"WallBMPFilename").text(), applied);
        int w = 0, h = 0;
        EXPECT_EQ(MiddleOfBmp(applied, w, h), RGB(0, 200, 0));
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
        // Prepared again, the page previews the written bitmap itself.
        f.page.Prepare();
        f.page.PageShown();
        EXPECT_EQ(f.page.Get<ui::TextBox>(L"WallBMPFilename").text(), applied);
        EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 1).caption(), L"30");
        DeleteFileW(applied.c_str());
        if (c.blocked) RemoveDirectoryW(own.c_str());
    }
    f.Unload();
    DeleteFileW(jpg.c_str());
}

TEST_F(WallpaperPageTest, AKeyThatCannotBeOpenedSkipsTheRestOfTheApply) {
    PageForm f;
    f.Show();
    f.page.Prepare();
    Pick(f, L"sky.bmp");
    f.page.SelectPlacement(2);
    // Closed only after Prepare() has read the settings. Apply() therefore makes its first call,
    // which names the file, then fails to open the key, and neither the tile and origin values nor
    // the closing broadcast follow.
    desktop.closedKeys.insert(kDesktop);
    f.page.Apply();
    ASSERT_EQ(desktop.wallpapers.size(), 1u);
    EXPECT_EQ(desktop.wallpapers[0].flags, static_cast<UINT>(SPIF_UPDATEINIFILE));
    // The settings were empty at the start, so an empty answer here means that the value was not
    // written.
    EXPECT_EQ(desktop.Value(kDesktop, L"TileWallpaper"), L"");
    f.Unload();
}

TEST_F(WallpaperPageTest, DamagedDesktopValuesReadAsNumbersOrNothing) {
    struct Case {
        std::wstring x, y, tile;
        int placement;
    };
    // Text that is no number counts as 0, so "abc" with an empty value reads as centred. A tile
    // value of 1 wins over any origin, and one of "x" counts as not tiled. Spaces around -1 do not
    // matter, and a very large origin still means free placement.
    for (const Case& c : {Case{L"abc", L"", L"", 1}, Case{L"99999999", L"5", L"0", 2}, Case{L"12px", L"0", L"1", 0},
                          Case{L" -1 ", L" -1", L"x", 2}}) {
        desktop.values[kDesktop + L"\\WallpaperOriginX"] = c.x;
        desktop.values[kDesktop + L"\\WallpaperOriginY"] = c.y;
        desktop.values[kDesktop + L"\\TileWallpaper"] = c.tile;
        // Names a file that does not exist. The placement is known from Prepare() alone, so the
        // page is not shown here.
        desktop.values[kDesktop + L"\\Wallpaper"] = dir + L"\\gone.bmp";
        PageForm f;
        f.Show();
        f.page.Prepare();
        EXPECT_EQ(f.page.placement(), c.placement);
        f.Unload();
    }
}


// The file's bytes; empty when it cannot be read.
std::string BytesOf(const std::wstring& path) {
    std::ifstream f(std::filesystem::path(path), std::ios::binary);
    // A stream that failed to open reports its end at once, which makes both iterators equal and
    // the string empty.
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// The page decoding through the plug-ins of a folder of its own, as the dialog has it.
class ImportingPage : public WallpaperPageTest {
protected:
    // The base part runs first because it resets the state and creates the directory. The old
    // bitmap is deleted so that a test can take the absence of this file as proof that nothing was
    // written.
    void SetUp() override {
        WallpaperPageTest::SetUp();
        SetPluginDirectory(plugins.path());
        own = WithBackslash(ProgramDir()) + kImportedWallpaperName;
        DeleteFileW(own.c_str());
    }
    void TearDown() override {
        // The fault and the plug-in directory are global and would carry over into later tests, so
        // both are put back here even if a test stopped early.
        SetAtomicWriteFault({});
        SetPluginDirectory(L"");
        DeleteFileW(own.c_str());
        // These files lie in the fixture's directory and have to go before the base TearDown(),
        // which can remove it only when it is empty.
        for (const auto& p : made) DeleteFileW(p.c_str());
        WallpaperPageTest::TearDown();
    }
    // Counts each call before decoding, so failed attempts count too. The window handle is fetched
    // when a picture is decoded, not when this is set up, which lets tests call it before Show().
    void Decoding(PageForm& f) {
        f.page.importPicture = [&f, this](const std::wstring& kind, ui::PictureBox& box, const std::wstring& path) {
            ++decodes;
            return LoadPluginPicture(kind, box, path, f.hwnd());
        };
    }
    std::wstring Picture(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = dir + L"\\" + name;
        std::ofstream(std::filesystem::path(path), std::ios::binary) << bytes;
        made.push_back(path);
        return path;
    }

    TempDir plugins;
    std::wstring own;
    std::vector<std::wstring> made;
    int decodes = 0;
};

// A JPEG or GIF that was not decoded is never applied: not the picture shown before it,
// not a blank one. The box says so; nothing is written; the desktop keeps its wallpaper.
TEST_F(ImportingPage, APictureThatWasNotDecodedIsNotApplied) {
    plugins.Copy(BuildDir() + L"IFJPEG.SPI", L"IFJPEG.SPI");
    // A bitmap with a JPEG's name, and a GIF with no plug-in to read it.
    std::ifstream bmpIn(std::filesystem::path(bmp), std::ios::binary);
    // The extra parentheses around the first argument keep the line from being read as a function
    // declaration.
    const std::string bmpBytes((std::istreambuf_iterator<char>(bmpIn)), std::istreambuf_iterator<char>());
    Picture(L"really_a_bitmap.jpg", bmpBytes);
    Picture(L"no_plugin.gif", "GIF89a");
    PictureFilePattern = L"*.bmp;*.jpg;*.gif";
    struct Case {
        const wchar_t* name;
        std::vector<std::wstring> boxesBefore;  // what the preview said when it was picked
    };
    // The two fail differently. The plug-in turns down the disguised bitmap without a box, while
    // the GIF's missing plug-in is reported as soon as the file is picked. Applying must end the
    // same way for both.
    const Case cases[] = {
        {L"really_a_bitmap.jpg", {}},
        {L"no_plugin.gif", {L"ERR:48 DLL の読み込みでエラーが発生しました。\r\rIFGIF.SPI が見つかりません。"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + wcslen(c.name)));
        desktop.values.clear();
        desktop.wallpapers.clear();
        // The page first shows a picture that loads, so there is an earlier image that could be
        // applied by mistake.
        desktop.values[kDesktop + L"\\Wallpaper"] = bmp;
        PageForm f;
        Decoding(f);
        f.Show();
        f.page.Prepare();
        f.page.PageShown();
        Pick(f, c.name);
        ASSERT_EQ(f.page.Get<ui::TextBox>(L"WallBMPFilename").text(), dir + L"\\" + c.name);
        ASSERT_EQ(host.boxes.size(), c.boxesBefore.size());
        for (std::size_t i = 0; i < c.boxesBefore.size(); ++i) EXPECT_EQ(host.boxes[i].text, c.boxesBefore[i]);
        // Drops the preview's messages, so that the single box expected next can only come from
        // Apply().
        host.boxes.clear();
        f.page.Apply();
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, L"画像を読み込めませんでした。");
        EXPECT_EQ(host.boxes[0].title, L"パトロール準備");
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_TRUE(desktop.wallpapers.empty());
        EXPECT_EQ(desktop.Value(kDesktop, L"Wallpaper"), bmp);
        EXPECT_EQ(desktop.Value(kDesktop, L"TileWallpaper"), L"");
        // This answer means that no file exists at the path; the fixture removed any old one
        // before the test.
        EXPECT_EQ(GetFileAttributesW(own.c_str()), INVALID_FILE_ATTRIBUTES) << "nothing written";
        host.boxes.clear();
        f.Unload();
    }
}

// The converted bitmap replaces the old one whole or not at all: a write that gives out
// part way leaves the old file's bytes, and the desktop naming it.
TEST_F(ImportingPage, TheImportedBitmapIsWrittenWholeOrNotAtAll) {
    const std::string old = "the wallpaper applied before, still on the desktop";
    std::ofstream(std::filesystem::path(own), std::ios::binary) << old;
    desktop.values[kDesktop + L"\\Wallpaper"] = own;
    Picture(L"photo.jpg", "not read");
    PageForm f;
    f.page.importPicture = [](const std::wstring&, ui::PictureBox& box, const std::wstring&) {
        box.Move(box.left(), box.top(), ui::ToTwips(40), ui::ToTwips(30));
        box.surface().Resize(40, 30);
        box.surface().Clear(RGB(0, 200, 0));
        return true;
    };
    f.Show();
    f.page.Prepare();
    f.page.PageShown();
    const std::wstring programDir = WithBackslash(ProgramDir());
    // Counts temporary files in the program directory. FindFirstFileW already delivers the first
    // match, hence the do loop. Only the difference from the count taken beforehand matters, so
    // files left there by something else do not fail the test.
    auto strays = [&] {
        int n = 0;
        WIN32_FIND_DATAW fd;
        const HANDLE h = FindFirstFileW((programDir + L"~kes*.tmp").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE) {
            do ++n;
            while (FindNextFileW(h, &fd));
            FindClose(h);
        }
        return n;
    };
    const int straysBefore = strays();
    // Comes to 3654. A row of 40 pixels takes 120 bytes, already a multiple of four, so no padding
    // is added.
    const long long full = 14 + 40 + 40 * 3 * 30;  // file header, bitmap header, 30 rows of 120 bytes
    // The write breaks off before the first byte, inside the file header, right after both
    // headers, and one byte short of the end.
    for (long long after : {0LL, 10LL, 54LL, full - 1}) {
        SCOPED_TRACE(after);
        desktop.wallpapers.clear();
        Pick(f, L"sky.bmp");
        Pick(f, L"photo.jpg");
        // In force only during Apply(), so the pictures picked and the files read around it are
        // not affected.
        SetAtomicWriteFault({.failAfterBytes = after});
        f.page.Apply();
        SetAtomicWriteFault({});
        EXPECT_EQ(BytesOf(own), old);
        EXPECT_TRUE(desktop.wallpapers.empty()) << "the wallpaper stays as it is";
        EXPECT_EQ(desktop.Value(kDesktop, L"Wallpaper"), own);
        EXPECT_EQ(strays(), straysBefore) << "no half-written file left behind";
    }
    // Whole, it takes the old file's place.
    Pick(f, L"sky.bmp");
    Pick(f, L"photo.jpg");
    f.page.Apply();
    // The same form that failed four times now succeeds, so a failed write must leave nothing
    // behind that blocks the next one.
    ASSERT_EQ(desktop.wallpapers.size(), 2u);
    EXPECT_EQ(desktop.wallpapers[0].path, own);
    EXPECT_EQ(static_cast<long long>(BytesOf(own).size()), full);
    f.Unload();
}

// A picture whose pixels are not square is widened in the preview, in its size and in the
// bitmap applied, not only in the hidden box.
TEST_F(ImportingPage, DifferentDensitiesWidenThePreviewAndTheSize) {
    // The test plug-in is copied under the name the page looks for when it meets a JPEG. It takes
    // its picture from the numbers written as text in the file.
    plugins.Copy(TestDir() + L"FAKE.SPI", L"IFJPEG.SPI");
    Picture(L"wide.jpg", "4 3 2 1 1");  // 4 x 3 pixels, twice as wide as high
    PageForm f;
    Decoding(f);
    f.Show();
    f.page.Prepare();
    f.page.PageShown();
    Pick(f, L"wide.jpg");
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 0).caption(), L"6");
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 1).caption(), L"3");
    const double scale = ui::ScreenWidth() / 3405.0;
    // The preview must use the widened 6, not the 4 stored in the file. On a screen 1920 pixels
    // wide at 15 twips a pixel that is 90 / 8.46, about 10.6 twips.
    EXPECT_NEAR(f.page.picture().width, 6 * ui::TwipsPerPixel() / scale, 0.01);
    EXPECT_NEAR(f.page.picture().height, 3 * ui::TwipsPerPixel() / scale, 0.01);
    f.page.Apply();
    int w = 0, h = 0;
    // The colour is the one the test plug-in paints. Reading it back from the written file shows
    // that the pixels were widened along with the size.
    EXPECT_EQ(MiddleOfBmp(own, w, h), RGB(0x20, 0x40, 0x80));
    EXPECT_EQ(w, 6);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(host.boxes.empty());
    f.Unload();
}

// Preparing the page reads no picture: that waits until the page is shown, and happens
// once for each showing.
TEST_F(ImportingPage, ThePictureIsReadWhenThePageShowsNotWhenItIsPrepared) {
    // The plug-in folder is still empty, so the first attempt to read this picture has to fail.
    desktop.values[kDesktop + L"\\Wallpaper"] = Picture(L"current.jpg", "4 3 96 96 1");
    PageForm f;
    Decoding(f);
    f.Show();
    f.page.Prepare();
    EXPECT_EQ(decodes, 0);
    f.page.PageShown();
    EXPECT_EQ(decodes, 1);
    ASSERT_EQ(host.boxes.size(), 1u) << "the missing plug-in, said when the page shows";
    // Showing the page again without preparing it does not try again, even though the first
    // attempt failed.
    f.page.PageShown();
    EXPECT_EQ(decodes, 1);
    // With the plug-in now in place, Prepare() makes the picture due for reading once more, and
    // the next PageShown() does it. Equal densities leave the width at 4.
    plugins.Copy(TestDir() + L"FAKE.SPI", L"IFJPEG.SPI");
    f.page.Prepare();
    EXPECT_EQ(decodes, 1);
    f.page.PageShown();
    EXPECT_EQ(decodes, 2);
    EXPECT_EQ(f.page.Get<ui::Label>(L"WallImgSize", 0).caption(), L"4");
    f.Unload();
}

// A drive that cannot be read: the system's reason under the dialog's caption, and the
// lists stay where they were.
TEST_F(WallpaperPageTest, ADriveThatCannotBeReadSaysWhy) {
    wchar_t letter = 0;
    // Bit 0 of GetLogicalDrives() stands for drive A, so q is bit 16. The loop ends at the first
    // letter that is not in use.
    for (wchar_t l = L'q'; l <= L'y' && !letter; ++l)
        if (!(GetLogicalDrives() & (1u << (l - L'a')))) letter = l;
    ASSERT_NE(letter, 0);
    const std::wstring device = std::wstring(1, letter) + L":";
    // Maps the free letter to a directory that does not exist: the drive is listed, but reading it
    // fails. The mapping reaches beyond this process, so it has to be taken away again below.
    ASSERT_TRUE(DefineDosDeviceW(0, device.c_str(), (dir + L"\\gone").c_str()));
    PageForm f;
    f.Show();
    f.page.Prepare();
    const std::wstring shown = f.page.WallDir1.path();
    f.page.WallDrive1.Refresh();
    int index = -1;
    // Only the first two characters are compared, because an entry may carry more text after the
    // letter and colon.
    for (int i = 0; i < f.page.WallDrive1.listCount(); ++i)
        if (f.page.WallDrive1.itemText(i).substr(0, 2) == device) index = i;
    ASSERT_GE(index, 0) << "the drive is listed";
    // CB_SETCURSEL changes the selection without notifying the parent, so the test sends the
    // CBN_SELCHANGE that a user's choice would cause.
    SendMessageW(f.page.WallDrive1.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(f.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(f.page.WallDrive1.hwnd()), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(f.page.WallDrive1.hwnd()));
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_FALSE(host.boxes[0].text.empty());
    EXPECT_EQ(host.boxes[0].title, L"パトロール準備");
    EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    EXPECT_EQ(f.page.WallDir1.path(), shown);
    // After the failure the drive box has to go back to the drive of the directory still shown.
    // drive() gives a small letter, while the path may start with a capital.
    EXPECT_EQ(f.page.WallDrive1.drive(), static_cast<wchar_t>(std::towlower(shown[0])));
    wchar_t selected[64] = {};
    GetWindowTextW(f.page.WallDrive1.hwnd(), selected, 64);
    EXPECT_EQ(std::towlower(selected[0]), std::towlower(shown[0])) << "the list shows the directory's drive again";
    f.Unload();
}

}  // namespace
}  // namespace kesomaru
