// The file selection dialog, driven inside its own modal loop by a thread timer that runs
// one step per tick, over a small tree of sound, icon and program files of its own.
#include "core/state.h"
#include "core/strings.h"
#include "dialogs/browse_dirs.h"
#include "dialogs/file_dialog.h"
#include "host/test_host.h"
#include "support/fixture_files.h"
#include "support/modal_script.h"
#include "support/reset_state.h"
#include "support/laid_out.h"
#include "support/window_shot.h"
#include "ui/form.h"
#include "ui/handles.h"
#include "ui/screen.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace kesomaru {
namespace {

using Step = std::function<void(FILE_IO&)>;

struct Script : ModalRun {
    ChosenFile result;
};

void PostKey(int vk) {
    const HWND to = GetFocus();
    PostMessageW(to, WM_KEYDOWN, static_cast<WPARAM>(vk), 1);
    PostMessageW(to, WM_KEYUP, static_cast<WPARAM>(vk), 1 | (1 << 30) | (1u << 31));
}

// Typed into the name box and entered, as a person does.
void TypeAndEnter(FILE_IO& d, const std::wstring& text) {
    d.Get<ui::TextBox>(L"FILE_NM").Focus();
    d.Get<ui::TextBox>(L"FILE_NM").SetText(text);
    PostKey(VK_RETURN);
}

std::wstring TextOf(HWND h) {
    wchar_t buf[256] = {};
    GetWindowTextW(h, buf, 256);
    return buf;
}

std::wstring Lower(std::wstring s) {
    CharLowerBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}
std::wstring Upper(std::wstring s) {
    CharUpperBuffW(s.data(), static_cast<DWORD>(s.size()));
    return s;
}

void MakeFile(const std::wstring& path, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << "cannot write the fixture";
    DWORD n = 0;
    WriteFile(h, "RIFF", 4, &n, nullptr);
    CloseHandle(h);
    if (attributes != FILE_ATTRIBUTE_NORMAL) SetFileAttributesW(path.c_str(), attributes);
}

const wchar_t kSoundTitle[] = L"サウンドファイルを開く(右ｸﾘｯｸでｴﾌｪｸﾄ)";

// root: Alpha.wav, b.WAV, c.ico, d.exe, notes.txt, hidden.wav (hidden), sys.wav (system)
//   sub: s1.wav, s2.ico    icons: e.dll    empty: (nothing)    表: 音.wav
class FileDialog : public ::testing::Test {
protected:
    void SetUp() override {
        DropQuitMessages();
        ResetState();
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        wchar_t full[MAX_PATH] = {};
        GetLongPathNameW(temp, full, MAX_PATH);
        root = std::wstring(full) + L"kfd" + std::to_wstring(GetCurrentProcessId());
        RemoveTree(root);
        for (const wchar_t* d : {L"", L"\\sub", L"\\icons", L"\\empty", L"\\表"}) CreateDirectoryW((root + d).c_str(), nullptr);
        for (const wchar_t* f : {L"\\Alpha.wav", L"\\b.WAV", L"\\c.ico", L"\\d.exe", L"\\notes.txt", L"\\sub\\s1.wav",
                                 L"\\sub\\s2.ico", L"\\icons\\e.dll", L"\\表\\音.wav"})
            MakeFile(root + f);
        MakeFile(root + L"\\hidden.wav", FILE_ATTRIBUTE_HIDDEN);
        MakeFile(root + L"\\sys.wav", FILE_ATTRIBUTE_SYSTEM);
        request = {{kSoundTitle, L"*.wav"}, root + L"\\empty"};
        WavSoundDir = AppExeDir = IconfileDir = root;
    }
    void TearDown() override {
        if (FILE_IO* d = FileDialogForm()) d->EndModal(ui::kCancel);
        RemoveTree(root);
    }

    // Opens the dialog for the request and runs the steps; the last one must close it.
    Script RunDialog(const std::vector<Step>& steps, HICON icon = nullptr) {
        Script script;
        static_cast<ModalRun&>(script) = RunModalSteps<FILE_IO>(
            &FileDialogForm, steps, [&] { script.result = ChooseFile(request, icon); },
            [](FILE_IO& f) { f.EndModal(ui::kCancel); }, {.onlyWhileVisible = true});
        return script;
    }

