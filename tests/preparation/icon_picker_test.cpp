// The icon picker, driven inside its own modal loop by a thread timer that runs one step
// per tick, over a directory of small icon and member information files of its own.
#include "character/patrol_state.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/test_host.h"
#include "preparation/icon_picker.h"
#include "preparation/preparation_state.h"
#include "support/laid_out.h"
#include "support/fixture_files.h"
#include "support/modal_script.h"
#include "support/picture_files.h"
#include "support/reset_state.h"
#include "support/window_shot.h"
#include "ui/fonts.h"
#include "ui/form.h"
#include "ui/picture_pixels.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

using Step = std::function<void(TovuriB&)>;
using Script = ModalRun;

// Opens the picker and runs the steps; the picker must be closed by the last one.
Script RunPicker(const std::vector<Step>& steps, HICON icon = nullptr) {
    return RunModalSteps<TovuriB>(&IconPickerForm, steps, [&] { ShowIconPicker(icon); },
                                  [](TovuriB& f) { f.EndModal(ui::kCancel); }, {.onlyWhileVisible = true});
}

void Click(HWND h) { PostMessageW(h, BM_CLICK, 0, 0); }

std::wstring Lower(std::wstring s) {
    CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

// Picks a file in the file list, as a click on it does.
void Pick(TovuriB& b, const std::wstring& name) {
    const int i = IndexOf(b.IconFile1, name);
    ASSERT_GE(i, 0) << "not listed: " << WideToUtf8(name);
    b.IconFile1.SetListIndex(i);
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot write the fixture";
    DWORD n = 0;
    WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    CloseHandle(h);
}

// A 32 x 32 icon of one colour, 32 bits a pixel, all of it opaque.
std::string IconBytes(COLORREF color) {
    auto put16 = [](std::string& s, unsigned v) { s += static_cast<char>(v & 0xFF), s += static_cast<char>(v >> 8); };
    auto put32 = [&](std::string& s, unsigned v) { put16(s, v & 0xFFFF), put16(s, v >> 16); };
    const unsigned pixels = 32 * 32 * 4, mask = 32 * 4, image = 40 + pixels + mask;
    std::string s;
    put16(s, 0), put16(s, 1), put16(s, 1);                      // icon file, one image
    s += '\x20', s += '\x20', s += '\0', s += '\0';             // 32 x 32, no palette
    put16(s, 1), put16(s, 32), put32(s, image), put32(s, 22);  // planes, bits, size, offset
    put32(s, 40), put32(s, 32), put32(s, 64), put16(s, 1), put16(s, 32);
    for (int i = 0; i < 6; ++i) put32(s, 0);
    for (unsigned i = 0; i < 32 * 32; ++i) {
        s += static_cast<char>(GetBValue(color)), s += static_cast<char>(GetGValue(color));
        s += static_cast<char>(GetRValue(color)), s += '\xFF';
    }
    s.append(mask, '\0');
    return s;
}

std::string Sjis(const std::wstring& text) {
    std::string bytes;
    EXPECT_TRUE(ToAnsiExact(text, bytes));
    return bytes;
}

const wchar_t kLoadCaption[] = L"新入隊員ｱｲｺﾝの選択";
const wchar_t kIconCaption[] = L"ｱﾆﾒｰｼｮﾝｱｲｺﾝの選択";

// The box for a missing icon file of frame "１" or "２".
std::wstring NotFoundText(const wchar_t* frame, const std::wstring& path) {
    return std::wstring(frame) + L"番目のアイコンファイルが見つかりません！\r\r" + path +
           L"\r\r隊員情報ﾌｧｲﾙ作成後に削除か移動か名前変更された可能性があります。\r\r"
           L"再度アイコンファイルを設定し隊員情報ﾌｧｲﾙを作成し直して下さい！";
}

// icons: XYZ1.ICO, XYZ2.ico, LONE1.ico (no partner), BAD.ico (no icon), member.ici (names
//        XYZ1.ICO and XYZ2.ico), gone.ici (names two icons that are not there)
// plain: A.ico and nothing else
class IconPicker : public ::testing::Test {
protected:
    void SetUp() override {
        DropQuitMessages();
        ResetState();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        wchar_t full[MAX_PATH] = {};
        GetLongPathNameW(temp, full, MAX_PATH);
        root = std::wstring(full) + L"kip" + std::to_wstring(GetCurrentProcessId());
        RemoveTree(root);
        icons = root + L"\\icons";
        plain = root + L"\\plain";
        pics = root + L"\\pics";
        shimeji = root + L"\\img";
        for (const std::wstring& d : {root, icons, plain, pics, shimeji}) CreateDirectoryW(d.c_str(), nullptr);
        const auto solid = [](std::uint32_t argb) { return [argb](int, int) { return argb; }; };
        WriteFileBytes(pics + L"\\FOX1.png", PngBytes(32, 32, solid(0xFFFF0000u)));
        WriteFileBytes(pics + L"\\FOX2.png", PngBytes(48, 24, solid(0xFF0000FFu)));
        WriteFileBytes(pics + L"\\BIG.png", PngBytes(129, 129, solid(0xFFFF0000u)));
        WriteFileBytes(pics + L"\\WIDE.bmp", BmpBytes(40, 20, [](int x, int) { return x < 20 ? 0xFFFFFFu : 0x00FF00u; }));
        // An image set facing left: each frame drawn in its left column only.
        for (int n = 1; n <= 3; ++n)
            WriteFileBytes(shimeji + L"\\shime" + std::to_wstring(n) + L".png",
                           PngBytes(16, 16, [n](int x, int) { return x == 0 ? 0xFF000000u | (n * 60u) << 8 : 0u; }));
        WriteBytes(icons + L"\\XYZ1.ICO", IconBytes(RGB(255, 0, 0)));
        WriteBytes(icons + L"\\XYZ2.ico", IconBytes(RGB(0, 0, 255)));
        WriteBytes(icons + L"\\LONE1.ico", IconBytes(RGB(0, 255, 0)));
        WriteBytes(icons + L"\\BAD.ico", "not an icon at all");
        WriteBytes(plain + L"\\A.ico", IconBytes(RGB(255, 255, 0)));
        WriteBytes(icons + L"\\member.ici",
                   Sjis(L"[Kesomaru IconIniformation]\r\nVertion=Version 1.2\r\n\r\n[Files]\r\nIcon1=" + icons +
                        L"\\XYZ1.ICO\r\nIcon2=" + icons +
                        L"\\XYZ2.ico\r\n\r\n[Control]\r\nMove=3\r\nAnimate=25\r\n\r\n"
                        L"[Profile]\r\nName=ポチ\r\nMessage=ワン！ ﾎﾟﾁ\r\nWork=4\r\nSound=C:\\音\\bow.wav\r\n"));
        WriteBytes(icons + L"\\gone.ici", Sjis(L"[Files]\r\nIcon1=" + root + L"\\gone\\G1.ico\r\nIcon2=" + root +
                                               L"\\gone\\G2.ico\r\n[Control]\r\nMove=9\r\n"));
        AnimeIcoDir = icons;
        ProfileNewIcons[0] = ProfileNewIcons[1] = L"";
        PickerCancelled = L"False";
        original = Members[6];
    }
    void TearDown() override {
        if (TovuriB* b = IconPickerForm()) b->EndModal(ui::kCancel);
        RemoveTree(root);
    }

    void ExpectMemberUnchanged() {
        const MemberProfile& m = Members[6];
        EXPECT_EQ(m.SpeedMove, original.SpeedMove);
        EXPECT_EQ(m.SpeedSecnd, original.SpeedSecnd);
        EXPECT_EQ(m.Name, original.Name);
        EXPECT_EQ(m.Message, original.Message);
        EXPECT_EQ(m.TokuiWaza, original.TokuiWaza);
        EXPECT_EQ(m.Soundfile, original.Soundfile);
    }

    std::wstring root, icons, plain, pics, shimeji;
    MemberProfile original;
    TestHost host;
};

// Where the controls are, their texts and fonts, and what the picker opens with.
TEST_F(IconPicker, OpensLaidOutWithTheStoredIcons) {
    ProfileNewIcons[0] = icons + L"\\XYZ1.ICO";
    ProfileNewIcons[1] = root + L"\\gone\\G2.ico";  // no box at opening: the path shows, no picture
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    const Script script = RunPicker({[&](TovuriB& b) {
        EXPECT_TRUE(b.modal());
        EXPECT_EQ(b.Caption(), kLoadCaption);
        EXPECT_EQ(PickerCancelled, L"True");
        EXPECT_EQ(b.ActiveIconSlot(), 0);
        EXPECT_EQ(b.IconName(0).text(), ProfileNewIcons[0]);
        EXPECT_NE(b.IconImage(0).picture(), nullptr);
        EXPECT_EQ(b.IconName(1).text(), ProfileNewIcons[1]);
        EXPECT_EQ(b.IconImage(1).picture(), nullptr);
        EXPECT_TRUE(host.boxes.empty());
        ASSERT_EQ(b.Get<ui::ComboBox>(L"IconPtnList").listCount(), 4);
        EXPECT_EQ(b.Get<ui::ComboBox>(L"IconPtnList").itemText(0), L"ｱｲｺﾝﾌｧｲﾙ(*.ico)");
        EXPECT_EQ(b.Get<ui::ComboBox>(L"IconPtnList").itemText(1), L"隊員情報ﾌｧｲﾙ(*.ici)");
        EXPECT_EQ(b.Get<ui::ComboBox>(L"IconPtnList").itemText(2), L"全てのﾌｧｲﾙ(*.*)");
        EXPECT_EQ(b.Get<ui::ComboBox>(L"IconPtnList").itemText(3), L"画像ファイル (*.png;*.bmp)");

        RECT r;
        GetWindowRect(b.hwnd(), &r);
        EXPECT_EQ(r.right - r.left, ui::ToPixels(b.Width()));
        EXPECT_GE(r.right - r.left, ui::ToPixels(6015));
        EXPECT_GE(r.bottom - r.top, ui::ToPixels(4440));
        EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
        const LONG_PTR style = GetWindowLongPtrW(b.hwnd(), GWL_STYLE);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        const HWND owner = GetWindow(b.hwnd(), GW_OWNER);
        EXPECT_TRUE(owner && !IsWindowVisible(owner)) << "no task bar button";
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(b.hwnd(), WM_GETICON, ICON_BIG, 0)), icon);

        // Every control, in the frame (60, 0) that fills the window; the drive and directory
        // lists keep the form's own font.
        const double fx = 60, fy = 0;
        const Placed placed[] = {
            {L"TovuriIconF", -1, fx, fy, 5895, 4335, L"", 0, 0},
            {L"IconDrive1", -1, fx + 180, fy + 240, 2655, -1, nullptr, 0, 1},
            {L"IconDir1", -1, fx + 180, fy + 600, 2655, 1605, nullptr, 0, 2},
            {L"IconPtnList", -1, fx + 3000, fy + 240, 2715, -1, nullptr, 9.75, 3},
            {L"IconFile1", -1, fx + 3000, fy + 600, 2715, 1620, nullptr, 9.75, 4},
            {L"IconImage", 0, fx + 300, fy + 2340, 540, 540, nullptr, 0, -1},
            {L"IconImage", 1, fx + 300, fy + 3000, 540, 540, nullptr, 0, -1},
            {L"IconName", 0, fx + 960, fy + 2520, 4695, 330, nullptr, 11.25, 5},
            {L"IconName", 1, fx + 960, fy + 3180, 4695, 330, nullptr, 11.25, 6},
            {L"TovuriIconBTN", 1, fx + 300, fy + 3720, 1155, 375, L"&OK", 11.25, 7},
            {L"TovuriIconBTN", 2, fx + 1620, fy + 3720, 1155, 375, L"ｷｬﾝｾﾙ", 11.25, 8},
            {L"TovuriIconBTN", 3, fx + 4500, fy + 3720, 1155, 375, L"ﾍﾙﾌﾟ(&H)", 11.25, 9},
        };
        ExpectLaidOut(b, placed);
        for (const Placed& c : placed) {
            if (c.points == 0) continue;
            LOGFONTW lf{};
            GetObjectW(reinterpret_cast<HFONT>(SendMessageW(b.Get<ui::Windowed>(c.name, c.index).hwnd(), WM_GETFONT, 0, 0)),
                       sizeof lf, &lf);
            EXPECT_EQ(std::wstring(lf.lfFaceName), ui::ResolveFontFace(L"ＭＳ ゴシック").face) << c.index;
        }
        EXPECT_TRUE(b.TovuriIconBTN(1).isDefault());
        EXPECT_TRUE(b.TovuriIconBTN(2).isCancel());
        // The first icon drawn stretched over the whole image, inside a black border.
        RedrawWindow(b.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC dc = GetDC(b.hwnd());
        const BorderedImage& first = b.IconImage(0);
        const int x = ui::ToPixels(first.left()), y = ui::ToPixels(first.top()), side = ui::ToPixels(first.width());
        EXPECT_EQ(GetPixel(dc, x, y + side / 2), RGB(0, 0, 0)) << "border";
        EXPECT_EQ(GetPixel(dc, x + 2, y + 2), RGB(255, 0, 0)) << "stretched to the corner";
        EXPECT_EQ(GetPixel(dc, x + side - 3, y + side - 3), RGB(255, 0, 0));
        ReleaseDC(b.hwnd(), dc);

        if (const char* shot = std::getenv("KESOMARU_PICKER_SHOT"); shot && *shot) SaveWindowShot(b.hwnd(), shot);
        Click(b.TovuriIconBTN(2).hwnd());
    }}, icon);
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
    EXPECT_EQ(IconPickerForm(), nullptr);
}

