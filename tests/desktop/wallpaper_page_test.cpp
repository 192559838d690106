// The wallpaper page in a form of its own, with the desktop settings kept in memory: what
// each placement writes, what a preparation reads back, the model, the bars' limits and
// the converted picture.
#include "core/paths.h"
#include "core/state.h"
#include "desktop/wallpaper_page.h"
#include "host/test_desktop_settings.h"
#include "host/test_host.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

const std::wstring kDesktop = L"Control Panel\\desktop";

// The page where the preparation dialog puts it: its frame inside the tab control.
class PageForm : public ui::Form {
public:
    PageForm()
        : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true}),
          TOVURI_P4_Wall(*this, 240, 480, 6375, 4935),
          page(*this, TOVURI_P4_Wall) {
        Move(0, 0, 6825, 5700);
        SetCaption(L"壁紙");
    }
    ui::Frame TOVURI_P4_Wall;
    WallpaperPage page;
};

// A 24-bit BMP of one colour.
void WriteBmpFile(const std::wstring& path, int w, int h, COLORREF c) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<char> pixels(static_cast<std::size_t>(stride) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char* p = &pixels[static_cast<std::size_t>(y) * stride + x * 3];
            p[0] = static_cast<char>(GetBValue(c));
            p[1] = static_cast<char>(GetGValue(c));
            p[2] = static_cast<char>(GetRValue(c));
        }
    BITMAPFILEHEADER fh{};
    BITMAPINFOHEADER ih{};
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof fh + sizeof ih;
    fh.bfSize = fh.bfOffBits + static_cast<DWORD>(pixels.size());
    ih.biSize = sizeof ih;
    ih.biWidth = w;
    ih.biHeight = h;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::ofstream f(std::filesystem::path(path), std::ios::binary);
    f.write(reinterpret_cast<const char*>(&fh), sizeof fh);
    f.write(reinterpret_cast<const char*>(&ih), sizeof ih);
    f.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

// The colour in the middle of a BMP file as it was written.
COLORREF MiddleOfBmp(const std::wstring& path, int& w, int& h) {
    HBITMAP b = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!b) return CLR_INVALID;
    BITMAP info{};
    GetObjectW(b, sizeof info, &info);
    w = info.bmWidth;
    h = info.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, b);
    const COLORREF c = GetPixel(dc, w / 2, h / 2);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(b);
    return c;
}

class WallpaperPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetState();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dir = std::wstring(temp) + L"kesomaru_wall";
        CreateDirectoryW(dir.c_str(), nullptr);
        bmp = dir + L"\\sky.bmp";
        WriteBmpFile(bmp, 64, 48, RGB(0, 0, 255));
        WallPaperDir = dir;
        PictureFilePattern = L"*.bmp;*.jpg";
    }
    void TearDown() override {
        DeleteFileW(bmp.c_str());
        RemoveDirectoryW(dir.c_str());
    }
    // Picks a file in the page's file list as a click does.
    static void Pick(PageForm& f, const std::wstring& name) {
        for (int i = 0; i < f.page.WallFile1.listCount(); ++i)
            if (f.page.WallFile1.itemText(i) == name) f.page.WallFile1.SetListIndex(i);
    }

    TestHost host;
    TestDesktopSettings& desktop = host.desktop;
    std::wstring dir, bmp;
};

