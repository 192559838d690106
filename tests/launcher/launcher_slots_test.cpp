// Starting a slot's program: the keys that choose slots, the directory it runs in, the
// texts of its failures, the program path with spaces, and the picture of a slot.
#include "launcher/launcher_slots.h"
#include "launcher/launcher_state.h"
#include "launcher_fixture.h"

#include "core/strings.h"

#include "ui/handles.h"

#include <gtest/gtest.h>

namespace kesomaru {
namespace {

using namespace launcher_test;

// A nonzero shift value adds ten to the digit's slot, and adds it once however many bits are set:
// '5' with 3 gives 15, not 25. The digit 0 counts as 10, so '0' gives 10 alone and 20 with shift
// 1.
TEST(LauncherKeys, DigitsAloneAndWithShiftCtrlOrAlt) {
    struct Case {
        int vk, shift, slot;
    };
    // The last two rows sit one key below and one key above the numpad digits. The upper one has
    // shift 1, so a key that is no digit has to give plain 0 and not 0 plus ten.
    const Case cases[] = {
        {'1', 0, 1},  {'3', 0, 3},  {'9', 0, 9},   {'0', 0, 10},           {VK_NUMPAD3, 0, 3},
        {VK_NUMPAD0, 0, 10},        {'3', 1, 13},  {'0', 1, 20},           {'1', 2, 11},
        {'2', 4, 12}, {VK_NUMPAD9, 1, 19},         {'5', 3, 15},           {'A', 0, 0},
        {VK_ESCAPE, 0, 0},          {VK_F4, 0, 0}, {VK_NUMPAD0 - 1, 0, 0}, {VK_NUMPAD9 + 1, 1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(LauncherKeySlot(c.vk, c.shift), c.slot) << c.vk << " shift " << c.shift;
}

TEST(LauncherSizes, PitchAndImageByTheSizeOption) {
    struct Case {
        int size;
        bool known;
        int pitch, pixels;
    };
    // The 7s stand for "not written": sizes 0 and 4 must return false and leave both outputs
    // alone, so a caller's own defaults survive an unknown size.
    const Case cases[] = {{1, true, 830, 48}, {2, true, 585, 32}, {3, true, 345, 16}, {0, false, 7, 7}, {4, false, 7, 7}};
    for (const Case& c : cases) {
        // Set again in each round, or the 345 and 16 written for size 3 would still be there when
        // size 0 is checked.
        int pitch = 7, pixels = 7;
        EXPECT_EQ(LauncherSizeFor(c.size, pitch, pixels), c.known) << c.size;
        EXPECT_EQ(pitch, c.pitch) << c.size << ": any other size leaves them as they were";
        EXPECT_EQ(pixels, c.pixels) << c.size;
    }
}

TEST(LauncherErrors, TextsByKind) {
    // App carries an argument to show that the texts quote the whole line, not just the program.
    // App and dir lie on different drives, so the "Q:" in the drive messages can only come from
    // dir.
    const std::wstring app = L"C:\\TOOLS\\A.EXE /x", dir = L"Q:\\WORK";
    EXPECT_EQ(LaunchErrorText(LaunchError::PathNotFound, app, dir),
              L"C:\\TOOLS\\A.EXE /x\nQ:\\WORK\nディレクトリの指定が正しくありません.");
    EXPECT_EQ(LaunchErrorText(LaunchError::InvalidArgument, app, dir), L"C:\\TOOLS\\A.EXE /x\nQ:\\WORK\n 入力された値が不正です。");
    EXPECT_EQ(LaunchErrorText(LaunchError::DeviceUnavailable, app, dir), L"Q: ドライブの準備ができていません。");
    EXPECT_EQ(LaunchErrorText(LaunchError::DiskNotReady, app, dir), L"Q: ディスクの準備ができていません、 確認してください。");
    EXPECT_EQ(LaunchErrorText(LaunchError::Other, app, dir), L"C:\\TOOLS\\A.EXE /x\nプログラムを実行出来ませんでした.");
    // The drive is the first two bytes, whatever they are.
    EXPECT_EQ(LaunchErrorText(LaunchError::DiskNotReady, app, L"日本"), L"日 ディスクの準備ができていません、 確認してください。");

    struct Case {
        DWORD error;
        bool drive;
        LaunchError kind;
    };
    // The flag decides only for ERROR_PATH_NOT_FOUND: false blames the directory, true the device.
    // ERROR_NOT_READY gives the same kind with either value, and ERROR_INVALID_DRIVE means the
    // device even with the flag false.
    const Case cases[] = {
        {ERROR_PATH_NOT_FOUND, false, LaunchError::PathNotFound},  {ERROR_FILE_NOT_FOUND, false, LaunchError::PathNotFound},
        {ERROR_DIRECTORY, false, LaunchError::PathNotFound},       {ERROR_PATH_NOT_FOUND, true, LaunchError::DeviceUnavailable},
        {ERROR_INVALID_DRIVE, false, LaunchError::DeviceUnavailable}, {ERROR_NOT_READY, true, LaunchError::DiskNotReady},
        {ERROR_NOT_READY, false, LaunchError::DiskNotReady},       {ERROR_INVALID_NAME, false, LaunchError::InvalidArgument},
        {ERROR_ACCESS_DENIED, false, LaunchError::Other},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectoryError(c.error, c.drive), c.kind) << c.error << " " << c.drive;
}

// Runs slots against a TestHost that records boxes, beeps and starts, so by default no process is
// created. TearDown runs before the members are destroyed, which puts the current directory back
// before scratch deletes its tree; Windows does not remove a directory that is some process's
// current one.
class LauncherRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first: it empties the slots and takes StartDir from the current
        // directory, so before_ below holds that same directory.
        ResetLauncherState();
        before_ = CurrentDir();
    }
    void TearDown() override {
        // EXPECT and not ASSERT, so that a failure here still reaches the restore below and the
        // next test does not begin in the wrong directory.
        EXPECT_EQ(CurrentDir(), before_) << "the current directory is back where the program started";
        SetCurrentDirectoryW(before_.c_str());
    }
    // The start as the system would see it, through the real side of the seam.
    void StartForReal() { host::Install(static_cast<host::Programs*>(nullptr)); }

    TestHost host;
    Scratch scratch;
    std::wstring before_;
};

TEST_F(LauncherRun, AnUnregisteredSlotSaysSoAndStartsNothing) {
    // A line of spaces counts as unregistered just like an empty one.
    for (const wchar_t* app : {L"", L"   "}) {
        host.boxes.clear();
        Launchers[7].App = app;
        RunLauncherSlot(7);
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].text, L"7番目は未登録です！");
        EXPECT_EQ(host.boxes[0].title, L"Kesomaru Message");
        EXPECT_TRUE(host.boxes[0].flags & MB_ICONEXCLAMATION);
    }
    EXPECT_TRUE(host.starts.empty());
    EXPECT_EQ(host.beeps, 0);
    // An empty Dir is filled in only for a registered slot, as
    // AnEmptyDirectoryTakesTheProgramsOwnAndKeepsIt shows; the check for an empty line has to come
    // before that step.
    EXPECT_TRUE(Launchers[7].Dir.empty()) << "nothing is stored for it";
}

