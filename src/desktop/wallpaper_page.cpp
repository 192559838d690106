/*
 * Shows the current desktop wallpaper in a scaled model of the screen and lets the user pick
 * another picture and its placement before it is applied. The saved settings are read into shared
 * desktop state first, and the picture is loaded only when the page is shown or applied. From then
 * on the hidden Open box holds the pixels, image_ holds the picture's place in model twips, and
 * Render draws the one at the other. The scroll bars count whole screen pixels, and the position
 * labels carry the numbers that are finally written to the registry. Applying turns a JPEG or GIF
 * into a BMP file, sets the wallpaper, stores the placement and then announces the change.
 */
#include "desktop/wallpaper_page.h"

#include "core/numbers.h"
#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "core/atomic_file.h"
#include "desktop/desktop_state.h"
#include "host/desktop_settings.h"
#include "host/host.h"
#include "ui/handles.h"
#include "ui/screen.h"

#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kesomaru {

// One fixed name, so each conversion replaces the file of the one before instead of adding
// another.
const wchar_t kImportedWallpaperName[] = L"ｹｿﾏﾙ ｲﾝﾎﾟｰﾄ 壁紙.bmp";

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 11.25};
const ui::FontSpec kOptionFont{L"ＭＳ ゴシック", 9.75};
const wchar_t kDesktopKey[] = L"Control Panel\\desktop";
const wchar_t kColorsKey[] = L"Control Panel\\Colors";
const wchar_t kDialogCaption[] = L"パトロール準備";
const wchar_t kNotDecoded[] = L"画像を読み込めませんでした。";

// In twips. The height is only the starting figure: PlaceModel replaces it with one that fits the
// screen's proportions and falls back on it when the screen width is not positive.
constexpr double kModelLeft = 2280, kModelTop = 600, kModelWidth = 3405, kModelHeight = 2535;
constexpr double kBarThickness = 255;

// These values are also the indices of the WallOption1 buttons in the table and the numbers
// SelectPlacement takes, so the three must change together.
enum { kTile = 0, kCentre = 1, kFree = 2, kNone = 3 };

// Looks at the last three characters only, without looking for a dot: "a.jpg" gives "JPG", while
// "a.jpeg" gives "PEG", which matches none of the kinds the page handles. A name of three
// characters or fewer is taken whole.
std::wstring LastThree(const std::wstring& name) { return UpperText(name.size() > 3 ? name.substr(name.size() - 3) : name); }

// The number a stored text starts with, as a 16-bit value: 0 when there is none, the
// nearest end of the range when it lies outside.
std::int16_t NumberOf(const std::wstring& text) {
    double v = 0;
    // NaN has to be caught here, because it would pass through the clamp and its conversion to an
    // integer is undefined.
    if (!LeadingNumber(text, v) || std::isnan(v)) return 0;
    // The fraction is cut towards zero before the range is applied: -1.9 becomes -1 and 70000
    // becomes 32767.
    v = std::clamp(std::trunc(v), -32768.0, 32767.0);
    return static_cast<std::int16_t>(v);
}

// The whole-number part, as a number that came back from a conversion may miss it by a hair.
long WholePart(double v) { return static_cast<long>(std::floor(v + 1e-7)); }

// The program's own folder in the user's application data, made when missing.
std::wstring UserDataDir() {
    PWSTR path = nullptr;
    std::wstring dir;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)) && path)
        dir = std::wstring(path) + L"\\Kesomaru";
    // The shell allocates the path and the caller frees it, whether or not the call succeeded; a
    // null pointer is accepted.
    CoTaskMemFree(path);
    // The result is not looked at: the call also fails when the folder already exists, and a
    // folder that really is missing shows up when SaveImported fails to write into it.
    if (!dir.empty()) CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

