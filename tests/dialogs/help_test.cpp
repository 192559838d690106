/*
 * Checks the help text format, loading from disk, the program's own help file and the window that
 * displays it. ParseHelpFile and LoadHelpFile turn text into a list of topics keyed by context
 * number, and the window tests compare what the live controls hold with that same parsed list. A
 * window test opens the viewer, pumps messages, and then takes the control handles, in that order.
 * There is one viewer window at a time, found through HelpViewerWindow, so the fixture closes it
 * after each test.
 */
#include "core/strings.h"
#include "dialogs/help_file.h"
#include "dialogs/help_viewer.h"
#include "support/laid_out.h"
#include "ui/control_table.h"
#include "ui/form.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

// --- the file format ---------------------------------------------------------

TEST(HelpFile, ParsesTopicsTitlesAndBodies) {
    // Mixes CRLF with bare LF line ends, and a space with a tab after #topic, so one parse covers
    // them all. A line of # and a space is a note, both before the first topic and inside one, and
    // does not end the topic it stands in.
    const std::string text =
        "\xEF\xBB\xBF"  // a BOM from an editor
        "# a note before the first topic\r\n"
        "\r\n"
        "#topic 0 目次\r\n"
        "\r\n"
        "最初の段落。\r\n"
        "\r\n"
        "　字下げした二つ目の段落。   \r\n"
        "\r\n"
        "#topic\t18000\tアラームセット  \n"
        "# notes inside a topic are not shown\n"
        "時刻になると知らせます。\n"
        "#topic 34000 新入隊員アイコンの選択\n";
    const auto topics = ParseHelpFile(text);
    ASSERT_TRUE(topics.has_value());
    ASSERT_EQ(topics->size(), 3u);
    EXPECT_EQ((*topics)[0].context, 0);
    EXPECT_EQ((*topics)[0].title, L"目次");
    // Blank lines kept between paragraphs, dropped at both ends; trailing spaces gone, the full-width indent kept.
    EXPECT_EQ((*topics)[0].body, L"最初の段落。\n\n　字下げした二つ目の段落。");
    EXPECT_EQ((*topics)[1].context, 18000);
    EXPECT_EQ((*topics)[1].title, L"アラームセット");
    EXPECT_EQ((*topics)[1].body, L"時刻になると知らせます。");
    EXPECT_EQ((*topics)[2].context, 34000);
    // A header with nothing after it is still a topic; only its body is empty.
    EXPECT_EQ((*topics)[2].body, L"");
}

TEST(HelpFile, RefusesTextThatIsNotAHelpFile) {
    struct Case { const char* why; std::string text; };
    // One bad header refuses the whole file, even after a good topic. A # run into other letters,
    // as in #topics, is not taken for a note. The UTF-16 text gives its length, 14 + 6 = 20 bytes,
    // because it holds zero bytes that would otherwise end it at the first one; its literal is
    // split so that the digit 0 does not join the \0 before it.
    const Case cases[] = {
        {"empty", ""},
        {"notes only", "# nothing here\n\n"},
        {"text before the first topic", "はじめに\n#topic 0 目次\n本文\n"},
        {"no number", "#topic 目次\n本文\n"},
        {"no title", "#topic 0 目次\n本文\n#topic 5000\n本文\n"},
        {"blank title", "#topic 0 目次\n#topic 5000   \n"},
        {"letters in the number", "#topic 0 目次\n#topic 50a0 準備\n"},
        {"negative number", "#topic -1 目次\n"},
        {"number too long", "#topic 1234567890 目次\n"},
        {"header run together", "#topic0 目次\n"},
        {"mistyped header", "#topic 0 目次\n#topics 5000 準備\n"},
        {"repeated context", "#topic 0 目次\n一\n#topic 0 もう一つ\n二\n"},
        {"Shift-JIS bytes", "#topic 0 \x96\xda\x8e\x9f\n"},
        {"UTF-16", std::string("#\0t\0o\0p\0i\0c\0 \0" "0\0 \0A\0", 20)},
    };
    for (const Case& c : cases) EXPECT_FALSE(ParseHelpFile(c.text).has_value()) << c.why;
}