    std::wstring root;
    FileRequest request;
    TestHost host;
};

TEST_F(FileDialog, OpensLaidOutInTheRememberedDirectory) {
    AppExeDir = L"C:\\WINDOWS";
    const DialogOpenGuard caller;  // the calling dialog's: this one leaves it as it is
    HICON icon = LoadIconW(nullptr, IDI_APPLICATION);
    const Script script = RunDialog({[&](FILE_IO& d) {
        EXPECT_TRUE(d.modal());
        EXPECT_EQ(d.Caption(), kSoundTitle);
        EXPECT_FALSE(d.chosen());
        EXPECT_EQ(lstrcmpiW(d.Get<ui::Label>(L"DIR_NM").caption().c_str(), root.c_str()), 0) << "opens in WavSoundDir";
        EXPECT_EQ(d.DirList.path(), d.Get<ui::Label>(L"DIR_NM").caption());
        EXPECT_EQ(d.FileBOX.path(), d.Get<ui::Label>(L"DIR_NM").caption());
        EXPECT_EQ(d.Drive.drive(), Lower(root.substr(0, 1))[0]);
        // Ordinary files of the pattern only, whatever the case of their names.
        EXPECT_EQ(d.FileBOX.items(), (std::vector<std::wstring>{L"Alpha.wav", L"b.WAV"}));
        EXPECT_EQ(TextOf(d.Get<ui::TextBox>(L"FILE_NM").hwnd()), L"*.wav");
        // The way down to the shown directory, then its subdirectories.
        EXPECT_EQ(d.DirList.rowPath(d.DirList.openRow()), d.DirList.path());
        EXPECT_EQ(d.DirList.rowPath(d.DirList.openRow() + 1), d.DirList.path() + L"\\empty");
        EXPECT_EQ(d.DirList.rowPath(d.DirList.openRow() + 3), d.DirList.path() + L"\\sub");

        RECT r;
        GetWindowRect(d.hwnd(), &r);
        EXPECT_EQ(r.right - r.left, ui::ToPixels(5460));
        EXPECT_EQ(r.bottom - r.top, ui::ToPixels(5295));
        EXPECT_NEAR((r.left + r.right) / 2.0, GetSystemMetrics(SM_CXSCREEN) / 2.0, 1.0);
        EXPECT_NEAR((r.top + r.bottom) / 2.0, GetSystemMetrics(SM_CYSCREEN) / 2.0, 1.0);
        const LONG_PTR style = GetWindowLongPtrW(d.hwnd(), GWL_STYLE);
        EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
        const HWND owner = GetWindow(d.hwnd(), GW_OWNER);
        EXPECT_TRUE(owner && !IsWindowVisible(owner)) << "no task bar button";
        EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(d.hwnd(), WM_GETICON, ICON_BIG, 0)), icon);

        // Every control: place (client twips), size, caption, font and tab order, from the
        // frame's corner. The drive list's height is the system's. The frame, as designed,
        // is taller than the window's client area: its bottom edge is cut off.
        const double fx = 120, fy = 0;
        const Placed placed[] = {
            {L"Frame1", -1, fx, fy, 5175, 5175, L"", 0, 0, /*overhangs*/ true},
            {L"FILE_NM", -1, fx + 1860, fy + 480, 2955, 300, L"*.wav", 9.75, 1},
            {L"FileBOX", -1, fx + 360, fy + 1440, 2055, 2790, nullptr, 9.75, 2},
            {L"Drive", -1, fx + 2640, fy + 1440, 2175, -1, nullptr, 9.75, 3},
            {L"DirList", -1, fx + 2640, fy + 1920, 2205, 2280, nullptr, 9.75, 4},
            {L"B_OK", -1, fx + 720, fy + 4440, 1275, 375, L"&OK", 8.25, 5},
            {L"B_CANCEL", -1, fx + 3240, fy + 4440, 1275, 375, L"ｷｬﾝｾﾙ", 9.75, 6},
            {L"Label2", 3, fx + 390, fy + 540, 1425, 225, L"ファイル名(N):", 9.75, -1},
            {L"Label2", 0, fx + 390, fy + 840, 1335, 225, L"ディレクトリ:", 9.75, -1},
            {L"DIR_NM", -1, fx + 1920, fy + 840, 2415, 225, nullptr, 9.75, -1},
            {L"Label2", 2, fx + 390, fy + 1125, 1455, 225, L"ファイル(F):", 9.75, -1},
            {L"Label2", 1, fx + 2640, fy + 1125, 1755, 195, L"ディレクトリ(D):", 9.75, -1},
        };
        ExpectLaidOut(d, placed);
        RECT drive;
        GetWindowRect(d.Drive.hwnd(), &drive);
        EXPECT_EQ(drive.right - drive.left, ui::ToPixels(2175));
        EXPECT_TRUE(GetWindowLongPtrW(d.B_OK.hwnd(), GWL_STYLE) & BS_DEFPUSHBUTTON);

        // Which control last gained the focus.
        EXPECT_EQ(d.FocusMode(), 1) << "the name box takes the focus first";
        struct F { ui::Windowed* c; int mode; };
        for (F f : {F{&d.FileBOX, 2}, F{&d.DirList, 3}, F{&d.B_OK, 4}, F{&d.B_CANCEL, 5}, F{&d.Get<ui::TextBox>(L"FILE_NM"), 1}}) {
            f.c->Focus();
            EXPECT_EQ(d.FocusMode(), f.mode);
        }
        d.Drive.Focus();
        EXPECT_EQ(d.FocusMode(), 1) << "the drive list is not tracked";

        if (const char* shot = std::getenv("KESOMARU_FILEDLG_SHOT"); shot && *shot) SaveWindowShot(d.hwnd(), shot);
        PostKey(VK_ESCAPE);
    }}, icon);
    EXPECT_EQ(script.ran, 1);
    EXPECT_FALSE(script.gaveUp);
    EXPECT_EQ(script.result, std::nullopt) << "a cancel chooses nothing";
    EXPECT_EQ(FileDialogForm(), nullptr);
    EXPECT_EQ(WavSoundDir, root) << "and remembers nothing";
    EXPECT_TRUE(AnyDialogOpen());
}