// The command line goes to the system as it is, arguments and all, started in the slot's
// directory, shown normally; the process's current directory comes back.
TEST_F(LauncherRun, StartsTheCommandLineInTheSlotsDirectory) {
    const std::wstring work = scratch.MakeDir(L"work");
    Launchers[3] = {L"C:\\WINDOWS\\NOTEPAD.EXE C:\\README.TXT", work, L""};
    RunLauncherSlot(3);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].commandLine, L"C:\\WINDOWS\\NOTEPAD.EXE C:\\README.TXT");
    // Compared in upper case because Windows paths ignore case and the directory may come back
    // spelled differently.
    EXPECT_EQ(UpperText(host.starts[0].directory), UpperText(work));
    EXPECT_EQ(host.starts[0].show, SW_SHOWNORMAL);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(host.beeps, 0);
}

TEST_F(LauncherRun, AnEmptyDirectoryTakesTheProgramsOwnAndKeepsIt) {
    // A folder ending in 表 (second byte 0x5C) loses its backslash and nothing of its name.
    for (const std::wstring& own : {scratch.dir(), scratch.MakeDir(L"一覧表")}) {
        host.starts.clear();
        AppDir = own + L"\\";
        // The whole slot is written anew because the run stores a directory in it; otherwise the
        // second round would start with the first round's Dir and never take AppDir.
        Launchers[12] = {L"C:\\TOOLS\\A.EXE", L"", L""};
        RunLauncherSlot(12);
        EXPECT_EQ(Launchers[12].Dir, own) << "stored without the trailing backslash";
        ASSERT_EQ(host.starts.size(), 1u);
        EXPECT_EQ(UpperText(host.starts[0].directory), UpperText(own));
    }
}