// The remembered directory opens with the member information files when it has some,
// else with the icon files; a directory that is gone leaves the process's own.
TEST_F(IconPicker, OpensInTheRememberedDirectoryWithTheFittingFilter) {
    // The process's own directory: where the picker goes when the remembered one is gone.
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(plain.c_str()));
    struct Case {
        std::wstring remembered, shown;
        int pattern;
        std::vector<std::wstring> files;
    };
    const Case cases[] = {
        {icons, icons, 1, {L"gone.ici", L"member.ici"}},
        {plain, plain, 0, {L"A.ico"}},
        {root + L"\\gone", plain, 0, {L"A.ico"}},
        {L"", plain, 0, {L"A.ico"}},
        {pics, pics, 3, {L"BIG.png", L"FOX1.png", L"FOX2.png", L"WIDE.bmp"}},  // pictures alone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(WideToUtf8(c.remembered));
        AnimeIcoDir = c.remembered;
        const Script script = RunPicker({[&](TovuriB& b) {
            EXPECT_EQ(Lower(b.IconDir1.path()), Lower(c.shown));
            EXPECT_EQ(b.IconFile1.path(), b.IconDir1.path());
            EXPECT_EQ(b.IconDrive1.drive(), Lower(c.shown.substr(0, 1))[0]);
            EXPECT_EQ(b.Get<ui::ComboBox>(L"IconPtnList").listIndex(), c.pattern);
            const wchar_t* const patterns[] = {L"*.ico", L"*.ici", L"*.*", L"*.png;*.bmp"};
            EXPECT_EQ(b.IconFile1.pattern(), patterns[c.pattern]);
            EXPECT_EQ(b.IconFile1.items(), c.files);
            // Each filter of the list.
            for (int i = 3; i >= 0; --i) {
                b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(i);
                EXPECT_EQ(b.IconFile1.pattern(), patterns[i]);
            }
            Click(b.TovuriIconBTN(2).hwnd());
        }});
        EXPECT_EQ(script.ran, 1);
        EXPECT_FALSE(script.gaveUp);
        EXPECT_TRUE(host.boxes.empty());
        EXPECT_EQ(AnimeIcoDir, c.remembered) << "kept when cancelled";
    }
    SetCurrentDirectoryW(before);
}