// w x h pixels of a device context, stretched to outW x outH, as the bytes of a 24-bit
// BMP file; empty when they cannot be had.
std::string BmpBytes(HDC source, int w, int h, int outW, int outH) {
    if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0) return {};
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = outW;
    bi.bmiHeader.biHeight = outH;  // bottom-up, as BMP files keep their rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 24;
    bi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    ui::Bitmap dib(CreateDIBSection(source, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ui::MemoryDC dc(CreateCompatibleDC(source));
    if (!dib || !dc || !bits) return {};
    const HGDIOBJ old = SelectObject(dc.get(), dib.get());
    // At equal size the pixels are copied exactly; only a real change of size goes through the
    // averaging of HALFTONE.
    if (outW == w && outH == h) {
        BitBlt(dc.get(), 0, 0, w, h, source, 0, 0, SRCCOPY);
    } else {
        SetStretchBltMode(dc.get(), HALFTONE);
        // HALFTONE mode requires the brush origin to be set again afterwards, or the brush may be
        // misaligned.
        SetBrushOrgEx(dc.get(), 0, 0, nullptr);
        StretchBlt(dc.get(), 0, 0, outW, outH, source, 0, 0, w, h, SRCCOPY);
    }
    // GDI may still hold drawing calls in its batch. They must be finished before the bits are
    // read straight from memory below.
    GdiFlush();
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back before dib and dc are released.
    SelectObject(dc.get(), old);

    // BMP rows are padded to a multiple of four bytes: a row 5 pixels wide needs 15 bytes and
    // takes 16.
    const DWORD stride = (static_cast<DWORD>(outW) * 3 + 3) & ~3u;
    const DWORD imageBytes = stride * static_cast<DWORD>(outH);
    BITMAPFILEHEADER fh{};
    fh.bfType = 0x4D42;  // "BM"
    // The pixels follow the two headers directly, as 24-bit images need no colour table: 14 + 40 =
    // 54 bytes. A picture of 5 x 2 pixels thus makes a file of 54 + 32 = 86 bytes.
    fh.bfOffBits = sizeof fh + sizeof bi.bmiHeader;
    fh.bfSize = fh.bfOffBits + imageBytes;
    bi.bmiHeader.biSizeImage = imageBytes;
    std::string bytes;
    bytes.reserve(fh.bfSize);
    bytes.append(reinterpret_cast<const char*>(&fh), sizeof fh);
    bytes.append(reinterpret_cast<const char*>(&bi.bmiHeader), sizeof bi.bmiHeader);
    bytes.append(static_cast<const char*>(bits), imageBytes);
    return bytes;
}

}  // namespace

namespace {

using K = ui::ControlKind;

// Every control of the page, in its frame: the figures it is laid out from, written once.
// The model and its bars are placed again for the screen's shape when the page is
// prepared. The indices count from the page's first place in its form's tab order.
const ui::ControlRow kWallpaperPageTable[] = {
    // name                kind              frame    index left                     top                     width          height          caption            font          tab
    {L"WallDrive1",        K::ComboBox,      nullptr, -1,   120,                     240,                    2040,          315,            nullptr,           &kGothic,     0},
    {L"WallDir1",          K::ListBox,       nullptr, -1,   120,                     600,                    2040,          1605,           nullptr,           &kGothic,     1},
    {L"WallFile1",         K::ListBox,       nullptr, -1,   120,                     2280,                   2040,          2010,           nullptr,           &kGothic,     2},
    {L"WallBMPFilename",   K::TextBox,       nullptr, -1,   2280,                    240,                    3405,          330,            nullptr,           &kGothic,     3},
    {L"WallPicture1",      K::Own,           nullptr, -1,   kModelLeft,              kModelTop,              kModelWidth,   kModelHeight,   nullptr,           &kGothic,     4},
    {L"WallHScroll1",      K::ScrollBar,     nullptr, -1,   kModelLeft,              kModelTop + kModelHeight, kModelWidth, kBarThickness,  nullptr,           &kGothic,     5},
    {L"WallVScroll1",      K::VScrollBar,    nullptr, -1,   kModelLeft + kModelWidth, kModelTop,             kBarThickness, kModelHeight,   nullptr,           &kGothic,     6},
    // In the form's own size: in the larger one the four captions do not fit beside the button.
    {L"WallOption1",       K::OptionButton,  nullptr, 0,    120,                     4440,                   1000,          375,            L"全体(&T)",       &kOptionFont, 7},
    {L"WallOption1",       K::OptionButton,  nullptr, 1,    1140,                    4440,                   1000,          375,            L"中央(&C)",       &kOptionFont, 8},
    {L"WallOption1",       K::OptionButton,  nullptr, 2,    2160,                    4440,                   1450,          375,            L"自由配置(&F)",   &kOptionFont, 9},
    {L"WallOption1",       K::OptionButton,  nullptr, 3,    3630,                    4440,                   1450,          375,            L"壁紙なし(&N)",   &kOptionFont, 10},
    {L"WallpaperUpdate",   K::CommandButton, nullptr, -1,   5280,                    4440,                   975,           375,            L"更新(&A)",       &kGothic,     11},
    {L"Open",              K::Own,           nullptr, -1,   5760,                    300,                    150,           150,            nullptr,           &kGothic,     12},
    // The labels: the screen's and the picture's sizes, the picture's place.
    {L"Label8",            K::Label,         nullptr, -1,   2280,                    3600,                   1035,          270,            L"ﾃﾞｽｸﾄｯﾌﾟ:",      &kGothic,     -1},
    {L"Label9",            K::Label,         nullptr, -1,   2280,                    3900,                   1035,          270,            L"画像ｻｲｽﾞ:",      &kGothic,     -1},
    {L"WallDeskTop",       K::Label,         nullptr, 0,    3315,                    3600,                   600,           270,            L"0",              &kGothic,     -1},
    {L"WallDeskTop",       K::Label,         nullptr, 1,    4155,                    3600,                   600,           270,            L"0",              &kGothic,     -1},
    {L"WallImgSize",       K::Label,         nullptr, 0,    3315,                    3900,                   600,           270,            L"0",              &kGothic,     -1},
    {L"WallImgSize",       K::Label,         nullptr, 1,    4155,                    3900,                   600,           270,            L"0",              &kGothic,     -1},
    {L"WallPosXY",         K::Label,         nullptr, 0,    5340,                    3600,                   600,           270,            L"0",              &kGothic,     -1},
    {L"WallPosXY",         K::Label,         nullptr, 1,    5340,                    3900,                   600,           270,            L"0",              &kGothic,     -1},
    {L"Label10",           K::Label,         nullptr, 0,    3915,                    3600,                   240,           270,            L"x",              &kGothic,     -1},
    {L"Label10",           K::Label,         nullptr, 1,    3915,                    3900,                   240,           270,            L"x",              &kGothic,     -1},
    {L"Label10",           K::Label,         nullptr, 2,    5040,                    3600,                   300,           270,            L"X:",             &kGothic,     -1},
    {L"Label10",           K::Label,         nullptr, 3,    5040,                    3900,                   300,           270,            L"Y:",             &kGothic,     -1},
};

// The labels with their alignment: the numbers right, the "x" between them centred.
struct Aligned {
    const wchar_t* name;
    // -1 for a label that stands alone, otherwise its place in the array of that name.
    int index;
    // 0 keeps the text at the left, 1 sets it right, 2 centres it.
    int alignment;
};
// SetLabelsVisible walks this list too, so a label added to the page's table must be entered here
// as well, or it would not show and hide with the page.
const Aligned kPageLabels[] = {
    {L"Label8", -1, 0},  {L"Label9", -1, 0},  {L"WallDeskTop", 0, 1}, {L"WallDeskTop", 1, 1},
    {L"WallImgSize", 0, 1}, {L"WallImgSize", 1, 1}, {L"WallPosXY", 0, 1}, {L"WallPosXY", 1, 1},
    {L"Label10", 0, 2}, {L"Label10", 1, 2}, {L"Label10", 2, 0}, {L"Label10", 3, 0},
};

}  // namespace