// Each failure: the beep first, then the box with its text; nothing started.
TEST_F(LauncherRun, FailuresBeepThenSayWhatWentWrong) {
    struct Case {
        const char* what;
        std::wstring dir;
        // What the host answers to a start. It matters only in the last case, as the others fail
        // on the directory before a start is tried.
        bool startWorks;
        std::wstring text;
    };
    const std::wstring missing = scratch.Path(L"gone");
    const std::wstring app = L"C:\\TOOLS\\A.EXE -q";
    const Case cases[] = {
        {"missing directory", missing, true, app + L"\n" + missing + L"\nディレクトリの指定が正しくありません."},
        {"a file, not a directory", scratch.Write(L"plain.txt", "x"), true,
         app + L"\n" + scratch.Path(L"plain.txt") + L"\nディレクトリの指定が正しくありません."},
        {"no such drive", L"J:\\WORK", true, L"J: ドライブの準備ができていません。"},
        {"a name no directory can have", scratch.dir() + L"\\a<b>|", true,
         app + L"\n" + scratch.dir() + L"\\a<b>|\n 入力された値が不正です。"},
        {"the program does not start", scratch.dir(), false, app + L"\nプログラムを実行出来ませんでした."},
    };
    for (const Case& c : cases) {
        host.boxes.clear();
        host.starts.clear();
        host.beeps = 0;
        host.startSucceeds = c.startWorks;
        // Stays -1 if no box opens, which keeps "no box" apart from "box without a beep", where it
        // would be 0.
        int beepsAtBox = -1;
        // The hook holds a reference to this round's beepsAtBox, so it has to be set again in each
        // round before the slot runs.
        host.whileBoxShows = [&] { beepsAtBox = host.beeps; };
        Launchers[5] = {app, c.dir, L""};
        RunLauncherSlot(5);
        ASSERT_EQ(host.boxes.size(), 1u) << c.what;
        EXPECT_EQ(host.boxes[0].text, c.text) << c.what;
        EXPECT_EQ(host.boxes[0].title, L"Kesomaru Message") << c.what;
        EXPECT_TRUE(host.boxes[0].flags & MB_ICONEXCLAMATION) << c.what;
        EXPECT_EQ(beepsAtBox, 1) << c.what << ": the beep comes before the box";
        // The host records the attempt even when it answers with failure: one start for the
        // program that does not start, none where the directory was refused.
        EXPECT_EQ(host.starts.size(), c.startWorks ? 0u : 1u) << c.what;
        EXPECT_EQ(CurrentDir(), before_) << c.what;
    }
}