TEST(HelpFile, ContextLookupFallsBackToTheContents) {
    // The contents topic stands second on purpose: context 9000 is index 2, and the unknown 1234
    // must give index 1, which a plain fallback to the first topic would get wrong.
    const auto topics = ParseHelpFile("#topic 5000 準備\nA\n#topic 0 目次\nB\n#topic 9000 壁紙\nC\n");
    ASSERT_TRUE(topics.has_value());
    ASSERT_NE(FindTopic(*topics, 9000), nullptr);
    EXPECT_EQ(FindTopic(*topics, 9000)->title, L"壁紙");
    // FindTopic reports an unknown context as null, while TopicIndexFor turns it into an index
    // that can be shown.
    EXPECT_EQ(FindTopic(*topics, 1234), nullptr);
    EXPECT_EQ(TopicIndexFor(*topics, 9000), 2u);
    EXPECT_EQ(TopicIndexFor(*topics, 1234), 1u);  // the contents page, wherever it stands

    const auto noContents = ParseHelpFile("#topic 5000 準備\nA\n#topic 9000 壁紙\nC\n");
    ASSERT_TRUE(noContents.has_value());
    // With no topic 0 to fall back on, the first topic in the file is used.
    EXPECT_EQ(TopicIndexFor(*noContents, 1234), 0u);
}

// --- files on disk -------------------------------------------------------------

std::wstring TempDir() {
    // The path comes back with a trailing backslash, so callers append a name directly.
    wchar_t buf[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, buf);
    return buf;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    // Binary mode keeps each \n as one byte; text mode would write CRLF and the file would no
    // longer hold the bytes given.
    FILE* f = _wfopen(path.c_str(), L"wb");
    ASSERT_NE(f, nullptr);
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

TEST(HelpFile, LoadsFromAJapanesePathAndTellsMissingFromUnreadable) {
    const std::wstring dir = TempDir() + L"ケソマル ヘルプ試験";
    // The result is not checked: a directory left by an interrupted run serves as well, since the
    // files in it are written anew.
    CreateDirectoryW(dir.c_str(), nullptr);
    const std::wstring good = dir + L"\\巡回.HLP";
    const std::wstring bad = dir + L"\\壊れた.HLP";
    WriteBytes(good, "#topic 0 目次\n巡回中です。\n");
    WriteBytes(bad, "#topic 目次\n");

    const LoadedHelp loaded = LoadHelpFile(good);
    EXPECT_EQ(loaded.status, LoadedHelp::Status::Ok);
    ASSERT_EQ(loaded.topics.size(), 1u);
    EXPECT_EQ(loaded.topics[0].body, L"巡回中です。");

    const LoadedHelp broken = LoadHelpFile(bad);
    EXPECT_EQ(broken.status, LoadedHelp::Status::Unreadable);
    EXPECT_TRUE(broken.topics.empty());
    EXPECT_EQ(HelpLoadMessage(broken.status, bad), L"ヘルプファイル " + bad + L" を読み込めません。");

    const std::wstring gone = dir + L"\\ない.HLP";
    EXPECT_EQ(LoadHelpFile(gone).status, LoadedHelp::Status::Missing);
    // A missing folder counts as a missing file, although Windows reports the two with different
    // error codes.
    EXPECT_EQ(LoadHelpFile(dir + L"\\ないフォルダ\\TOVURI95.HLP").status, LoadedHelp::Status::Missing);
    EXPECT_EQ(HelpLoadMessage(LoadedHelp::Status::Missing, gone), L"ヘルプファイル " + gone + L" が見つかりません。");

    // The files go first, because RemoveDirectoryW removes only an empty directory.
    DeleteFileW(good.c_str());
    DeleteFileW(bad.c_str());
    RemoveDirectoryW(dir.c_str());
}

// --- the program's own help file -------------------------------------------------

std::wstring RepoRoot() {
    wchar_t env[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"KESOMARU_TOP", env, MAX_PATH);
    // The call returns 0 for an unset variable and the size needed when the buffer is too small,
    // so only a value from 1 to MAX_PATH - 1 means that env holds the text.
    if (n > 0 && n < MAX_PATH) {
        std::wstring top = env;
        // Set by the Linux test script: a Unix path, which Wine shows on drive Z:.
        if (!top.empty() && top[0] == L'/') top = L"Z:" + top;
        for (wchar_t& c : top)
            if (c == L'/') c = L'\\';
        // A path that does not exist is passed over, and the root is worked out from the test
        // program's place instead.
        if (GetFileAttributesW(top.c_str()) != INVALID_FILE_ATTRIBUTES) return top;
    }
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring dir = exe;
    // Cuts the program's name off: C:\k\build\tests\t.exe becomes C:\k\build\tests, and two steps
    // up from there is C:\k.
    dir.resize(dir.find_last_of(L'\\'));  // build\tests
    return dir + L"\\..\\..";
}

std::wstring RealHelpFile() { return RepoRoot() + L"\\resources\\help\\TOVURI95.HLP"; }

// Kept by hand. A context added to the program has to be added here too, or the test below cannot
// notice that its topic is missing.
const int kProgramContexts[] = {0, 5000, 6000, 7000, 8000, 9000, 18000, 20000, 29000, 30000, 34000};

TEST(ProgramHelp, HasATopicForEveryContextTheProgramOpens) {
    const LoadedHelp help = LoadHelpFile(RealHelpFile());
    ASSERT_EQ(help.status, LoadedHelp::Status::Ok) << WideToUtf8(RealHelpFile());
    for (int context : kProgramContexts) {
        const HelpTopic* topic = FindTopic(help.topics, context);
        ASSERT_NE(topic, nullptr) << context;
        EXPECT_FALSE(topic->title.empty()) << context;
        EXPECT_GT(topic->body.size(), 100u) << context << " is a stub";
    }
}

TEST(ProgramHelp, ContentsPageNamesEveryOtherTopic) {
    const LoadedHelp help = LoadHelpFile(RealHelpFile());
    ASSERT_EQ(help.status, LoadedHelp::Status::Ok);
    const HelpTopic* contents = FindTopic(help.topics, 0);
    ASSERT_NE(contents, nullptr);
    for (const HelpTopic& t : help.topics) {
        if (t.context == 0) continue;
        // The title must appear in the contents text exactly, so renaming a topic means changing
        // the contents page with it.
        EXPECT_NE(contents->body.find(t.title), std::wstring::npos) << WideToUtf8(t.title);
    }
}

// --- the viewer window -------------------------------------------------------------

void Pump(DWORD ms = 200) {
    // Keeps dispatching for the whole time, not just until the queue is empty, so messages that
    // arrive late are handled too. The unsigned subtraction stays right when the tick count wraps:
    // from 0xFFFFFFF0 to 0x10 is 32 ms.
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(10);
    } while (GetTickCount() - start < ms);
}