// XYZ1.ICO picked for the first frame brings XYZ2.ico into the second; picked for the
// second frame, it goes there alone.
TEST_F(IconPicker, TheFirstOfAPairBringsItsPartner) {
    struct Case {
        int slot;
        std::wstring name0, name1;
    };
    const Case cases[] = {
        {0, icons + L"\\XYZ1.ICO", icons + L"\\XYZ2.ico"},
        {1, L"keep me", icons + L"\\XYZ1.ICO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const Script script = RunPicker({[&](TovuriB& b) {
                                             b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(0);
                                             b.IconName(0).SetText(L"keep me");
                                             b.IconName(c.slot).Focus();
                                         },
                                         [&](TovuriB& b) {
                                             EXPECT_EQ(b.ActiveIconSlot(), c.slot);
                                             Pick(b, L"XYZ1.ICO");
                                             EXPECT_EQ(b.Caption(), kIconCaption);
                                             EXPECT_EQ(b.IconName(0).text(), c.name0);
                                             EXPECT_EQ(b.IconName(1).text(), c.name1);
                                             EXPECT_NE(b.IconImage(1).picture(), nullptr);
                                             EXPECT_EQ(b.IconImage(0).picture() != nullptr, c.slot == 0);
                                             Click(b.TovuriIconBTN(2).hwnd());
                                         }});
        EXPECT_EQ(script.ran, 2);
        EXPECT_FALSE(script.gaveUp);
        EXPECT_TRUE(host.boxes.empty());
    }
}