// A line whose program path holds spaces and no quotes is quoted when that path is a
// file, so that no shorter path before a space can be started instead.
TEST_F(LauncherRun, AProgramPathWithSpacesIsQuotedWhenItIsAFile) {
    // CreateDirectoryW makes one level at a time, so the parent has to come first.
    scratch.MakeDir(L"Program Files");
    scratch.MakeDir(L"Program Files\\My Tool");
    // Two bytes are enough here: the file only has to exist, since the host records the start and
    // nothing is run.
    const std::wstring tool = scratch.Write(L"Program Files\\My Tool\\run it.exe", "MZ");
    scratch.Write(L"Program.exe", "MZ");  // what the system would try first
    const std::wstring bare = scratch.Write(L"Program Files\\My Tool\\bare", "MZ");
    // The "go -x" case below names this file without its extension. It must be found as go.exe,
    // yet the quoted path stays "go" as typed.
    const std::wstring noExt = scratch.Write(L"Program Files\\My Tool\\go.exe", "MZ");
    const std::wstring base = scratch.dir();
    struct Case {
        std::wstring line, want;
    };
    // The quotes close where the existing file's path ends, so "run it.exe -n C:\My Documents\a
    // b.txt" has only its program quoted and the spaces in the argument stay bare. An empty result
    // for a line that was not empty means its spaced path names no file; other lines that need no
    // quotes come back unchanged.
    const Case cases[] = {
        {tool, L"\"" + tool + L"\""},
        {tool + L" -n C:\\My Documents\\a b.txt", L"\"" + tool + L"\" -n C:\\My Documents\\a b.txt"},
        {base + L"\\Program Files\\My Tool\\go -x", L"\"" + base + L"\\Program Files\\My Tool\\go\" -x"},
        {bare + L" 1", L"\"" + bare + L"\" 1"},
        {L"\"" + tool + L"\" -n", L"\"" + tool + L"\" -n"},                       // quoted already
        {L"C:\\WINDOWS\\NOTEPAD.EXE C:\\README.TXT", L"C:\\WINDOWS\\NOTEPAD.EXE C:\\README.TXT"},  // no space in the path
        {base + L"\\Program Files\\Nothing\\x.exe -a", L""},  // no such file: nothing to start
        {base + L"\\Program Files\\Nothing\\x.EXE", L""},
        {L"my tool.exe -a", L"my tool.exe -a"},  // no folder: the system's search decides
        {base + L"\\Program Files\\My Tool -a", base + L"\\Program Files\\My Tool -a"},  // a directory
        {L"", L""},
        {L"   ", L"   "},
    };
    (void)noExt;
    for (const Case& c : cases) EXPECT_EQ(CommandLineForStart(c.line), c.want) << WideToUtf8(c.line);

    // The same rule seen through a slot: the quotes go into the line handed to the host and are
    // not written back to App.
    Launchers[1] = {tool + L" /s", scratch.dir(), L""};
    RunLauncherSlot(1);
    ASSERT_EQ(host.starts.size(), 1u);
    EXPECT_EQ(host.starts[0].commandLine, L"\"" + tool + L"\" /s");
    EXPECT_EQ(Launchers[1].App, tool + L" /s") << "the slot keeps its line as typed";
}

// The real start of the fixture program: its arguments reach it and it runs in the
// slot's directory; behind "Program Files" it is that program that runs, not Program.exe.
TEST_F(LauncherRun, TheFixtureRunsInTheSlotsDirectoryWithItsArguments) {
    // Only the starting of programs becomes real; boxes still go to the host, so host.boxes can be
    // checked below. The proof of a start is now started.txt, not host.starts.
    StartForReal();
    const std::wstring work = scratch.MakeDir(L"work dir");
    Launchers[2] = {FixtureProgram() + L" C:\\README.TXT /x", work, L""};
    RunLauncherSlot(2);
    std::wstring program, line;
    ASSERT_TRUE(ReadStarted(work, program, line)) << "started in the slot's directory";
    EXPECT_EQ(UpperText(program), UpperText(FixtureProgram()));
    // Searched for within the line, because the program part in front may or may not be quoted.
    EXPECT_NE(line.find(L" C:\\README.TXT /x"), std::wstring::npos) << WideToUtf8(line);
    EXPECT_TRUE(host.boxes.empty());

    scratch.MakeDir(L"Program Files");
    const std::wstring spaced = scratch.Copy(FixtureProgram(), L"Program Files\\fixture.exe");
    // The decoy is the same fixture, so if it were started it would write its own path into
    // started.txt and the comparison below would tell the two apart.
    scratch.Copy(FixtureProgram(), L"Program.exe");
    // Each start that is checked gets its own directory: a started.txt left in work by slot 2
    // would satisfy ReadStarted at once.
    const std::wstring other = scratch.MakeDir(L"other");
    Launchers[4] = {spaced + L" one two", other, L""};
    RunLauncherSlot(4);
    ASSERT_TRUE(ReadStarted(other, program, line));
    EXPECT_EQ(UpperText(program), UpperText(spaced)) << "exactly the program named, not " << WideToUtf8(program);
    EXPECT_NE(line.find(L" one two"), std::wstring::npos) << WideToUtf8(line);

    // Once that program is gone, the slot fails as any failed start does, and the
    // Program.exe before the space is not started in its place.
    const std::wstring third = scratch.MakeDir(L"third");
    // The Gone folder is never made, so the spaced path names no file and the line to start comes
    // out empty. The box still shows the line as typed in the slot.
    const std::wstring gone = scratch.Path(L"Program Files\\Gone\\fixture.exe");
    Launchers[5] = {gone + L" one two", third, L""};
    host.boxes.clear();
    RunLauncherSlot(5);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, gone + L" one two\nプログラムを実行出来ませんでした.");
    // Passing means waiting the full time, 200 tries of 50 ms or about ten seconds, because a
    // wrongly started program needs time to write its file.
    EXPECT_FALSE(ReadStarted(third, program, line)) << "started instead: " << WideToUtf8(program);

    host.boxes.clear();
    // Reusing work is fine here, as only the box is checked and its old started.txt is not read.
    Launchers[6] = {scratch.Path(L"missing.exe"), work, L""};
    RunLauncherSlot(6);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, scratch.Path(L"missing.exe") + L"\nプログラムを実行出来ませんでした.");
}

