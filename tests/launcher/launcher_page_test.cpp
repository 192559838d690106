// The launcher page inside a form of the test's own, with its frame where the
// preparation dialog puts it: rows and slots, paging, the focus row, the browse buttons,
// the size options and the trial run.
#include "launcher/launcher_page.h"
#include "launcher/launcher_slots.h"
#include "launcher/launcher_state.h"
#include "launcher_fixture.h"

#include "support/laid_out.h"
#include "support/window_shot.h"
#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace kesomaru {
namespace {

using namespace launcher_test;

// The frame's place in the dialog: 240,480 inside the tab control at 120,120.
constexpr double kFrameLeft = 360, kFrameTop = 600;

class PageForm : public ui::Form {
public:
    PageForm()
        : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, RGB(0xC0, 0xC0, 0xC0), true}),
          frame(*this, kFrameLeft, kFrameTop, 6255, 4815),
          page(*this, frame) {
        Move(0, 0, 6825, 6135);
        SetCaption(L"ランチャーのページ");
        frame.SetCaption(L" ランチャー設定 ");
        frame.SetFont(ui::FontSpec{L"ＭＳ ゴシック", 11.25});
    }
    ~PageForm() override { Unload(); }
    ui::Frame frame;
    LauncherPage page;
};

std::wstring TextOf(HWND h) {
    wchar_t buf[512] = {};
    GetWindowTextW(h, buf, 512);
    return buf;
}

class LauncherPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLauncherState();
        dog_ = scratch_.Copy(IconSource(L"06_dog_walk1.ico"), L"dog.ico");
        for (int i = 1; i <= 20; ++i)
            Launchers[i] = {L"C:\\SLOT" + std::to_wstring(i) + L".EXE", L"C:\\DIR" + std::to_wstring(i), L""};
        Launchers[1].Icon = dog_;
        Launchers[2] = {FixtureProgram(), scratch_.dir(), FixtureProgram()};
        Launchers[9].Icon = dog_;
        Launchers[11] = {L"", L"", L""};
        form_ = std::make_unique<PageForm>();
        ASSERT_TRUE(form_->Load());
        page().Load();
        form_->Show();
        SetForegroundWindow(form_->hwnd());
        ui::DoEvents();
        host.boxes.clear();
    }
    void TearDown() override {
        form_.reset();
        DropQuitMessages();
    }
    LauncherPage& page() { return form_->page; }
    void Focus(ui::TextBox& f) {
        f.Focus();
        ui::DoEvents();
    }
    void Scroll(int page) {
        this->page().Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").SetValue(page);
        ui::DoEvents();
    }
    // The file dialog, answering as the user would.
    void ChooseFile(const std::wstring& path, const std::wstring& exeDir = L"") {
        page().showFileDialog = [this, path, exeDir](const FileRequest& request) -> ChosenFile {
            asked_.push_back({request.kind.title, request.kind.pattern});
            if (!exeDir.empty()) AppExeDir = exeDir;
            if (path.empty()) return std::nullopt;
            return path;
        };
    }

    TestHost host;
    Scratch scratch_;
    std::wstring dog_;
    std::unique_ptr<PageForm> form_;
    std::vector<std::pair<std::wstring, std::wstring>> asked_;
};