// The lists and picture boxes start with no size; their rows in the table, matched by name through
// the slots, supply it. Members are initialised in the order of their declaration, so these five
// must stay declared ahead of controls_, which is handed references to them. The handlers set
// below capture this, which is one reason the page must not be copied or moved.
WallpaperPage::WallpaperPage(ui::Form& form, ui::Frame& frame, int firstTabIndex)
    : WallDrive1(form, 0, 0, 0, 0),
      WallDir1(form, 0, 0, 0, 0),
      WallFile1(form, 0, 0, 0, 0),
      WallPicture1(form, 0, 0, 0, 0),
      Open(form, 0, 0, 0, 0),
      form_(form),
      controls_(form, kWallpaperPageTable,
                std::vector<ui::ControlSlot>{{L"WallDrive1", WallDrive1}, {L"WallDir1", WallDir1},
                                             {L"WallFile1", WallFile1}, {L"WallPicture1", WallPicture1},
                                             {L"Open", Open}},
                &frame) {
    if (firstTabIndex < 0) firstTabIndex = static_cast<int>(form.TabOrder().size());
    // Turns the table's page-relative index into a place in the whole form: with 20 as the first
    // place, WallDir1 goes from 1 to 21. Entries without a window have no place to shift.
    for (const auto& e : controls_.entries())
        if (e.windowed) e.windowed->SetTabIndex(firstTabIndex + e.windowed->tabIndex());

    WallFile1.SetPattern(L"*.bmp");
    // The user cannot type here, yet the text is working state: LoadPreview and Apply take the
    // picture's path from this box.
    Get<ui::TextBox>(L"WallBMPFilename").SetReadOnly(true);
    WallPicture1.SetBorder(true);
    // Open serves as a store for the loaded pixels; Render and SaveImported copy from its surface.
    Open.SetVisible(false);
    Open.SetBorder(false);
    auto& hbar = Get<ui::ScrollBar>(L"WallHScroll1");
    auto& vbar = Get<ui::ScrollBar>(L"WallVScroll1");
    hbar.SetLargeChange(10);
    vbar.SetLargeChange(10);
    // Both bars stay empty until Prepare sets their upper ends from the screen and LoadPreview
    // their lower ends from the picture.
    hbar.SetRange(0, 0);
    vbar.SetRange(0, 0);
    for (const Aligned& a : kPageLabels) {
        auto& label = Get<ui::Label>(a.name, a.index);
        label.SetAlignment(a.alignment);
        label.SetTransparent(true);
        label.SetWordWrap(false);
    }

    WallDir1.onChange = [this] { lists_.DirectoryChanged(); };
    // A directory that fails is only reported, whereas a refused drive also has its list set back,
    // in DriveRefused.
    WallDir1.onError = [this](const std::wstring& text) {
        host::prompts().ShowMessage(form_.hwnd(), text, kDialogCaption, MB_OK | MB_ICONEXCLAMATION);
    };
    WallDrive1.onChange = [this] { DriveChanged(); };
    WallDrive1.onError = [this](const std::wstring& text) { DriveRefused(text); };
    WallFile1.onClick = [this] { LoadPreview(true); };
    WallFile1.onRightButton = [this] {
        // The high bit of GetKeyState tells that the key is down; both keys have to be held.
        if ((GetKeyState(VK_SHIFT) & 0x8000) && (GetKeyState(VK_CONTROL) & 0x8000)) ui::Raise(showPluginInfo);
    };
    Placement().onChange = [this] { PlacementChosen(Placement().selected()); };
    Get<ui::ScrollBar>(L"WallHScroll1").onChange = [this] { BarChanged(true); };
    Get<ui::ScrollBar>(L"WallVScroll1").onChange = [this] { BarChanged(false); };
    WallPicture1.onMouseMove = [this](bool leftDown, double x, double y) {
        if (leftDown) DragTo(x, y);
    };
    WallPicture1.onMouseUp = [](double, double) {};
    Get<ui::CommandButton>(L"WallpaperUpdate").onClick = [this] { Apply(); };
}