// The picture of a slot by its icon path.
TEST_F(LauncherRun, SlotIconRuleByTheIconPath) {
    ui::Surface surface(32, 33);
    // This grey is also what the pixel scan below compares with, so the two values have to change
    // together.
    surface.SetBackColor(RGB(0xC0, 0xC0, 0xC0));
    const std::wstring ico = scratch.Copy(IconSource(L"06_dog_walk1.ico"), L"dog.ico");
    const std::wstring notIcon = scratch.Write(L"fake.ico", "not an icon");
    const std::wstring exe = FixtureProgram();
    const std::wstring noIcons = scratch.Write(L"plain.exe", "MZ");
    struct Case {
        const char* what;
        std::wstring icon, app;
        // None is a null picture and Icon one that holds an icon handle. Drawn and Empty both
        // return a picture without a handle, and only the surface's pixels tell them apart.
        enum { None, Icon, Drawn, Empty } want;
    };
    // The ending of the icon path decides first: .ico loads the file or gives None, .exe gives the
    // surface even when nothing could be drawn. With another ending, such as x.txt, the program of
    // the command line is tried, and there a program without icons gives None, not Empty.
    const Case cases[] = {
        {"an .ico file", ico, L"x", Case::Icon},
        {"an .ico in other case", UpperText(ico), L"x", Case::Icon},
        {"a missing .ico", scratch.Path(L"gone.ico"), L"x", Case::None},
        {"an .ico that is no icon", notIcon, L"x", Case::None},
        {"a program's first icon", exe, L"x", Case::Drawn},
        {"a missing program: the empty surface", scratch.Path(L"gone.exe"), L"x", Case::Empty},
        {"a program without icons", noIcons, L"x", Case::Empty},
        {"the command line's program, arguments dropped", exe + L" C:\\README.TXT", exe + L" C:\\README.TXT", Case::Drawn},
        {"the command line's program in lower case", L"x.txt", exe.substr(0, exe.size() - 4) + L".exe -a", Case::Drawn},
        {"a command line without icons", L"x.txt", noIcons + L" 1", Case::None},
    };
    // Counted before the loop and compared after it, when each round's picture has already been
    // released, so a handle still alive then was leaked by the rule.
    const int icons = ui::LiveHandles(ui::HandleKind::Icon);
    for (const Case& c : cases) {
        // Without this, the crab from a Drawn case would still be on the surface and a later Empty
        // case would look drawn.
        surface.Clear();
        const ui::Picture p = SlotIconRule(c.icon, c.app, surface);
        switch (c.want) {
        case Case::None: EXPECT_EQ(p, nullptr) << c.what; break;
        case Case::Icon: ASSERT_NE(p, nullptr) << c.what; EXPECT_NE(p->icon(), nullptr) << c.what; break;
        case Case::Drawn:
        case Case::Empty: {
            ASSERT_NE(p, nullptr) << c.what;
            EXPECT_EQ(p->icon(), nullptr) << c.what;
            // The crab drawn at 0, 0 leaves some pixel of the surface other than its grey.
            bool drawn = false;
            for (int y = 0; y < 32 && !drawn; ++y)
                for (int x = 0; x < 32 && !drawn; ++x) drawn = GetPixel(surface.dc(), x, y) != RGB(0xC0, 0xC0, 0xC0);
            EXPECT_EQ(drawn, c.want == Case::Drawn) << c.what;
            break;
        }
        }
    }
    EXPECT_LE(ui::LiveHandles(ui::HandleKind::Icon), icons + 0) << "every extracted icon is freed";
}

}  // namespace
}  // namespace kesomaru