TEST_F(WallpaperPageTest, EachPlacementWritesItsValuesAndReadsBackAsItself) {
    struct Case {
        const char* what;
        int placement;
        int x, y;  // bar values for free placement
        std::wstring tile, ox, oy, file;
        int readBack;
    };
    const std::wstring none;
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
        desktop.values.clear();
        desktop.wallpapers.clear();
        PageForm f;
        f.Show();
        f.page.Prepare();
        Pick(f, L"sky.bmp");
        f.page.SelectPlacement(c.placement);
        if (c.placement == 2) {
            f.page.WallHScroll1.SetValue(c.x);
            f.page.WallVScroll1.SetValue(c.y);
        }
        f.page.Apply();
        EXPECT_EQ(desktop.Value(kDesktop, L"TileWallpaper"), c.tile);
        EXPECT_EQ(desktop.Value(kDesktop, L"WallpaperOriginX"), c.ox);
        EXPECT_EQ(desktop.Value(kDesktop, L"WallpaperOriginY"), c.oy);
        ASSERT_EQ(desktop.wallpapers.size(), 2u);
        EXPECT_EQ(desktop.wallpapers[0].path, c.file);
        EXPECT_EQ(desktop.wallpapers[0].flags, static_cast<UINT>(SPIF_UPDATEINIFILE));
        EXPECT_EQ(desktop.wallpapers[1].flags, static_cast<UINT>(SPIF_SENDCHANGE));
        EXPECT_EQ(WallPaperDir, f.page.WallDir1.path());

        // Preparing again (leaving the page and coming back) shows what was applied.
        desktop.values[kDesktop + L"\\Wallpaper"] = c.file;
        f.page.Prepare();
        EXPECT_EQ(f.page.placement(), c.readBack);
        if (c.placement == 2) {
            EXPECT_EQ(f.page.WallHScroll1.value(), c.x);
            EXPECT_EQ(f.page.WallVScroll1.value(), c.y);
            EXPECT_EQ(f.page.WallPosXY[0].caption(), std::to_wstring(c.x));
            EXPECT_EQ(f.page.WallPosXY[1].caption(), std::to_wstring(c.y));
        }
        f.Unload();
    }
}

TEST_F(WallpaperPageTest, TheModelHasTheScreensShapeAndTheDesktopColour) {
    struct Case {
        std::wstring background;
        COLORREF want;
    };
    for (const Case& c : {Case{L"0 128 128", RGB(0, 128, 128)}, Case{L"", RGB(255, 255, 255)},
                          Case{L" 10  20 30 40", RGB(10, 20, 30)}, Case{L"200", RGB(200, 255, 255)}}) {
        SCOPED_TRACE(std::string(c.background.begin(), c.background.end()));
        for (int i = 1; i <= 3; ++i) DesktopColor[i] = 255;
        desktop.values[L"Control Panel\\Colors\\Background"] = c.background;
        desktop.values[kDesktop + L"\\Wallpaper"] = L"";
        PageForm f;
        f.Show();
        f.page.Prepare();
        EXPECT_NEAR(f.page.modelWidth() / f.page.modelHeight(), ui::ScreenWidth() / ui::ScreenHeight(), 0.01);
        EXPECT_EQ(GetPixel(f.page.WallPicture1.surface().dc(), 2, 2), c.want);
        f.Unload();
    }
}

TEST_F(WallpaperPageTest, ThePictureShowsScaledAndTheBarsStopAtItsOwnSize) {
    desktop.values[kDesktop + L"\\Wallpaper"] = bmp;
    desktop.values[kDesktop + L"\\WallpaperOriginX"] = L"100";
    desktop.values[kDesktop + L"\\WallpaperOriginY"] = L"-1";
    PageForm f;
    f.Show();
    f.page.Prepare();
    ASSERT_EQ(f.page.placement(), 2);
    EXPECT_EQ(f.page.WallImgSize[0].caption(), L"64");
    EXPECT_EQ(f.page.WallImgSize[1].caption(), L"48");
    const double scale = ui::ScreenWidth() / 3405.0;
    EXPECT_NEAR(f.page.picture().width, 64 * ui::TwipsPerPixel() / scale, 0.01);
    EXPECT_NEAR(f.page.picture().left, 100 * ui::TwipsPerPixel() / scale, 0.01);
    EXPECT_EQ(f.page.WallPosXY[1].caption(), L"0");
    // The model shows the blue picture where it stands.
    const int px = ui::ToPixels(f.page.picture().left + f.page.picture().width / 2);
    const int py = ui::ToPixels(f.page.picture().top + f.page.picture().height / 2);
    EXPECT_EQ(GetPixel(f.page.WallPicture1.surface().dc(), px, py), RGB(0, 0, 255));

    f.page.WallHScroll1.SetValue(-1000);
    f.page.WallVScroll1.SetValue(-1000);
    EXPECT_EQ(f.page.WallHScroll1.value(), -64);
    EXPECT_EQ(f.page.WallVScroll1.value(), -48);
    EXPECT_EQ(f.page.WallPosXY[0].caption(), L"-64");
    f.page.WallHScroll1.SetValue(99999);
    EXPECT_EQ(f.page.WallHScroll1.value(), ui::ScreenWidthPx());

    // Dragging centres the picture on the pointer; the bars follow.
    f.page.DragTo(f.page.modelWidth() / 2, f.page.modelHeight() / 2);
    EXPECT_NEAR(f.page.WallHScroll1.value(), (ui::ScreenWidthPx() - 64) / 2.0, 1);
    EXPECT_NEAR(f.page.WallVScroll1.value(), (ui::ScreenHeightPx() - 48) / 2.0, 1);
    // Centre: no dragging.
    f.page.SelectPlacement(1);
    const double left = f.page.picture().left;
    f.page.DragTo(0, 0);
    EXPECT_EQ(f.page.picture().left, left);
    if (const char* shot = std::getenv("KESOMARU_WALL_SHOT")) {
        f.page.SelectPlacement(2);
        f.page.WallHScroll1.SetValue(300);
        SaveWindowShot(f.hwnd(), shot);
    }
    f.Unload();
}