void WallpaperPage::SetLabelsVisible(bool on) {
    for (const Aligned& a : kPageLabels) Get<ui::Label>(a.name, a.index).SetVisible(on);
}

void WallpaperPage::ReadDesktopSettings() {
    host::DesktopSettings& d = host::desktop();
    std::wstring text;
    // Tiling and origin are read only when a wallpaper entry exists; without one, the name and
    // placement already in the shared state stay.
    if (d.ReadUserText(kDesktopKey, L"Wallpaper", text)) {
        WallFileName = TrimSpaces(text);
        std::wstring v;
        d.ReadUserText(kDesktopKey, L"TileWallpaper", v);
        WallTile = NumberOf(TrimSpaces(v));
        // Emptied before each read so that the value just taken cannot pass for one that is
        // missing; an empty text counts as 0.
        v.clear();
        d.ReadUserText(kDesktopKey, L"WallpaperOriginX", v);
        WallOriginX = NumberOf(TrimSpaces(v));
        v.clear();
        d.ReadUserText(kDesktopKey, L"WallpaperOriginY", v);
        WallOriginY = NumberOf(TrimSpaces(v));
    }
    if (d.ReadUserText(kColorsKey, L"Background", text)) {
        // Red, green and blue, apart by spaces; a part that is missing keeps its colour.
        std::vector<std::wstring> parts;
        std::size_t at = 0;
        // Runs of spaces count as one separator. After the last part end is npos, so the next
        // search finds nothing and the loop stops, even with fewer than three parts.
        while (parts.size() < 3) {
            at = text.find_first_not_of(L' ', at);
            if (at == std::wstring::npos) break;
            const std::size_t end = text.find(L' ', at);
            parts.push_back(text.substr(at, end == std::wstring::npos ? std::wstring::npos : end - at));
            at = end;
        }
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::int16_t v = NumberOf(parts[i]);
            // DesktopColor is counted from 1: red, green, blue. Values outside a colour byte are
            // pulled in, so 300 is kept as 255.
            DesktopColor[static_cast<int>(i) + 1] = static_cast<std::int16_t>(std::clamp<int>(v, 0, 255));
        }
    }
}