// Each kind opens where its files were last chosen; a choice remembers the shown
// directory, upper-cased, for that kind only.
TEST_F(FileDialog, EachKindOpensAndRemembersItsOwnDirectory) {
    struct Case {
        const wchar_t* pattern;
        std::wstring* remembered;
        const wchar_t* opensIn;  // below root
        const wchar_t* pick;
    };
    const Case cases[] = {
        {L"*.wav", &WavSoundDir, L"\\sub", L"s1.wav"},
        {L"*.exe", &AppExeDir, L"", L"d.exe"},
        {L"*.ico;*.exe;*.dll", &IconfileDir, L"\\icons", L"e.dll"},
        {L"*.txt", nullptr, L"", L"notes.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << WideToUtf8(c.pattern));
        WavSoundDir = root + L"\\sub";
        AppExeDir = root;
        IconfileDir = root + L"\\icons";
        request.dir = root;
        request.kind.pattern = c.pattern;
        const std::wstring others[] = {WavSoundDir, AppExeDir, IconfileDir};
        const Script run = RunDialog({[&](FILE_IO& d) {
            EXPECT_EQ(lstrcmpiW(d.Get<ui::Label>(L"DIR_NM").caption().c_str(), (root + c.opensIn).c_str()), 0);
            const int i = IndexOf(d.FileBOX, c.pick);
            ASSERT_GE(i, 0);
            d.FileBOX.Focus();
            d.FileBOX.SetListIndex(i);
            EXPECT_EQ(TextOf(d.Get<ui::TextBox>(L"FILE_NM").hwnd()), c.pick);
            RECT item;
            SendMessageW(d.FileBOX.hwnd(), LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            const LPARAM at = MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
            PostMessageW(d.FileBOX.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, at);
            PostMessageW(d.FileBOX.hwnd(), WM_LBUTTONUP, 0, at);
            PostMessageW(d.FileBOX.hwnd(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageW(d.FileBOX.hwnd(), WM_LBUTTONUP, 0, at);
        }});
        EXPECT_FALSE(run.gaveUp);
        EXPECT_EQ(run.result, Lower(root + c.opensIn + L"\\" + c.pick));
        std::wstring* all[] = {&WavSoundDir, &AppExeDir, &IconfileDir};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(*all[k], all[k] == c.remembered ? Upper(root + c.opensIn) : others[k]) << "directory " << k;
    }
}

// Enter in the name box: the typed-name rule.
TEST_F(FileDialog, TypedNames) {
    struct Case {
        std::wstring typed;
        const wchar_t* chosen = nullptr;  // below root, lower case; null: the dialog stays
        const wchar_t* shows = L"";       // stays: the directory shown, below root
        const wchar_t* box = L"";         // stays: the name box
        std::vector<std::wstring> files = {};  // stays: the file list
        std::wstring message = {};        // stays: the box shown, if any
    };
    const std::wstring nf = L"が見つかりません。";
    const std::vector<Case> cases = {
        {L"Alpha.WAV", L"\\alpha.wav"},
        {L"sub\\s1.wav", L"\\sub\\s1.wav"},
        // "表" ends in the byte of a backslash in code page 932; it is still a directory of its own.
        {L"表\\音.wav", L"\\表\\音.wav"},
        {root + L"\\sub\\S1.wav", L"\\sub\\s1.wav"},
        {L"sub\\*.WAV", nullptr, L"\\sub", L"*.wav", {L"s1.wav"}},
        {L"*.ico", nullptr, L"", L"*.ico", {L"c.ico"}},
        {L"?.exe", nullptr, L"", L"?.exe", {L"d.exe"}},
        {L"nosuch\\*.wav", nullptr, L"", L"*.wav", {L"Alpha.wav", L"b.WAV"}},
        {L"zz.wav", nullptr, L"", L"zz.wav", {}, root + L"\\zz.wav" + nf},
        {L"hidden.wav", nullptr, L"", L"hidden.wav", {}, root + L"\\hidden.wav" + nf},
        {L"sys.wav", nullptr, L"", L"sys.wav", {}, root + L"\\sys.wav" + nf},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "typed " << WideToUtf8(c.typed));
        WavSoundDir = root;
        host.boxes.clear();
        const Script run = RunDialog({[&](FILE_IO& d) { TypeAndEnter(d, c.typed); },
                                      [&](FILE_IO& d) {
                                          EXPECT_EQ(lstrcmpiW(d.Get<ui::Label>(L"DIR_NM").caption().c_str(), (root + c.shows).c_str()), 0);
                                          EXPECT_EQ(d.DirList.path(), d.Get<ui::Label>(L"DIR_NM").caption());
                                          EXPECT_EQ(TextOf(d.Get<ui::TextBox>(L"FILE_NM").hwnd()), c.box);
                                          EXPECT_EQ(d.FileBOX.items(), c.files);
                                          d.EndModal(ui::kCancel);
                                      }});
        EXPECT_FALSE(run.gaveUp);
        if (c.chosen) {
            EXPECT_EQ(run.ran, 1);
            EXPECT_EQ(run.result, Lower(root + c.chosen));
            EXPECT_TRUE(host.boxes.empty());
        } else {
            EXPECT_EQ(run.ran, 2);
            EXPECT_EQ(run.result, std::nullopt);
            ASSERT_EQ(host.boxes.size(), c.message.empty() ? 0u : 1u);
            if (!c.message.empty()) {
                EXPECT_EQ(host.boxes[0].text, c.message);
                EXPECT_EQ(host.boxes[0].title, kSoundTitle);
                EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
            }
        }
    }
}

// A bare drive names the drive's root, whatever directory that drive stands in.
TEST_F(FileDialog, ATypedDriveIsItsRoot) {
    const std::wstring drive = root.substr(0, 2);
    const Script run = RunDialog({[&](FILE_IO& d) { TypeAndEnter(d, drive + L"\\*.wav"); },
                                  [&](FILE_IO& d) {
                                      EXPECT_EQ(lstrcmpiW(d.DirList.path().c_str(), (drive + L"\\").c_str()), 0);
                                      EXPECT_EQ(d.Get<ui::Label>(L"DIR_NM").caption(), d.DirList.path());
                                      EXPECT_EQ(d.FileBOX.pattern(), L"*.wav");
                                      d.EndModal(ui::kCancel);
                                  }});
    EXPECT_EQ(run.ran, 2);
    EXPECT_FALSE(run.result);
}

// The OK button takes the name box as a file; a pattern there is no file.
TEST_F(FileDialog, OkButtonWithAPatternInTheNameBox) {
    // With wave files present nothing happens; in a directory without any, they are not found.
    for (const wchar_t* dir : {L"", L"\\empty"}) {
        WavSoundDir = root + dir;
        host.boxes.clear();
        const Script run = RunDialog({[&](FILE_IO& d) {
                                          EXPECT_EQ(TextOf(d.Get<ui::TextBox>(L"FILE_NM").hwnd()), L"*.wav");
                                          SendMessageW(d.B_OK.hwnd(), BM_CLICK, 0, 0);
                                      },
                                      [&](FILE_IO& d) {
                                          EXPECT_EQ(d.FocusMode(), 4);
                                          d.EndModal(ui::kCancel);
                                      }});
        EXPECT_EQ(run.ran, 2);
        EXPECT_FALSE(run.result);
        if (*dir == 0) {
            EXPECT_TRUE(host.boxes.empty());
        } else {
            ASSERT_EQ(host.boxes.size(), 1u);
            EXPECT_EQ(host.boxes[0].text, root + L"\\empty\\*.wav" + L"が見つかりません。");
        }
    }
}

// Enter on the file list accepts the chosen entry; on the directory list it opens the
// chosen directory; Escape and the Cancel button choose nothing.
TEST_F(FileDialog, KeyboardAndCancel) {
    Script run = RunDialog({[&](FILE_IO& d) {
        d.FileBOX.Focus();
        d.FileBOX.SetListIndex(IndexOf(d.FileBOX, L"b.WAV"));
        PostKey(VK_RETURN);
    }});
    EXPECT_EQ(run.result, Lower(root + L"\\b.WAV"));

    run = RunDialog({[&](FILE_IO& d) {
                         d.DirList.Focus();
                         int row = -1;
                         for (int i = 0; i < d.DirList.listCount(); ++i)
                             if (d.DirList.rowPath(i) == d.DirList.path() + L"\\sub") row = i;
                         ASSERT_GE(row, 0);
                         SendMessageW(d.DirList.hwnd(), LB_SETCURSEL, static_cast<WPARAM>(row), 0);
                         PostKey(VK_RETURN);
                     },
                     [&](FILE_IO& d) {
                         EXPECT_EQ(lstrcmpiW(d.Get<ui::Label>(L"DIR_NM").caption().c_str(), (root + L"\\sub").c_str()), 0);
                         EXPECT_EQ(d.FileBOX.items(), std::vector<std::wstring>{L"s1.wav"});
                         SendMessageW(d.B_CANCEL.hwnd(), BM_CLICK, 0, 0);
                     }});
    EXPECT_EQ(run.ran, 2);
    EXPECT_EQ(run.result, std::nullopt);
    EXPECT_EQ(WavSoundDir, Upper(root));
}

// A right-button press over the list tries the chosen entry when it is a sound.
TEST_F(FileDialog, RightButtonPlaysTheChosenSound) {
    host.playableWaves[root + L"\\Alpha.wav"] = true;
    request.kind.pattern = L"*.*";
    request.dir = root;
    const auto pressOn = [](FILE_IO& d, const wchar_t* entry) {
        d.FileBOX.SetListIndex(IndexOf(d.FileBOX, entry));
        PostMessageW(d.FileBOX.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
        PostMessageW(d.FileBOX.hwnd(), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
    };
    const Script run = RunDialog({[&](FILE_IO& d) { pressOn(d, L"Alpha.wav"); },
                                  [&](FILE_IO& d) {
                                      EXPECT_EQ(host.played, std::vector<std::wstring>{root + L"\\Alpha.wav"});
                                      EXPECT_EQ(host.beeps, 0);
                                      pressOn(d, L"d.exe");
                                  },
                                  [&](FILE_IO& d) {
                                      EXPECT_EQ(host.played.size(), 1u) << "not a sound";
                                      EXPECT_EQ(host.beeps, 0);
                                      pressOn(d, L"b.WAV");  // cannot be played
                                  },
                                  [&](FILE_IO& d) {
                                      EXPECT_EQ(host.played.size(), 1u) << "the seam records only what played";
                                      EXPECT_EQ(host.beeps, 1);
                                      d.EndModal(ui::kCancel);
                                  }});
    EXPECT_EQ(run.ran, 4);
    EXPECT_FALSE(run.result);
}

// A drive that cannot be read: the system's own text, in the dialog's caption, and the
// lists stay where they were.
TEST_F(FileDialog, AnUnreadableDriveShowsTheSystemsText) {
    // A drive letter standing for a directory that is not there.
    const std::wstring gone = root + L"\\gone";
    wchar_t letter = 0;
    for (wchar_t l = L'q'; l <= L'y' && !letter; ++l)
        if (!(GetLogicalDrives() & (1u << (l - L'a')))) letter = l;
    ASSERT_NE(letter, 0);
    const std::wstring device = std::wstring(1, letter) + L":";
    ASSERT_TRUE(DefineDosDeviceW(0, device.c_str(), gone.c_str()));
    std::wstring shown;
    const Script run = RunDialog({[&](FILE_IO& d) {
        shown = d.DirList.path();
        d.Drive.Refresh();
        int index = -1;
        for (int i = 0; i < d.Drive.listCount(); ++i)
            if (d.Drive.itemText(i).substr(0, 2) == device) index = i;
        ASSERT_GE(index, 0) << "the drive is listed";
        // As a pick from the list reaches the form.
        SendMessageW(d.Drive.hwnd(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
        SendMessageW(d.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(d.Drive.hwnd()), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(d.Drive.hwnd()));
        ASSERT_EQ(host.boxes.size(), 1u);
        const std::wstring text = host.boxes[0].text;
        EXPECT_TRUE(text == ui::SystemErrorText(ERROR_PATH_NOT_FOUND) || text == ui::SystemErrorText(ERROR_NOT_READY) ||
                    text == ui::SystemErrorText(ERROR_FILE_NOT_FOUND))
            << WideToUtf8(text);
        EXPECT_EQ(host.boxes[0].title, kSoundTitle);
        EXPECT_EQ(host.boxes[0].flags & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
        EXPECT_EQ(d.DirList.path(), shown);
        EXPECT_EQ(d.Get<ui::Label>(L"DIR_NM").caption(), shown);
        EXPECT_EQ(d.Drive.drive(), Lower(shown.substr(0, 1))[0]);
        d.EndModal(ui::kCancel);
    }});
    DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    EXPECT_EQ(run.ran, 1);
}

// A remembered directory that has gone: the program's own directory, without a word.
TEST_F(FileDialog, AGoneDirectoryOpensTheProgramDirectory) {
    WavSoundDir = root + L"\\gone";
    wchar_t exe[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring programDir = exe;
    programDir.erase(programDir.rfind(L'\\'));
    const Script run = RunDialog({[&](FILE_IO& d) {
        EXPECT_EQ(lstrcmpiW(d.Get<ui::Label>(L"DIR_NM").caption().c_str(), programDir.c_str()), 0);
        d.EndModal(ui::kCancel);
    }});
    EXPECT_EQ(run.ran, 1);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(WavSoundDir, root + L"\\gone");
}

}  // namespace
}  // namespace kesomaru