TEST_F(WallpaperPageTest, AnImportedPictureIsAppliedAsTheProgramsOwnBitmap) {
    const std::wstring jpg = dir + L"\\photo.jpg";
    std::ofstream(std::filesystem::path(jpg), std::ios::binary) << "not read: the import below stands in for the plug-in";
    PageForm f;
    std::wstring asked;
    f.page.importPicture = [&](const std::wstring& kind, ui::PictureBox& box, const std::wstring& path) {
        asked = kind + L" " + path;
        box.surface().Resize(40, 30);
        box.surface().Clear(RGB(0, 200, 0));
    };
    f.Show();
    f.page.Prepare();
    Pick(f, L"photo.jpg");
    EXPECT_EQ(asked, L"JPG " + jpg);
    EXPECT_EQ(f.page.WallImgSize[0].caption(), L"40");

    // Where the program's directory can't take the file (here a folder holds its name), the
    // user's own folder does; the wallpaper is never set to a file that isn't there.
    struct Case {
        const char* what;
        bool blocked;
    };
    for (const Case& c : {Case{"program directory", false}, Case{"read-only program directory", true}}) {
        SCOPED_TRACE(c.what);
        const std::wstring own = WithBackslash(ProgramDir()) + kImportedWallpaperName;
        DeleteFileW(own.c_str());
        if (c.blocked) CreateDirectoryW(own.c_str(), nullptr);
        desktop.wallpapers.clear();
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
        EXPECT_EQ(f.page.WallBMPFilename.text(), applied);
        int w = 0, h = 0;
        EXPECT_EQ(MiddleOfBmp(applied, w, h), RGB(0, 200, 0));
        EXPECT_EQ(w, 40);
        EXPECT_EQ(h, 30);
        // Prepared again, the page previews the written bitmap itself.
        f.page.Prepare();
        EXPECT_EQ(f.page.WallBMPFilename.text(), applied);
        EXPECT_EQ(f.page.WallImgSize[1].caption(), L"30");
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
    desktop.closedKeys.insert(kDesktop);
    f.page.Apply();
    ASSERT_EQ(desktop.wallpapers.size(), 1u);
    EXPECT_EQ(desktop.wallpapers[0].flags, static_cast<UINT>(SPIF_UPDATEINIFILE));
    EXPECT_EQ(desktop.Value(kDesktop, L"TileWallpaper"), L"");
    f.Unload();
}

TEST_F(WallpaperPageTest, DamagedDesktopValuesReadAsNumbersOrNothing) {
    struct Case {
        std::wstring x, y, tile;
        int placement;
    };
    for (const Case& c : {Case{L"abc", L"", L"", 1}, Case{L"99999999", L"5", L"0", 2}, Case{L"12px", L"0", L"1", 0},
                          Case{L" -1 ", L" -1", L"x", 2}}) {
        desktop.values[kDesktop + L"\\WallpaperOriginX"] = c.x;
        desktop.values[kDesktop + L"\\WallpaperOriginY"] = c.y;
        desktop.values[kDesktop + L"\\TileWallpaper"] = c.tile;
        desktop.values[kDesktop + L"\\Wallpaper"] = dir + L"\\gone.bmp";
        PageForm f;
        f.Show();
        f.page.Prepare();
        EXPECT_EQ(f.page.placement(), c.placement);
        f.Unload();
    }
}

}  // namespace
}  // namespace kesomaru