// A click on an image gives its field the focus, and with it the next icon; the field's
// text is selected whole.
TEST_F(IconPicker, AClickOnAnImageMakesItsFrameTheActiveOne) {
    const Script script = RunPicker({[&](TovuriB& b) {
                                         b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(0);
                                         b.IconName(1).SetText(L"old path");
                                         // To the window the pointer is over there, as a real click goes:
                                         // the frame lies over the image and lets it through.
                                         POINT p{ui::ToPixels(b.IconImage(1).left() + 270),
                                                 ui::ToPixels(b.IconImage(1).top() + 270)};
                                         ClientToScreen(b.hwnd(), &p);
                                         const HWND under = WindowFromPoint(p);
                                         EXPECT_EQ(under, b.hwnd());
                                         ScreenToClient(under, &p);
                                         const LPARAM at = MAKELPARAM(p.x, p.y);
                                         PostMessageW(under, WM_LBUTTONDOWN, MK_LBUTTON, at);
                                         PostMessageW(under, WM_LBUTTONUP, 0, at);
                                     },
                                     [&](TovuriB& b) {
                                         EXPECT_EQ(b.ActiveIconSlot(), 1);
                                         EXPECT_TRUE(b.IconName(1).HasFocus());
                                         DWORD start = 1, end = 0;
                                         SendMessageW(b.IconName(1).hwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                                      reinterpret_cast<LPARAM>(&end));
                                         EXPECT_EQ(start, 0u);
                                         EXPECT_EQ(end, 8u);
                                     },
                                     [&](TovuriB& b) { Click(b.TovuriIconBTN(2).hwnd()); }});
    EXPECT_EQ(script.ran, 3);
    EXPECT_FALSE(script.gaveUp);
}

// A "1" file without its partner: the first frame is set, the box names the second, and
// the second field is emptied.
TEST_F(IconPicker, AMissingPartnerIsReportedAndItsFieldEmptied) {
    const Script script = RunPicker({[&](TovuriB& b) {
        b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(0);
        Pick(b, L"XYZ2.ico");  // the second field is active only after a focus: this goes to the first
        EXPECT_EQ(b.IconName(0).text(), icons + L"\\XYZ2.ico");
        b.IconName(1).SetText(L"C:\\before.ico");
        Pick(b, L"LONE1.ico");
        EXPECT_EQ(b.IconName(0).text(), icons + L"\\LONE1.ico");
        EXPECT_NE(b.IconImage(0).picture(), nullptr);
        EXPECT_EQ(b.IconName(1).text(), L"");
        EXPECT_EQ(b.IconImage(1).picture(), nullptr);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, NotFoundText(L"２", icons + L"\\LONE2.ico"));
        EXPECT_EQ(host.boxes[0].title, kIconCaption);
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        Click(b.TovuriIconBTN(2).hwnd());
    }});
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
}

// A file that is no icon: the "ERR:" box, and the click ends with the field as it was.
TEST_F(IconPicker, AFileThatIsNoIconGivesTheErrorBox) {
    const Script script = RunPicker({[&](TovuriB& b) {
        b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(0);
        b.IconName(0).SetText(L"C:\\before.ico");
        Pick(b, L"BAD.ico");
        EXPECT_EQ(b.IconName(0).text(), L"C:\\before.ico");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text.rfind(L"ERR:", 0), 0u) << WideToUtf8(host.boxes[0].text);
        EXPECT_NE(host.boxes[0].text.find(L"  "), std::wstring::npos);
        EXPECT_EQ(host.boxes[0].title, kAppTitle);
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        Click(b.TovuriIconBTN(2).hwnd());
    }});
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
}

// A member information file picked and OK: its icons and all of its member.
TEST_F(IconPicker, AMemberFileAndOkLoadTheWholeMember) {
    const Script script = RunPicker({[&](TovuriB& b) {
        Pick(b, L"member.ici");
        EXPECT_EQ(b.Caption(), kLoadCaption);
        EXPECT_EQ(b.IconName(0).text(), icons + L"\\XYZ1.ICO");
        EXPECT_EQ(b.IconName(1).text(), icons + L"\\XYZ2.ico");
        EXPECT_NE(b.IconImage(0).picture(), nullptr);
        EXPECT_NE(b.IconImage(1).picture(), nullptr);
        ExpectMemberUnchanged();  // read only at OK
        Click(b.TovuriIconBTN(1).hwnd());
    }});
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(PickerCancelled, L"False");
    EXPECT_EQ(IconPickerForm(), nullptr);
    EXPECT_EQ(ProfileNewIcons[0], icons + L"\\XYZ1.ICO");
    EXPECT_EQ(ProfileNewIcons[1], icons + L"\\XYZ2.ico");
    const MemberProfile& m = Members[6];
    EXPECT_EQ(m.SpeedMove, 3);
    EXPECT_EQ(m.SpeedSecnd, 25);
    EXPECT_EQ(m.Name, L"ポチ");
    EXPECT_EQ(m.Message, L"ワン！ ﾎﾟﾁ");
    EXPECT_EQ(m.TokuiWaza, L"4");
    EXPECT_EQ(m.Soundfile, L"C:\\音\\bow.wav");
    EXPECT_EQ(Lower(AnimeIcoDir), Lower(icons));
}