void WallpaperPage::PlaceModel() {
    // A model with the screen's proportions, as wide as given.
    const double sw = ui::ScreenWidth(), sh = ui::ScreenHeight();
    // Screen twips per model twip, used for every conversion between the two. A screen of 1920
    // pixels at 15 twips each is 28800 twips wide, which gives 28800 / 3405, about 8.46.
    PreviewScale = sw / kModelWidth;
    // For a screen of 1920 x 1080 this gives 3405 * 1080 / 1920, about 1915 twips.
    const double h = sw > 0 ? kModelWidth * sh / sw : kModelHeight;
    WallPicture1.Move(kModelLeft, kModelTop, kModelWidth, h);
    // The drawing surface is measured in pixels and sized apart from the box, so both have to
    // follow the new height.
    WallPicture1.surface().Resize(ui::ToPixels(kModelWidth), ui::ToPixels(h));
    Get<ui::ScrollBar>(L"WallHScroll1").Move(kModelLeft, kModelTop + h, kModelWidth, kBarThickness);
    Get<ui::ScrollBar>(L"WallVScroll1").Move(kModelLeft + kModelWidth, kModelTop, kBarThickness, h);
}

void WallpaperPage::Prepare() {
    // Comes first, as the background colour, the placement and the file name below are all taken
    // from what it reads.
    ReadDesktopSettings();
    lists_.Quietly([&] {
        // Anything shorter than a root such as "C:\" names no drive to select.
        if (WallPaperDir.size() >= 3) WallDrive1.SetDrive(WallPaperDir[0]);
        WallDir1.SetPath(WallPaperDir);
    });
    WallFile1.SetPattern(PictureFilePattern.empty() ? L"*.bmp" : PictureFilePattern);
    // Taken from the directory list and not from WallPaperDir, so the files shown belong to the
    // directory that list really stands on.
    WallFile1.SetPath(WallDir1.path());

    PlaceModel();
    auto part = [](int i) { return static_cast<BYTE>(std::clamp<int>(DesktopColor[i], 0, 255)); };
    WallPicture1.surface().SetBackColor(RGB(part(1), part(2), part(3)));

    // In screen pixels. LoadPreview later lowers the minimum by the picture's size and keeps this
    // maximum: a picture 800 pixels wide on a 1920 pixel screen can stand from -800 to 1920.
    Get<ui::ScrollBar>(L"WallHScroll1").SetRange(0, ui::ScreenWidthPx());
    Get<ui::ScrollBar>(L"WallVScroll1").SetRange(0, ui::ScreenHeightPx());
    Get<ui::Label>(L"WallDeskTop", 0).SetCaption(std::to_wstring(ui::ScreenWidthPx()));
    Get<ui::Label>(L"WallDeskTop", 1).SetCaption(std::to_wstring(ui::ScreenHeightPx()));

    int chosen = kCentre;
    // Tiling wins over any stored origin, and an origin other than 0 on either axis means free
    // placement. The rest counts as centred, also when no wallpaper is set.
    if (WallTile == 1) {
        chosen = kTile;
    } else if (WallOriginX != 0 || WallOriginY != 0) {
        chosen = kFree;
        // Apply stores -1 for a freely placed 0, because an origin of 0 on both axes would read
        // back as centred. Here it turns into 0 again.
        if (WallOriginX == -1) WallOriginX = 0;
        if (WallOriginY == -1) WallOriginY = 0;
    }
    SelectPlacement(chosen);

    Get<ui::TextBox>(L"WallBMPFilename").SetText(WallFileName);
    // The picture itself is read when the page is shown.
    previewPending_ = true;
    // Keeps Render from drawing what Open still holds from earlier; until the new picture is read,
    // only the background colour shows.
    image_.visible = false;
    Render();
}

void WallpaperPage::PageShown() {
    // Apply calls this as well, so the flag also keeps a picture already loaded, and a place the
    // user has since chosen, from being reset.
    if (!previewPending_) return;
    previewPending_ = false;
    // Has to run before the placing below: centring needs the picture's size, and a negative
    // origin fits the bars only once their minimum has been lowered.
    LoadPreview(false);
    if (placement() == kCentre) {
        CentrePicture();
    } else {
        Get<ui::ScrollBar>(L"WallHScroll1").SetValue(WallOriginX);
        Get<ui::ScrollBar>(L"WallVScroll1").SetValue(WallOriginY);
        // Called outright, so image_ and the labels take the bars' values whether or not setting
        // them raised a change.
        BarChanged(true);
        BarChanged(false);
    }
    Render();
}

void WallpaperPage::SelectPlacement(int index) {
    // Marks the button and then runs the rule itself, without relying on the option group to
    // report a selection made by code.
    Placement().Select(index);
    PlacementChosen(index);
}