std::wstring TextOf(HWND h) {
    // One extra place holds the terminator, which the returned count leaves out: a title of 3
    // characters gets 4 places and is cut back to 3.
    std::wstring s(static_cast<std::size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
    s.resize(static_cast<std::size_t>(GetWindowTextW(h, s.data(), static_cast<int>(s.size()))));
    return s;
}

// A topic body separates lines with \n alone, while an edit control needs \r\n: "a\n\nb" becomes
// "a\r\n\r\nb".
std::wstring WithCrLf(const std::wstring& s) {
    std::wstring out;
    for (wchar_t c : s) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

// Handles as they were when the object was made, so make it after the viewer has been opened and
// pumped, and make a new one after the window is replaced. The window member must stay first,
// since the others search inside it. Given a null window, FindWindowExW searches the top-level
// windows instead, so check the window before relying on the rest.
struct Viewer {
    HWND window = HelpViewerWindow();
    HWND list = FindWindowExW(window, nullptr, L"ListBox", nullptr);
    HWND text = FindWindowExW(window, nullptr, L"Edit", nullptr);
    HWND contents = FindWindowExW(window, nullptr, L"Button", L"目次");

    std::wstring SelectedTitle() const {
        const LRESULT sel = SendMessageW(list, LB_GETCURSEL, 0, 0);
        // With no row chosen there is no text to ask for; the marker makes the comparison fail
        // with a readable value.
        if (sel == LB_ERR) return L"<none>";
        std::wstring s(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, sel, 0)) + 1, L'\0');
        s.resize(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXT, sel, reinterpret_cast<LPARAM>(s.data()))));
        return s;
    }
    // Caption, text and chosen row are checked together, so a topic switch that updates only some
    // of them fails.
    void ExpectShows(const HelpTopic& topic) const {
        EXPECT_EQ(TextOf(window), L"Kesomaru ヘルプ - " + topic.title);
        EXPECT_EQ(TextOf(text), WithCrLf(topic.body)) << topic.context;
        EXPECT_EQ(SelectedTitle(), topic.title);
    }
};

class HelpViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The same file the tests open in the viewer, so the expected texts follow its wording. If
        // the load fails, the test body is skipped but TearDown still runs.
        help = LoadHelpFile(RealHelpFile());
        ASSERT_EQ(help.status, LoadedHelp::Status::Ok);
    }
    void TearDown() override {
        // Also runs after a test that has already closed the viewer, as the Escape test does.
        CloseHelpViewer();
        Pump(50);
    }
    // Only for contexts the help file holds: FindTopic gives null for any other, and the result is
    // dereferenced at once.
    const HelpTopic& Topic(int context) { return *FindTopic(help.topics, context); }
    LoadedHelp help;
};

TEST_F(HelpViewerTest, OpensAtAContextAndReusesItsWindow) {
    OpenHelpViewer(nullptr, RealHelpFile(), 18000);
    Pump();
    const Viewer v;
    ASSERT_NE(v.window, nullptr);
    ASSERT_NE(v.list, nullptr);
    ASSERT_NE(v.text, nullptr);
    wchar_t cls[64] = {};
    GetClassNameW(v.window, cls, 64);
    EXPECT_STREQ(cls, L"KesomaruHelp");
    EXPECT_TRUE(IsWindowVisible(v.window));
    EXPECT_EQ(GetParent(v.window), nullptr);
    EXPECT_EQ(SendMessageW(v.list, LB_GETCOUNT, 0, 0), static_cast<LRESULT>(help.topics.size()));
    v.ExpectShows(Topic(18000));

    // Opening again must move the existing window to the new topic, which is why the handles in v
    // stay usable through the rest of the test.
    OpenHelpViewer(nullptr, RealHelpFile(), 0);
    Pump();
    EXPECT_EQ(HelpViewerWindow(), v.window);
    v.ExpectShows(Topic(0));

    OpenHelpViewer(nullptr, RealHelpFile(), 30000);
    Pump();
    v.ExpectShows(Topic(30000));
    OpenHelpViewer(nullptr, RealHelpFile(), 4242);  // a context the file does not know
    Pump();
    v.ExpectShows(Topic(0));
    EXPECT_EQ(HelpViewerWindow(), v.window);
}

TEST_F(HelpViewerTest, TopicListAndContentsButtonSwitchTopics) {
    OpenHelpViewer(nullptr, RealHelpFile(), 0);
    Pump();
    const Viewer v;
    ASSERT_NE(v.contents, nullptr);

    // Pick the alarm topic in the list as a click would.
    const std::size_t alarm = TopicIndexFor(help.topics, 18000);
    // LB_SETCURSEL does not notify the parent, so the LBN_SELCHANGE a click would cause is sent by
    // hand. The topic's index serves as the row, so the list must keep the file's order.
    SendMessageW(v.list, LB_SETCURSEL, alarm, 0);
    SendMessageW(v.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(v.list), LBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(v.list));
    Pump(50);
    v.ExpectShows(Topic(18000));

    SendMessageW(v.contents, BM_CLICK, 0, 0);
    Pump(50);
    v.ExpectShows(Topic(0));
}