// The member information file picked, then the filter switched and an icon picked: OK
// takes the icons only.
TEST_F(IconPicker, AnIconPickedAfterAMemberFileTakesOnlyTheIcons) {
    AnimeIcoDir = root;  // another directory: OK remembers the one shown
    const Script script = RunPicker({[&](TovuriB& b) {
        const std::wstring error = b.IconDir1.SetPath(icons);
        EXPECT_EQ(error, L"");
        b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(1);
        Pick(b, L"member.ici");
        b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(0);
        Pick(b, L"LONE1.ico");
        host.boxes.clear();  // its missing partner
        b.IconName(1).SetText(L"  " + icons + L"\\XYZ2.ico ");
        Click(b.TovuriIconBTN(1).hwnd());
    }});
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(PickerCancelled, L"False");
    EXPECT_EQ(ProfileNewIcons[0], icons + L"\\LONE1.ico");
    EXPECT_EQ(ProfileNewIcons[1], icons + L"\\XYZ2.ico") << "trimmed";
    ExpectMemberUnchanged();
    EXPECT_EQ(Lower(AnimeIcoDir), Lower(icons));
}

// A member information file whose icons are gone: a box for each frame, both emptied, and
// OK refuses until icons are chosen.
TEST_F(IconPicker, AMemberFileWithItsIconsGone) {
    const Script script = RunPicker({[&](TovuriB& b) {
        b.IconName(0).SetText(L"x");
        b.IconName(1).SetText(L"y");
        Pick(b, L"gone.ici");
        ASSERT_EQ(host.boxes.size(), 2u);
        EXPECT_EQ(host.boxes[0].text, NotFoundText(L"１", root + L"\\gone\\G1.ico"));
        EXPECT_EQ(host.boxes[1].text, NotFoundText(L"２", root + L"\\gone\\G2.ico"));
        EXPECT_EQ(host.boxes[1].title, kLoadCaption);
        EXPECT_EQ(b.IconName(0).text(), L"");
        EXPECT_EQ(b.IconName(1).text(), L"");
        Click(b.TovuriIconBTN(1).hwnd());
    },
                                     [&](TovuriB& b) {
                                         ASSERT_EQ(host.boxes.size(), 3u);
                                         EXPECT_EQ(host.boxes[2].text, L"1 番目のアイコンがセットされていません！");
                                         EXPECT_EQ(host.boxes[2].title, kAppTitle);
                                         EXPECT_EQ(PickerCancelled, L"True");
                                         Click(b.TovuriIconBTN(2).hwnd());
                                     }});
    EXPECT_EQ(script.ran, 2);
    EXPECT_FALSE(script.gaveUp);
    ExpectMemberUnchanged();
    EXPECT_EQ(ProfileNewIcons[0], L"");
}

// A member information file that cannot be read (here: held open by an editor) is a
// failed read, shown with the system's text, at the click and at OK; nothing changes and
// the picker stays open.
TEST_F(IconPicker, AMemberFileThatCannotBeReadChangesNothing) {
    const std::wstring ici = icons + L"\\member.ici";
    HANDLE lock = INVALID_HANDLE_VALUE;
    auto hold = [&] {
        lock = CreateFileW(ici.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    };
    auto release = [&] {
        if (lock != INVALID_HANDLE_VALUE) CloseHandle(lock);
        lock = INVALID_HANDLE_VALUE;
    };
    auto expectReadFailure = [&] {
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text.rfind(L"ERR:" + std::to_wstring(ERROR_SHARING_VIOLATION) + L"  ", 0), 0u)
            << WideToUtf8(host.boxes[0].text);
        EXPECT_EQ(host.boxes[0].title, kAppTitle);
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        host.boxes.clear();
    };
    const Script script = RunPicker({[&](TovuriB& b) {
        b.IconName(0).SetText(L"x");
        b.IconName(1).SetText(L"y");
        hold();
        Pick(b, L"member.ici");
        expectReadFailure();
        EXPECT_EQ(b.IconName(0).text(), L"x");
        EXPECT_EQ(b.IconName(1).text(), L"y");
        // Read at the click, gone locked before OK.
        release();
        Pick(b, L"gone.ici");
        host.boxes.clear();
        Pick(b, L"member.ici");
        EXPECT_TRUE(host.boxes.empty());
        hold();
        b.Ok();
        expectReadFailure();
        EXPECT_TRUE(b.visible()) << "stays open";
        EXPECT_EQ(PickerCancelled, L"True");
        release();
        Click(b.TovuriIconBTN(2).hwnd());
    }});
    release();
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
    ExpectMemberUnchanged();
    EXPECT_EQ(ProfileNewIcons[0], L"");
}