TEST_F(LauncherPageTest, ControlsInTheFrameAndPageOneAtLoad) {
    LauncherPage& p = page();
    // Every control of the page, in its frame; the icons have no font of their own to show.
    const double x = kFrameLeft, y = kFrameTop;
    const Placed placed[] = {
        {L"TOVURI_LC", 1, x + 1080, y + 660, 4245, 330, nullptr, 11.25, 0},
        {L"TOVURI_LD", 1, x + 1080, y + 1020, 4245, 330, nullptr, 11.25, 1},
        {L"TOVURI_LC", 2, x + 1080, y + 1440, 4245, 330, nullptr, 11.25, 2},
        {L"TOVURI_LD", 2, x + 1080, y + 1800, 4245, 330, nullptr, 11.25, 3},
        {L"TOVURI_LC", 3, x + 1080, y + 2220, 4245, 330, nullptr, 11.25, 4},
        {L"TOVURI_LD", 3, x + 1080, y + 2580, 4245, 330, nullptr, 11.25, 5},
        {L"TOVURI_LC", 4, x + 1080, y + 3000, 4245, 330, nullptr, 11.25, 6},
        {L"TOVURI_LD", 4, x + 1080, y + 3360, 4245, 330, nullptr, 11.25, 7},
        {L"TOVURI_P3_VScroll1", -1, x + 5400, y + 660, 255, 3075, nullptr, 0, 8},
        {L"TOVURI_P2_OPNEXE", -1, x + 1080, y + 3840, 1740, 375, L"EXE参照(&E)", 11.25, 9},
        {L"TOVURI_P2_OPNICO", -1, x + 3600, y + 3840, 1740, 375, L"ICO参照(&I)", 11.25, 10},
        {L"LuncherOption", 1, x + 2640, y + 4305, 855, 375, L"大(&L)", 11.25, 11},
        {L"LuncherOption", 2, x + 3600, y + 4305, 855, 375, L"中(&M)", 11.25, 12},
        {L"LuncherOption", 3, x + 4560, y + 4305, 855, 375, L"小(&S)", 11.25, 13},
        {L"Label12", -1, x + 480, y + 4350, 2055, 255, L"アイコンの大きさ:", 11.25, 14},
        {L"TOVURI_LIMG", 1, x + 360, y + 720, 540, 540, nullptr, 0, 15},
        {L"TOVURI_LIMG", 2, x + 360, y + 1500, 540, 540, nullptr, 0, 16},
        {L"TOVURI_LIMG", 3, x + 360, y + 2280, 540, 540, nullptr, 0, 17},
        {L"TOVURI_LIMG", 4, x + 360, y + 3060, 540, 540, nullptr, 0, 18},
    };
    ExpectLaidOut(*form_, p.controls(), placed);
    EXPECT_EQ(p.Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").min(), 1);
    EXPECT_EQ(p.Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").max(), 5);
    EXPECT_EQ(p.Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").value(), 1);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(TextOf(p.TOVURI_LC(r).hwnd()), Launchers[r].App);
        EXPECT_EQ(TextOf(p.TOVURI_LD(r).hwnd()), Launchers[r].Dir);
    }
    EXPECT_EQ(p.LuncherGroup().selected(), 1) << "中(&M) for LauncherSize 2";
    // Slot 1 an .ico, slot 2 a program's icon, slots 3 and 4 no icon path: no icon.
    ASSERT_NE(p.TOVURI_LIMG(1).picture(), nullptr);
    EXPECT_NE(p.TOVURI_LIMG(1).picture()->icon(), nullptr);
    ASSERT_NE(p.TOVURI_LIMG(2).picture(), nullptr);
    EXPECT_EQ(p.TOVURI_LIMG(2).picture()->icon(), nullptr) << "drawn on the page's surface";
    EXPECT_EQ(p.TOVURI_LIMG(3).picture(), nullptr);
    EXPECT_EQ(p.TOVURI_LIMG(4).picture(), nullptr);
    if (const char* shot = std::getenv("KESOMARU_LAUNCHER_PAGE_SHOT"); shot && *shot) {
        RedrawWindow(form_->hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        ui::DoEvents();
        SaveWindowShot(form_->hwnd(), shot);
    }
}

// Page 3 shows slots 9 to 12; typing into a row changes its slot; the icon source stays.
TEST_F(LauncherPageTest, PagesShowFourSlotsAndTypingChangesThem) {
    LauncherPage& p = page();
    Scroll(3);
    for (int r = 1; r <= 4; ++r) {
        EXPECT_EQ(p.SlotOfRow(r), 8 + r);
        EXPECT_EQ(TextOf(p.TOVURI_LC(r).hwnd()), Launchers[8 + r].App);
        EXPECT_EQ(TextOf(p.TOVURI_LD(r).hwnd()), Launchers[8 + r].Dir);
    }
    EXPECT_NE(p.TOVURI_LIMG(1).picture(), nullptr) << "slot 9's .ico";
    EXPECT_EQ(p.TOVURI_LIMG(2).picture(), nullptr);
    p.TOVURI_LC(2).SetText(L"C:\\NEW.EXE -a");
    p.TOVURI_LD(2).SetText(L"C:\\NEWDIR");
    EXPECT_EQ(Launchers[10].App, L"C:\\NEW.EXE -a");
    EXPECT_EQ(Launchers[10].Dir, L"C:\\NEWDIR");
    EXPECT_EQ(Launchers[2].App, FixtureProgram()) << "the slot of row 2 on page 1 is untouched";
    // An empty slot typed into keeps its empty icon source: no icon here or on the bar.
    p.TOVURI_LC(3).SetText(FixtureProgram());
    EXPECT_EQ(Launchers[11].App, FixtureProgram());
    EXPECT_EQ(Launchers[11].Icon, L"");
    Scroll(5);
    Scroll(3);
    EXPECT_EQ(p.TOVURI_LIMG(3).picture(), nullptr);
    EXPECT_EQ(TextOf(p.TOVURI_LC(2).hwnd()), L"C:\\NEW.EXE -a");
    Scroll(5);
    EXPECT_EQ(TextOf(p.TOVURI_LC(4).hwnd()), Launchers[20].App);

    // A new load begins on page 1 again, rows and slots agreeing.
    p.Load();
    EXPECT_EQ(p.Get<ui::ScrollBar>(L"TOVURI_P3_VScroll1").value(), 1);
    p.TOVURI_LD(4).SetText(L"C:\\D4");
    EXPECT_EQ(Launchers[4].Dir, L"C:\\D4");
    EXPECT_EQ(Launchers[20].Dir, L"C:\\DIR20");
}

// The browse buttons fill the row that last had the focus; before any did, after
// scrolling and after a page change of the dialog they ask for a place first.
TEST_F(LauncherPageTest, BrowseButtonsNeedARowFirst) {
    LauncherPage& p = page();
    ChooseFile(FixtureProgram());
    struct Case {
        const char* what;
        std::function<void()> before;
    };
    const Case cases[] = {
        // Entering the page: whatever holds the focus, no row of it has had it since.
        {"no row had the focus", [&] { p.PageChanged(0, 2); }},
        {"after scrolling", [&] { Focus(p.TOVURI_LC(2)); Scroll(2); }},
        {"after the dialog changed pages", [&] { Focus(p.TOVURI_LD(1)); p.PageChanged(2, 0); p.PageChanged(0, 2); }},
    };
    for (const Case& c : cases) {
        c.before();
        for (const wchar_t* name : {L"TOVURI_P2_OPNEXE", L"TOVURI_P2_OPNICO"}) {
            ui::CommandButton* b = &p.Get<ui::CommandButton>(name);
            host.boxes.clear();
            b->Click();
            ASSERT_EQ(host.boxes.size(), 1u) << c.what;
            EXPECT_EQ(host.boxes[0].text, L"先に登録する場所を指定して下さい！") << c.what;
            EXPECT_EQ(host.boxes[0].title, L"Kesomaru") << c.what;
            EXPECT_TRUE(host.boxes[0].flags & MB_ICONEXCLAMATION) << c.what;
        }
    }
    EXPECT_TRUE(asked_.empty()) << "the file dialog never opened";
}

TEST_F(LauncherPageTest, EXEBrowseRegistersProgramDirectoryAndIcon) {
    LauncherPage& p = page();
    Scroll(2);  // slots 5 to 8
    Focus(p.TOVURI_LD(3));
    EXPECT_EQ(p.LauncherFocusRow, 3);
    EXPECT_EQ(p.LauncherFocusSlot, 7);
    const std::wstring chosen = FixtureProgram();
    const std::wstring dir = chosen.substr(0, chosen.find_last_of(L'\\'));
    ChooseFile(chosen, UpperText(dir));
    p.Get<ui::CommandButton>(L"TOVURI_P2_OPNEXE").Click();
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0].first, L"プログラムファイルを開く");
    EXPECT_EQ(asked_[0].second, L"*.exe");
    EXPECT_EQ(Launchers[7].App, UpperText(chosen));
    EXPECT_EQ(Launchers[7].Dir, UpperText(dir));
    EXPECT_EQ(Launchers[7].Icon, UpperText(chosen));
    EXPECT_EQ(TextOf(p.TOVURI_LC(3).hwnd()), UpperText(chosen));
    ASSERT_NE(p.TOVURI_LIMG(3).picture(), nullptr) << "the program's first icon";

    // A program without icons is registered all the same, its row without an icon.
    const std::wstring plain = scratch_.Write(L"plain.exe", "MZ");
    ChooseFile(plain, UpperText(scratch_.dir()));
    p.Get<ui::CommandButton>(L"TOVURI_P2_OPNEXE").Click();
    EXPECT_EQ(Launchers[7].App, UpperText(plain));
    EXPECT_EQ(Launchers[7].Icon, UpperText(plain));
    EXPECT_EQ(p.TOVURI_LIMG(3).picture(), nullptr);

    // Cancelled: nothing changes.
    ChooseFile(L"");
    p.Get<ui::CommandButton>(L"TOVURI_P2_OPNEXE").Click();
    EXPECT_EQ(Launchers[7].App, UpperText(plain));
}

// "ICO参照(&I)" sets only the icon source: an .ico (shown when it loads), a program's
// first icon; a program without icons or another kind of file changes nothing.
TEST_F(LauncherPageTest, ICOBrowseSetsOnlyTheIconSource) {
    LauncherPage& p = page();
    Focus(p.TOVURI_LC(4));
    const std::wstring app = Launchers[4].App, dir = Launchers[4].Dir;
    const std::wstring broken = scratch_.Write(L"broken.ico", "no icon");
    const std::wstring plain = scratch_.Write(L"plain.dll", "MZ");
    const std::wstring text = scratch_.Write(L"notes.txt", "x");
    struct Case {
        const char* what;
        std::wstring file;
        std::wstring icon;  // the icon source after it
        bool rowHasIcon;
    };
    const Case cases[] = {
        {"an .ico", dog_, UpperText(dog_), true},
        {"an .ico that does not load: set, the row keeps its icon", broken, UpperText(broken), true},
        {"a program", FixtureProgram(), UpperText(FixtureProgram()), true},
        {"a .dll without icons", plain, UpperText(FixtureProgram()), true},
        {"another kind", text, UpperText(FixtureProgram()), true},
    };
    for (const Case& c : cases) {
        ChooseFile(c.file);
        p.Get<ui::CommandButton>(L"TOVURI_P2_OPNICO").Click();
        EXPECT_EQ(asked_.back().first, L"アイコンファイルを開く") << c.what;
        EXPECT_EQ(asked_.back().second, L"*.ico;*.exe;*.dll") << c.what;
        EXPECT_EQ(Launchers[4].Icon, c.icon) << c.what;
        EXPECT_EQ(p.TOVURI_LIMG(4).picture() != nullptr, c.rowHasIcon) << c.what;
        EXPECT_EQ(Launchers[4].App, app) << c.what;
        EXPECT_EQ(Launchers[4].Dir, dir) << c.what;
    }
}

// A click on an icon makes its row the focus row; a double-click tries the slot's program.
TEST_F(LauncherPageTest, IconClickFocusesAndDoubleClickTriesTheSlot) {
    LauncherPage& p = page();
    Launchers[6] = {L"C:\\SIX.EXE /t", scratch_.dir(), L""};
    Scroll(2);
    const HWND img = p.TOVURI_LIMG(2).hwnd();
    PostMessageW(img, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    PostMessageW(img, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    ui::DoEvents();
    EXPECT_EQ(GetFocus(), p.TOVURI_LC(2).hwnd());
    EXPECT_EQ(p.LauncherFocusRow, 2);
    EXPECT_EQ(p.LauncherFocusSlot, 6);
    EXPECT_TRUE(host.starts.empty()) << "a single click runs nothing";
    PostMessageW(img, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ui::DoEvents();
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].commandLine, L"C:\\SIX.EXE /t");
    EXPECT_TRUE(form_->visible()) << "the dialog stays";

    Scroll(3);
    PostMessageW(p.TOVURI_LIMG(3).hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    ui::DoEvents();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, L"11番目は未登録です！");
}

// The options set LauncherSize; the load selects the current one. The page answers only
// while it is the dialog's page shown.
TEST_F(LauncherPageTest, SizeOptionsAndEnabling) {
    LauncherPage& p = page();
    for (int k : {1, 3, 2}) {
        SendMessageW(p.LuncherOption(k).hwnd(), BM_CLICK, 0, 0);
        ui::DoEvents();
        EXPECT_EQ(LauncherSize, k);
    }
    LauncherSize = 3;
    p.Load();
    EXPECT_EQ(p.LuncherGroup().selected(), 2);
    p.PageChanged(0, 1);
    EXPECT_FALSE(IsWindowEnabled(p.TOVURI_LC(1).hwnd()));
    EXPECT_FALSE(IsWindowEnabled(p.Get<ui::CommandButton>(L"TOVURI_P2_OPNEXE").hwnd()));
    EXPECT_FALSE(IsWindowEnabled(form_->frame.hwnd()));
    p.PageChanged(1, 2);
    EXPECT_TRUE(IsWindowEnabled(p.TOVURI_LC(1).hwnd()));
    EXPECT_TRUE(IsWindowEnabled(p.LuncherOption(3).hwnd()));
    EXPECT_TRUE(IsWindowEnabled(form_->frame.hwnd()));
}

}  // namespace
}  // namespace kesomaru