void WallpaperPage::PlacementChosen(int index) {
    const bool free = index == kFree;
    // The sizing pointer shows only in free placement, the one in which DragTo moves the picture.
    WallPicture1.SetPointer(free ? LoadCursorW(nullptr, IDC_SIZEALL) : nullptr);
    Get<ui::ScrollBar>(L"WallHScroll1").SetVisible(free);
    Get<ui::ScrollBar>(L"WallVScroll1").SetVisible(free);
    switch (index) {
    case kCentre: CentrePicture(); break;
    case kFree:
        image_.left = image_.top = 0;
        Get<ui::Label>(L"WallPosXY", 0).SetCaption(L"0");
        Get<ui::Label>(L"WallPosXY", 1).SetCaption(L"0");
        break;
    case kNone: {
        Get<ui::TextBox>(L"WallBMPFilename").SetText(L"");
        // The old picture is replaced by a small square in the background colour, so the preview
        // looks empty although Open still holds something to draw.
        Open.Move(Open.left(), Open.top(), ui::ToTwips(10), ui::ToTwips(10));
        Open.surface().Resize(10, 10);
        Open.surface().Clear(WallPicture1.surface().backColor());
        previewOf_.clear();
        // With the name box empty no file is read; the call only works out size and bar ranges
        // again for the 10 x 10 square.
        LoadPreview(false);
        CentrePicture();
        // Overwrites the 10 x 10 that LoadPreview has just written here, so these lines must come
        // after it.
        Get<ui::Label>(L"WallImgSize", 0).SetCaption(L"0");
        Get<ui::Label>(L"WallImgSize", 1).SetCaption(L"0");
        Get<ui::Label>(L"WallPosXY", 0).SetCaption(L"0");
        Get<ui::Label>(L"WallPosXY", 1).SetCaption(L"0");
        Get<ui::ScrollBar>(L"WallHScroll1").SetValue(0);
        Get<ui::ScrollBar>(L"WallVScroll1").SetValue(0);
        break;
    }
    default: break;
    }
    Render();
}

void WallpaperPage::CentrePicture() {
    // A picture larger than the model gets a negative place and is cut equally on both sides: at
    // 4000 twips wide, (3405 - 4000) / 2 = -297.5.
    image_.left = (WallPicture1.width() - image_.width) / 2;
    image_.top = (WallPicture1.height() - image_.height) / 2;
    // The labels show no offset, as the stored origin of a centred wallpaper is 0, not the place
    // computed for the model.
    Get<ui::Label>(L"WallPosXY", 0).SetCaption(L"0");
    Get<ui::Label>(L"WallPosXY", 1).SetCaption(L"0");
    Render();
}

bool WallpaperPage::LoadBitmapFile(const std::wstring& path) {
    // LR_CREATEDIBSECTION keeps the file's own colour format instead of converting it to the
    // display's. Every check that can fail comes before Open is touched, so a failed load leaves
    // the earlier picture whole.
    ui::Bitmap bitmap(static_cast<HBITMAP>(
        LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION)));
    if (!bitmap) return false;
    BITMAP info{};
    if (!GetObjectW(bitmap.get(), sizeof info, &info) || info.bmWidth <= 0 || info.bmHeight == 0) return false;
    const int w = info.bmWidth, h = std::abs(info.bmHeight);
    ui::MemoryDC dc(CreateCompatibleDC(WallPicture1.surface().dc()));
    if (!dc) return false;
    const HGDIOBJ old = SelectObject(dc.get(), bitmap.get());
    // The box in twips and its surface in pixels must agree: LoadPreview takes the size from the
    // box, while Render copies from the surface.
    Open.Move(Open.left(), Open.top(), ui::ToTwips(w), ui::ToTwips(h));
    Open.surface().Resize(w, h);
    BitBlt(Open.surface().dc(), 0, 0, w, h, dc.get(), 0, 0, SRCCOPY);
    SelectObject(dc.get(), old);
    return true;
}