// Paths from a member information file: one on another computer is opened only when the
// user allows it (asked once per computer), one naming a device is a missing file.
TEST_F(IconPicker, PathsOnAnotherComputerOrADeviceFromAMemberFile) {
    const std::wstring ask = L"別のコンピューター（KESOHOST）のファイルを開きます。よろしいですか？";
    WriteBytes(icons + L"\\remote.ici", Sjis(L"[Files]\r\nIcon1=\\\\KESOHOST\\share\\r1.ico\r\n"
                                             L"Icon2=//kesohost/share/r2.ico\r\n[Profile]\r\nSound=\\\\KesoHost\\s\\a.wav\r\n"));
    WriteBytes(icons + L"\\sound.ici", Sjis(L"[Files]\r\nIcon1=" + icons + L"\\XYZ1.ICO\r\nIcon2=" + icons +
                                            L"\\XYZ2.ico\r\n[Profile]\r\nName=リモ\r\nSound=\\\\KESOHOST\\s\\bow.wav\r\n"));
    WriteBytes(icons + L"\\device.ici", Sjis(L"[Files]\r\nIcon1=\\\\.\\COM1\r\nIcon2=" + icons +
                                             L"\\XYZ2.ico\r\n[Profile]\r\nSound=\\\\.\\pipe\\x\r\n"));
    auto expectQuestion = [&](const TestHost::Box& box) {
        EXPECT_EQ(box.text, ask);
        EXPECT_EQ(box.title, kLoadCaption);
        EXPECT_EQ(box.flags & (MB_ICONMASK | MB_TYPEMASK), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
    };
    {
        SCOPED_TRACE("icons and sound on another computer, not allowed");
        host.answers = {IDNO};
        const Script script = RunPicker({[&](TovuriB& b) {
            b.IconName(0).SetText(L"x");
            b.IconName(1).SetText(L"y");
            Pick(b, L"remote.ici");
            ASSERT_EQ(host.boxes.size(), 1u) << "one question for the one computer";
            expectQuestion(host.boxes[0]);
            EXPECT_EQ(b.IconName(0).text(), L"");
            EXPECT_EQ(b.IconName(1).text(), L"");
            Click(b.TovuriIconBTN(2).hwnd());
        }});
        EXPECT_EQ(script.ran, 1);
    }
    for (const int answer : {IDYES, IDNO}) {
        SCOPED_TRACE(answer == IDYES ? "the sound allowed" : "the sound not allowed");
        host.boxes.clear();
        host.answers = {answer};
        const Script script = RunPicker({[&](TovuriB& b) {
            Pick(b, L"sound.ici");
            ASSERT_EQ(host.boxes.size(), 1u);
            expectQuestion(host.boxes[0]);
            EXPECT_EQ(b.IconName(0).text(), icons + L"\\XYZ1.ICO");
            Click(b.TovuriIconBTN(1).hwnd());
        }});
        EXPECT_EQ(script.ran, 1);
        EXPECT_EQ(host.boxes.size(), 1u) << "not asked again at OK";
        EXPECT_EQ(PickerCancelled, L"False");
        EXPECT_EQ(Members[6].Name, L"リモ");
        EXPECT_EQ(Members[6].Soundfile, answer == IDYES ? L"\\\\KESOHOST\\s\\bow.wav" : L"");
    }
    {
        SCOPED_TRACE("a device");
        host.boxes.clear();
        const Script script = RunPicker({[&](TovuriB& b) {
            b.IconName(0).SetText(L"x");
            Pick(b, L"device.ici");
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, NotFoundText(L"１", L"\\\\.\\COM1"));
            EXPECT_EQ(b.IconName(0).text(), L"");
            EXPECT_EQ(b.IconName(1).text(), icons + L"\\XYZ2.ico");
            // A device typed in by hand is no icon file either.
            b.IconName(0).SetText(L"\\\\.\\COM1");
            b.Ok();
            ASSERT_EQ(host.boxes.size(), 2u);
            EXPECT_EQ(host.boxes[1].text, L"1 番目のアイコンが見つかりません！\r\r\\\\.\\COM1");
            b.IconName(0).SetText(icons + L"\\XYZ1.ICO");
            b.Ok();
        }});
        EXPECT_EQ(script.ran, 1);
        EXPECT_EQ(PickerCancelled, L"False");
        EXPECT_EQ(Members[6].Soundfile, L"");
    }
}

// OK looks at both fields in order: empty (blanks only), or no ordinary file there.
TEST_F(IconPicker, OkRefusesFieldsWithoutAnIcon) {
    CreateDirectoryW((icons + L"\\dir.ico").c_str(), nullptr);
    WriteBytes(icons + L"\\hidden.ico", IconBytes(RGB(1, 2, 3)));
    SetFileAttributesW((icons + L"\\hidden.ico").c_str(), FILE_ATTRIBUTE_HIDDEN);
    const std::wstring good = icons + L"\\XYZ2.ico";
    struct Case {
        std::wstring field0, field1, text;
    };
    const Case cases[] = {
        {L"   ", good, L"1 番目のアイコンがセットされていません！"},
        {good, L"", L"2 番目のアイコンがセットされていません！"},
        {L" C:\\no\\such.ico", good, L"1 番目のアイコンが見つかりません！\r\r C:\\no\\such.ico"},
        {good, icons + L"\\dir.ico", L"2 番目のアイコンが見つかりません！\r\r" + icons + L"\\dir.ico"},
        {good, icons + L"\\hidden.ico", L"2 番目のアイコンが見つかりません！\r\r" + icons + L"\\hidden.ico"},
        {good, icons + L"\\*.ico", L"2 番目のアイコンが見つかりません！\r\r" + icons + L"\\*.ico"},
    };
    std::vector<Step> steps;
    for (const Case& c : cases)
        steps.push_back([&c, this](TovuriB& b) {
            host.boxes.clear();
            b.IconName(0).SetText(c.field0);
            b.IconName(1).SetText(c.field1);
            b.Ok();
            ASSERT_EQ(host.boxes.size(), 1u) << WideToUtf8(c.text);
            EXPECT_EQ(host.boxes[0].text, c.text);
            EXPECT_EQ(host.boxes[0].title, kAppTitle);
            EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            EXPECT_TRUE(b.visible()) << "stays open";
        });
    steps.push_back([](TovuriB& b) { Click(b.TovuriIconBTN(2).hwnd()); });
    const Script script = RunPicker(steps);
    EXPECT_EQ(script.ran, static_cast<int>(std::size(cases)) + 1);
    EXPECT_FALSE(script.gaveUp);
    EXPECT_EQ(PickerCancelled, L"True");
    EXPECT_EQ(ProfileNewIcons[0], L"");
    EXPECT_EQ(Lower(AnimeIcoDir), Lower(icons));
}