TEST_F(HelpViewerTest, MissingFileShowsAMessage) {
    const std::wstring missing = TempDir() + L"ない\\TOVURI95.HLP";
    OpenHelpViewer(nullptr, missing, 5000);
    Pump();
    const Viewer v;
    ASSERT_NE(v.window, nullptr);
    EXPECT_TRUE(IsWindowVisible(v.window));
    // With no topic to show, the caption loses its topic part and the message takes the place of
    // the body.
    EXPECT_EQ(TextOf(v.window), L"Kesomaru ヘルプ");
    EXPECT_EQ(TextOf(v.text), L"ヘルプファイル " + missing + L" が見つかりません。");
    EXPECT_EQ(SendMessageW(v.list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowEnabled(v.contents));

    // The same window comes back to life once the file is there.
    OpenHelpViewer(nullptr, RealHelpFile(), 5000);
    Pump();
    EXPECT_EQ(HelpViewerWindow(), v.window);
    v.ExpectShows(Topic(5000));
    EXPECT_TRUE(IsWindowEnabled(v.contents));
}

TEST_F(HelpViewerTest, ClosingDestroysTheWindowAndItsFonts) {
    OpenHelpViewer(nullptr, RealHelpFile(), 7000);
    Pump();
    const Viewer v;
    ASSERT_NE(v.window, nullptr);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(v.text, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    // Shows that the handle is a live font now, so that the 0 from the same call after closing
    // means it was deleted. An edit control does not delete a font it was given; the viewer has
    // to.
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    LOGFONTW lf{};
    GetObjectW(font, sizeof lf, &lf);
    EXPECT_STREQ(lf.lfFaceName, L"MS UI Gothic");

    CloseHelpViewer();
    Pump(50);
    EXPECT_EQ(HelpViewerWindow(), nullptr);
    EXPECT_FALSE(IsWindow(v.window));
    EXPECT_EQ(GetObjectType(font), 0u);

    // And it opens again afterwards, as a new window.
    OpenHelpViewer(nullptr, RealHelpFile(), 0);
    Pump();
    ASSERT_NE(HelpViewerWindow(), nullptr);
    // A fresh Viewer, because the handles in v belong to the destroyed window.
    Viewer().ExpectShows(Topic(0));
}

// The controls stand at their places in the table; the list and the text reach down to
// the bottom margin and the title and the text across to the right one, at any size.
TEST_F(HelpViewerTest, IsLaidOutFromItsTableAndFollowsItsSize) {
    OpenHelpViewer(nullptr, RealHelpFile(), 18000);
    Pump();
    const HWND window = HelpViewerWindow();
    const ui::Form* viewer = ui::Form::FromHandle(window);
    ASSERT_NE(viewer, nullptr);
    for (const SIZE size : {SIZE{700, 500}, SIZE{520, 380}}) {
        SetWindowPos(window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        // This sets the outer size in pixels; the client area is smaller by the frame, so it is
        // read back before anything is worked out from it.
        Pump();
        RECT client;
        GetClientRect(window, &client);
        const double w = ui::ToTwips(client.right), h = ui::ToTwips(client.bottom);
        // Here right is a width but bottom is a position. For a client area of 10000 by 7000
        // twips, right is 6790, ending at 3090 + 6790 = 9880, and bottom is 6880, so the list is
        // 6880 - 600 = 6280 high. Both leave a margin of 120.
        const double right = w - 120 - 3090, bottom = h - 120;
        // The last number is the tab position: list 0, text 1, contents button 2, the order the
        // Tab test walks through.
        const Placed placed[] = {
            {L"Contents", -1, 120, 120, 2850, 390, L"目次", 9, 2},
            {L"TopicList", -1, 120, 600, 2850, bottom - 600, nullptr, 9, 0},
            {L"Text", -1, 3090, 660, right, bottom - 660, nullptr, 9, 1},
            {L"Title", -1, 3090, 180, right, 390, L"アラームセット", 12, -1},
        };
        ExpectLaidOut(*viewer, placed);
    }
}

TEST_F(HelpViewerTest, EscapeClosesAndTabMovesTheFocus) {
    OpenHelpViewer(nullptr, RealHelpFile(), 0);
    Pump();
    const Viewer v;
    // Keys come through the program's message loop, which gives forms their keyboard interface.
    auto press = [](HWND to, int vk) {
        // Posted, not sent: a sent message goes straight to the control's window procedure and
        // bypasses the loop that turns Tab and Escape into actions.
        PostMessageW(to, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
        for (int i = 0; i < 3; ++i) ui::DoEvents();
    };
    SetFocus(v.list);
    ASSERT_EQ(GetFocus(), v.list);
    press(v.list, VK_TAB);
    EXPECT_EQ(GetFocus(), v.text);
    press(v.text, VK_TAB);
    EXPECT_EQ(GetFocus(), v.contents);

    press(v.contents, VK_ESCAPE);
    Pump(50);
    EXPECT_FALSE(IsWindow(v.window));
    EXPECT_EQ(HelpViewerWindow(), nullptr);
}

}  // namespace
}  // namespace kesomaru