void WallpaperPage::LoadPreview(bool fromFileList) {
    // Whatever is loaded now takes the place of the prepared picture, so a later PageShown must
    // not load over it.
    previewPending_ = false;
    ui::Hourglass wait;
    image_.visible = false;
    if (fromFileList) {
        const std::wstring name = WallFile1.fileName();
        // With no file selected the picture in the preview stays, and only its visibility is
        // restored.
        if (name.empty()) {
            image_.visible = true;
            return;
        }
        Get<ui::TextBox>(L"WallBMPFilename").SetText(WithBackslash(WallFile1.path()) + name);
    }
    const std::wstring path = Get<ui::TextBox>(L"WallBMPFilename").text();
    const std::wstring kind = LastThree(path);
    if (kind == L"BMP") {
        // A file that cannot be read leaves the earlier picture.
        if (LoadBitmapFile(path)) previewOf_ = path;
    } else if (kind == L"JPG" || kind == L"GIF") {
        // What the preview holds now is not this file's picture unless it was decoded.
        previewOf_ = importPicture && importPicture(kind, Open, path) ? path : std::wstring();
    }

    // The box's size, not its bitmap's: pixels that are not square widen the box alone.
    const int w = ui::ToPixels(Open.width()), h = ui::ToPixels(Open.height());
    // The picture shrinks by the same factor as the screen: 800 pixels at 15 twips are 12000
    // twips, and divided by 8.46 they take about 1419 in the model.
    image_.width = ui::ToTwips(w) / PreviewScale;
    image_.height = ui::ToTwips(h) / PreviewScale;
    Get<ui::Label>(L"WallImgSize", 0).SetCaption(std::to_wstring(w));
    Get<ui::Label>(L"WallImgSize", 1).SetCaption(std::to_wstring(h));
    // The picture may be pushed off the top left edge by up to its whole size.
    Get<ui::ScrollBar>(L"WallHScroll1").SetRange(-w, Get<ui::ScrollBar>(L"WallHScroll1").max());
    Get<ui::ScrollBar>(L"WallVScroll1").SetRange(-h, Get<ui::ScrollBar>(L"WallVScroll1").max());

    if (fromFileList) {
        // Picking a file while "none" is chosen means a picture is wanted after all, so the
        // placement moves to centred. Tiled and free placement keep their settings.
        if (placement() == kNone) {
            Placement().Select(kCentre);
            PlacementChosen(kCentre);
        } else if (placement() == kCentre) {
            CentrePicture();
        }
    }
    image_.visible = true;
    Render();
}

void WallpaperPage::BarChanged(bool horizontal) {
    const double tpp = ui::TwipsPerPixel();
    ui::ScrollBar& bar = Get<ui::ScrollBar>(horizontal ? L"WallHScroll1" : L"WallVScroll1");
    // From screen pixels to model twips: a bar at 100, with 15 twips to the pixel and a scale of
    // 8.46, puts the picture about 177 twips from the edge.
    const double at = bar.value() * tpp / PreviewScale;
    (horizontal ? image_.left : image_.top) = at;
    // Converted back to screen pixels, since Apply reads the origin from this caption.
    Get<ui::Label>(L"WallPosXY", horizontal ? 0 : 1).SetCaption(std::to_wstring(WholePart(at * PreviewScale / tpp)));
    Render();
}

void WallpaperPage::DragTo(double x, double y) {
    // Dragging counts only in free placement and with a file named; the square that stands for
    // "none" cannot be moved.
    if (placement() != kFree || Get<ui::TextBox>(L"WallBMPFilename").text().empty()) return;
    // The pointer holds the picture by its middle. With the pointer at 500 and a picture 1419
    // twips wide, left becomes about -209, which sets the bar to -118 screen pixels.
    image_.left = x - image_.width / 2;
    image_.top = y - image_.height / 2;
    const double tpp = ui::TwipsPerPixel();
    Get<ui::ScrollBar>(L"WallHScroll1").SetValue(static_cast<int>(std::lround(image_.left * PreviewScale / tpp)));
    Get<ui::ScrollBar>(L"WallVScroll1").SetValue(static_cast<int>(std::lround(image_.top * PreviewScale / tpp)));
    // The bars hold the place, within their ranges.
    BarChanged(true);
    // Both calls overwrite the place computed above with the one the bars accepted, which also
    // snaps it to whole screen pixels and brings the labels up to date.
    BarChanged(false);
}

void WallpaperPage::Render() {
    ui::Surface& s = WallPicture1.surface();
    s.Clear();
    const int srcW = Open.surface().width(), srcH = Open.surface().height();
    if (image_.visible && srcW > 0 && srcH > 0 && Open.surface().dc()) {
        const int x = ui::ToPixels(image_.left), y = ui::ToPixels(image_.top);
        // A very small picture could shrink to nothing in the model, so at least one pixel is
        // drawn.
        const int w = std::max(1, ui::ToPixels(image_.width)), h = std::max(1, ui::ToPixels(image_.height));
        SetStretchBltMode(s.dc(), HALFTONE);
        SetBrushOrgEx(s.dc(), 0, 0, nullptr);
        // Tiles under 4 pixels are drawn as one single copy: filling a model of some 227 x 127
        // pixels with 1 x 1 tiles would take nearly 29,000 stretch calls.
        if (placement() == kTile && w >= 4 && h >= 4) {
            // Tiled, as the desktop will show it: copies from the top left corner on.
            for (int ty = 0; ty < s.height(); ty += h)
                for (int tx = 0; tx < s.width(); tx += w)
                    StretchBlt(s.dc(), tx, ty, w, h, Open.surface().dc(), 0, 0, srcW, srcH, SRCCOPY);
        } else {
            StretchBlt(s.dc(), x, y, w, h, Open.surface().dc(), 0, 0, srcW, srcH, SRCCOPY);
        }
    }
    WallPicture1.Refresh();
}