// A drive whose directory cannot be opened: the system's text in a box titled as the
// picker, and the drive list back on the drive shown.
TEST_F(IconPicker, ADriveThatCannotBeOpenedIsReportedAndTheListGoesBack) {
    // "z:" alone stands for the drive's own current directory, kept in "=Z:" while the
    // process's own lies on another drive.
    wchar_t before[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryW(plain.c_str()));
    ASSERT_TRUE(SetEnvironmentVariableW(L"=Z:", L"Z:\\no such directory kip"));
    bool tried = false;
    const Script script = RunPicker({[&](TovuriB& b) {
        const wchar_t shown = b.IconDrive1.drive();
        int z = -1;
        for (int i = 0; i < b.IconDrive1.listCount(); ++i)
            if (wcsncmp(b.IconDrive1.itemText(i).c_str(), L"z:", 2) == 0) z = i;
        if (z >= 0 && shown != L'z') {
            tried = true;
            // As a person picks it: the selection, then the list's notice to the form.
            SendMessageW(b.IconDrive1.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(z), 0);
            SendMessageW(b.hwnd(), WM_COMMAND, MAKEWPARAM(b.IconDrive1.id(), CBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(b.IconDrive1.hwnd()));
            EXPECT_EQ(host.boxes.size(), 1u);
            for (const TestHost::Box& box : host.boxes) {
                EXPECT_FALSE(box.text.empty());
                EXPECT_EQ(box.title, kLoadCaption);
                EXPECT_EQ(box.flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            }
            EXPECT_EQ(b.IconDrive1.drive(), shown);
            EXPECT_NE(b.IconDrive1.listIndex(), z);
            EXPECT_EQ(Lower(b.IconDir1.path()), Lower(icons));
        }
        Click(b.TovuriIconBTN(2).hwnd());
    }});
    SetEnvironmentVariableW(L"=Z:", nullptr);
    SetCurrentDirectoryW(before);
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
    if (!tried) GTEST_SKIP() << "no drive z: beside the temporary directory's";
}

// Cancel, Escape and the close box leave "True" and nothing chosen; help opens at its topic.
TEST_F(IconPicker, LeavingWithoutOkChangesNothing) {
    struct Case {
        const char* way;
        std::function<void(TovuriB&)> leave;
    };
    const Case cases[] = {
        {"Cancel", [](TovuriB& b) { Click(b.TovuriIconBTN(2).hwnd()); }},
        {"Escape",
         [](TovuriB& b) {
             b.IconName(0).Focus();
             PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1);
             PostMessageW(GetFocus(), WM_KEYUP, VK_ESCAPE, 1 | (1 << 30) | (1u << 31));
         }},
        {"close box", [](TovuriB& b) { PostMessageW(b.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.way);
        PickerCancelled = L"False";
        host.helps.clear();
        const Script script = RunPicker({[&](TovuriB& b) {
                                             Pick(b, L"member.ici");
                                             Click(b.TovuriIconBTN(3).hwnd());
                                         },
                                         [&](TovuriB& b) {
                                             ASSERT_EQ(host.helps.size(), 1u);
                                             EXPECT_EQ(host.helps[0].context, 34000);
                                             EXPECT_EQ(host.helps[0].file, HelpFilePath);
                                             c.leave(b);
                                         }});
        EXPECT_EQ(script.ran, 2);
        EXPECT_FALSE(script.gaveUp);
        EXPECT_EQ(IconPickerForm(), nullptr);
        EXPECT_EQ(PickerCancelled, L"True");
        EXPECT_EQ(ProfileNewIcons[0], L"");
        EXPECT_EQ(ProfileNewIcons[1], L"");
        ExpectMemberUnchanged();
        EXPECT_EQ(AnimeIcoDir, icons);
    }
}

// A picture file previews as an icon does, "1" bringing its "2"; OK takes both, not
// mirrored; a picture of a size no member may have is refused and the field kept.
TEST_F(IconPicker, APictureFilePreviewsAndPairsAsAnIconDoes) {
    ProfileNewIconsMirror = kTrue;  // an image set before: a picture picked now is not mirrored
    const Script script = RunPicker({[&](TovuriB& b) {
        ASSERT_EQ(b.IconDir1.SetPath(pics), L"");
        b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(3);
        Pick(b, L"FOX1.png");
        EXPECT_EQ(b.Caption(), kIconCaption);
        EXPECT_EQ(b.IconName(0).text(), pics + L"\\FOX1.png");
        EXPECT_EQ(b.IconName(1).text(), pics + L"\\FOX2.png");
        ASSERT_NE(b.IconImage(0).picture(), nullptr);
        ASSERT_NE(b.IconImage(1).picture(), nullptr);
        // 48 x 24, shown centred in its square: the stretched image keeps its shape.
        const ui::Pixels shown = ui::PixelsOf(b.IconImage(1).picture());
        EXPECT_EQ(shown.width, 48);
        EXPECT_EQ(shown.height, 48);
        EXPECT_FALSE(shown.drawn(24, 11));
        EXPECT_TRUE(shown.drawn(24, 12));
        EXPECT_TRUE(shown.drawn(24, 35));
        EXPECT_FALSE(shown.drawn(24, 36));
        EXPECT_FALSE(b.Mirror());
        EXPECT_TRUE(host.boxes.empty());

        b.IconName(1).Focus();
    },
    [&](TovuriB& b) {
        Pick(b, L"BIG.png");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, L"画像の大きさは 16～128 ドットにしてください。");
        EXPECT_EQ(host.boxes[0].title, kIconCaption);
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(b.IconName(1).text(), pics + L"\\FOX2.png") << "kept";
        EXPECT_EQ(b.IconImage(1).picture()->width(), 48);
        Click(b.TovuriIconBTN(1).hwnd());
    }});
    EXPECT_EQ(script.ran, 2);
    EXPECT_FALSE(script.gaveUp);
    EXPECT_EQ(PickerCancelled, L"False");
    EXPECT_EQ(ProfileNewIcons[0], pics + L"\\FOX1.png");
    EXPECT_EQ(ProfileNewIcons[1], pics + L"\\FOX2.png");
    EXPECT_EQ(ProfileNewIconsMirror, 0);
}

// The column a preview draws in, or -1: the image set's frames are drawn in their left
// column, so a mirrored one draws in its right.
int DrawnColumn(const ui::Picture& p) {
    const ui::Pixels px = ui::PixelsOf(p);
    for (int x = 0; x < px.width; ++x)
        if (px.drawn(x, px.height / 2)) return x;
    return -1;
}

// Any picture of a folder holding shime1.png to shime3.png, or a shime1.png alone, asks;
// yes takes shime2 and shime3 mirrored, no takes the file as any picture.
TEST_F(IconPicker, AnImageSetAsksAndTakesItsWalkingStepsMirrored) {
    const std::wstring question = L"Shimeji の画像セットです。歩く 2 コマ（shime2, shime3）を使いますか？";
    struct Case {
        const char* what;
        std::wstring picked;
        int answer;
        std::wstring frame0, frame1;
        bool mirror;
    };
    const Case cases[] = {
        {"yes", L"shime3.png", IDYES, L"shime2.png", L"shime3.png", true},
        {"no: the file alone", L"shime3.png", IDNO, L"shime3.png", L"shime1.png", false},
        {"no: shime1 brings shime2", L"shime1.png", IDNO, L"shime1.png", L"shime2.png", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host.boxes.clear();
        host.answers = {c.answer};
        ProfileNewIcons[1] = shimeji + L"\\shime1.png";
        const Script script = RunPicker({[&](TovuriB& b) {
            ASSERT_EQ(b.IconDir1.SetPath(shimeji), L"");
            b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(3);
            Pick(b, c.picked);
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, question);
            EXPECT_EQ(host.boxes[0].title, kIconCaption);
            EXPECT_EQ(host.boxes[0].flags & (MB_TYPEMASK | MB_ICONMASK), static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
            EXPECT_EQ(b.IconName(0).text(), shimeji + L"\\" + c.frame0);
            EXPECT_EQ(b.IconName(1).text(), shimeji + L"\\" + c.frame1);
            EXPECT_EQ(b.Mirror(), c.mirror);
            // The previews as the member will walk.
            EXPECT_EQ(DrawnColumn(b.IconImage(0).picture()), c.mirror ? 15 : 0);
            EXPECT_EQ(DrawnColumn(b.IconImage(1).picture()), c.mirror ? 15 : 0);
            Click(b.TovuriIconBTN(1).hwnd());
        }});
        EXPECT_EQ(script.ran, 1);
        EXPECT_FALSE(script.gaveUp);
        EXPECT_EQ(PickerCancelled, L"False");
        EXPECT_EQ(ProfileNewIcons[0], shimeji + L"\\" + c.frame0);
        EXPECT_EQ(ProfileNewIcons[1], shimeji + L"\\" + c.frame1);
        EXPECT_EQ(ProfileNewIconsMirror, c.mirror ? kTrue : kFalse);
    }

    // An ordinary picture picked after the set's: neither frame is mirrored now.
    host.boxes.clear();
    host.answers = {IDYES, IDNO};
    const Script script = RunPicker({[&](TovuriB& b) {
        ASSERT_EQ(b.IconDir1.SetPath(shimeji), L"");
        b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(3);
        Pick(b, L"shime2.png");
        EXPECT_TRUE(b.Mirror());
        b.IconName(1).Focus();
    },
    [&](TovuriB& b) {
        Pick(b, L"shime1.png");  // asked again: no
        EXPECT_EQ(host.boxes.size(), 2u);
        EXPECT_FALSE(b.Mirror());
        EXPECT_EQ(b.IconName(0).text(), shimeji + L"\\shime2.png");
        EXPECT_EQ(b.IconName(1).text(), shimeji + L"\\shime1.png");
        EXPECT_EQ(DrawnColumn(b.IconImage(0).picture()), 0);
        EXPECT_EQ(DrawnColumn(b.IconImage(1).picture()), 0);
        Click(b.TovuriIconBTN(1).hwnd());
    }});
    EXPECT_EQ(script.ran, 2);
    EXPECT_EQ(ProfileNewIconsMirror, 0);
}

// A member information file says whether its frames are mirrored; one without the entry
// (every older file) says not.
TEST_F(IconPicker, AMemberFileBringsItsMirroring) {
    const struct {
        const char* what;
        std::wstring entry;
        bool mirror;
    } cases[] = {{"mirrored", L"Mirror=1\r\n", true}, {"older file", L"", false}, {"hand-edited", L"Mirror=はい\r\n", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(shimeji + L"\\set.ici", Sjis(L"[Files]\r\nIcon1=" + shimeji + L"\\shime2.png\r\nIcon2=" + shimeji +
                                                L"\\shime3.png\r\n" + c.entry + L"[Profile]\r\nName=しめじ\r\n"));
        ProfileNewIconsMirror = c.mirror ? kFalse : kTrue;  // the opposite before
        const Script script = RunPicker({[&](TovuriB& b) {
            ASSERT_EQ(b.IconDir1.SetPath(shimeji), L"");
            b.Get<ui::ComboBox>(L"IconPtnList").SetListIndex(1);
            Pick(b, L"set.ici");
            EXPECT_EQ(b.Mirror(), c.mirror);
            EXPECT_EQ(DrawnColumn(b.IconImage(1).picture()), c.mirror ? 15 : 0);
            Click(b.TovuriIconBTN(1).hwnd());
        }});
        EXPECT_EQ(script.ran, 1);
        EXPECT_TRUE(host.boxes.empty()) << "a member file is no image set question";
        EXPECT_EQ(ProfileNewIconsMirror, c.mirror ? kTrue : kFalse);
        EXPECT_EQ(Members[6].Name, L"しめじ");
    }
}

}  // namespace
}  // namespace kesomaru