void WallpaperPage::DriveChanged() { lists_.DriveChanged(); }

void WallpaperPage::SayDriveRefused(const std::wstring& error) {
    host::prompts().ShowMessage(form_.hwnd(), error, kDialogCaption, MB_OK | MB_ICONEXCLAMATION);
}

void WallpaperPage::DriveRefused(const std::wstring& error) {
    SayDriveRefused(error);
    // The list goes back to the directory list's drive.
    const std::wstring dir = WallDir1.path();
    // Only a path that begins with a drive letter and a colon gives a drive to return to; for any
    // other the list stays as it is.
    if (dir.size() >= 2 && dir[1] == L':') lists_.Quietly([&] { WallDrive1.SetDrive(dir[0]); });
}

std::wstring WallpaperPage::SaveImported() {
    // The picture as the preview shows it: at the box's size, widened where its pixels are.
    const std::string bytes = BmpBytes(Open.surface().dc(), Open.surface().width(), Open.surface().height(),
                                       ui::ToPixels(Open.width()), ui::ToPixels(Open.height()));
    // An empty result tells Apply that there is no file to use, here as well as when neither
    // folder could be written.
    if (bytes.empty()) return {};
    // All or nothing: the file the desktop names now stays whole until the new one is.
    const std::wstring inProgramDir = WithBackslash(ProgramDir()) + kImportedWallpaperName;
    if (WriteFileAtomic(inProgramDir, bytes)) return inProgramDir;
    // A read-only install folder: the user's own folder instead, never a file that isn't there.
    const std::wstring dir = UserDataDir();
    if (!dir.empty()) {
        const std::wstring inUserDir = WithBackslash(dir) + kImportedWallpaperName;
        if (WriteFileAtomic(inUserDir, bytes)) return inUserDir;
    }
    return {};
}

void WallpaperPage::Apply() {
    // If the page was never shown, its picture is still unread and the labels do not yet hold the
    // saved origin. Without this call a saved free placement would be stored as the corner, and a
    // JPEG or GIF could be refused as not decoded.
    PageShown();
    const std::wstring kind = LastThree(Get<ui::TextBox>(L"WallBMPFilename").text());
    // A JPEG or GIF is applied as its decoded picture, never as whatever the preview held.
    if ((kind == L"JPG" || kind == L"GIF") && previewOf_ != Get<ui::TextBox>(L"WallBMPFilename").text()) {
        host::prompts().ShowMessage(form_.hwnd(), kNotDecoded, kDialogCaption, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (placement() == kCentre) {
        Get<ui::Label>(L"WallPosXY", 0).SetCaption(L"0");
        Get<ui::Label>(L"WallPosXY", 1).SetCaption(L"0");
    }
    const bool tile = placement() == kTile;
    if (kind == L"JPG" || kind == L"GIF") {
        const std::wstring written = SaveImported();
        // Nothing could be written: the wallpaper stays as it is.
        if (written.empty()) return;
        // From here on the box names the converted BMP, so applying again uses that file directly
        // and skips the conversion.
        Get<ui::TextBox>(L"WallBMPFilename").SetText(written);
    }
    const std::wstring file = TrimSpaces(Get<ui::TextBox>(L"WallBMPFilename").text());
    Get<ui::TextBox>(L"WallBMPFilename").SetText(file);

    host::DesktopSettings& d = host::desktop();
    // Sets the wallpaper and saves its name. The change is announced only by the second call
    // below, after tiling and origin are stored, so that programs told of it find the new
    // placement.
    d.SetWallpaper(file, SPIF_UPDATEINIFILE);
    auto origin = [this](int i) {
        std::wstring v = Get<ui::Label>(L"WallPosXY", i).caption();
        // Marks a free placement at 0 so that it is not taken for centred later: a picture at 0
        // and 40 is stored as -1 and 40, and Prepare reads it back as free at 0 and 40.
        if (placement() == kFree && v == L"0") v = L"-1";
        return v;
    };
    // The writes stop at the first that fails, and then the change is not announced.
    if (d.WriteUserText(kDesktopKey, L"TileWallpaper", tile ? L"1" : L"0") &&
        d.WriteUserText(kDesktopKey, L"WallpaperOriginX", origin(0)) &&
        d.WriteUserText(kDesktopKey, L"WallpaperOriginY", origin(1)))
        d.SetWallpaper(file, SPIF_SENDCHANGE);
    // The directory is remembered only once a wallpaper has been applied; Prepare otherwise takes
    // the lists back to the earlier one.
    WallPaperDir = WallDir1.path();
}

}  // namespace kesomaru
