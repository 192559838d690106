#include "dialogs/file_dialog.h"

#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "dialogs/browse_dirs.h"
#include "host/host.h"
#include "ui/control_table.h"

#include <commctrl.h>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 9.75, false, SHIFTJIS_CHARSET};
const ui::FontSpec kOkFont{L"MS Sans Serif", 8.25};
constexpr double kFrameLeft = 120, kFrameTop = 0;  // the labels are placed in Frame1's corner too

const wchar_t kNotFound[] = L"が見つかりません。";

std::unique_ptr<FILE_IO> g_dialog;

// Directory and name joined by one backslash (a folder ending in "表" still needs one).
std::wstring Joined(const std::wstring& dir, const std::wstring& name) { return JoinPath(dir, name); }

// "?" picks files as "*" does: a path holding either is a pattern, never a file to return.
bool HasWildcard(const std::wstring& s) { return s.find_first_of(L"*?") != std::wstring::npos; }

bool IsDirectory(const std::wstring& path) {
    if (path.empty()) return false;
    const DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// "c:\..." or "\\server\share\...": a path that needs no directory to be read against.
bool IsAbsolute(const std::wstring& p) {
    return (p.size() >= 3 && p[1] == L':' && p[2] == L'\\') || (p.size() >= 2 && p[0] == L'\\' && p[1] == L'\\');
}

enum class Found { Yes, No, Error };

// Whether a path (or pattern) names at least one ordinary file: no directory, no hidden or
// system file. error receives the system's code when the look-up itself failed.
Found FindOrdinaryFile(const std::wstring& path, DWORD& error) {
    WIN32_FIND_DATAW fd;
    const UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    HANDLE h = FindFirstFileExW(path.c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch, nullptr, 0);
    Found found = Found::No;
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND && error != ERROR_NO_MORE_FILES)
            found = Found::Error;
    } else {
        do {
            if (!(fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
                found = Found::Yes;
                break;
            }
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    SetErrorMode(oldMode);
    return found;
}

}  // namespace

std::wstring* RememberedDirFor(const std::wstring& pattern) {
    const std::wstring up = UpperText(pattern);
    const std::wstring kind = up.size() >= 3 ? up.substr(up.size() - 3) : up;
    if (kind == L"WAV") return &WavSoundDir;
    if (kind == L"EXE") return &AppExeDir;
    if (kind == L"ICO" || kind == L"DLL") return &IconfileDir;
    return nullptr;
}

// --- controls ------------------------------------------------------------------------

ui::Windowed::Kind FocusButton::Describe() const {
    Kind k = ui::CommandButton::Describe();
    k.style |= BS_NOTIFY;  // BN_SETFOCUS, for FocusMode
    return k;
}

// --- the dialog --------------------------------------------------------------------------

namespace {

using K = ui::ControlKind;

// Every control of the dialog; the frame's controls in twips from the frame's corner.
const ui::ControlRow kFileTable[] = {
    // name       kind              frame      index left  top   width height caption            font      tab
    {L"Frame1",   K::Frame,         nullptr,   -1, kFrameLeft, kFrameTop, 5175, 5175, L"",        nullptr,  0},
    {L"FILE_NM",  K::TextBox,       L"Frame1", -1, 1860, 480,  2955, 300,  nullptr,              &kGothic, 1},
    {L"FileBOX",  K::ListBox,       L"Frame1", -1, 360,  1440, 2055, 2790, nullptr,              &kGothic, 2},
    {L"Drive",    K::ComboBox,      L"Frame1", -1, 2640, 1440, 2175, 315,  nullptr,              &kGothic, 3},
    {L"DirList",  K::ListBox,       L"Frame1", -1, 2640, 1920, 2205, 2280, nullptr,              &kGothic, 4},
    {L"B_OK",     K::CommandButton, L"Frame1", -1, 720,  4440, 1275, 375,  L"&OK",               &kOkFont, 5},
    {L"B_CANCEL", K::CommandButton, L"Frame1", -1, 3240, 4440, 1275, 375,  L"ｷｬﾝｾﾙ",             &kGothic, 6},
    {L"Label2",   K::Label,         L"Frame1", 3,  390,  540,  1425, 225,  L"ファイル名(N):",    &kGothic, -1},
    {L"Label2",   K::Label,         L"Frame1", 0,  390,  840,  1335, 225,  L"ディレクトリ:",     &kGothic, -1},
    {L"DIR_NM",   K::Label,         L"Frame1", -1, 1920, 840,  2415, 225,  L"",                  &kGothic, -1},
    {L"Label2",   K::Label,         L"Frame1", 2,  390,  1125, 1455, 225,  L"ファイル(F):",      &kGothic, -1},
    {L"Label2",   K::Label,         L"Frame1", 1,  2640, 1125, 1755, 195,  L"ディレクトリ(D):",  &kGothic, -1},
};

}  // namespace

FILE_IO::FILE_IO(HICON icon, FileRequest request)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), true,
                             nullptr, true, /*hiddenOwner*/ true}),
      FileBOX(*this, 0, 0, 0, 0),
      Drive(*this, 0, 0, 0, 0),
      DirList(*this, 0, 0, 0, 0),
      B_OK(*this, 0, 0, 0, 0),
      B_CANCEL(*this, 0, 0, 0, 0),
      icon_(icon),
      request_(std::move(request)) {
    Move(0, 0, 5460, 5295);
    Build(kFileTable, {{L"FileBOX", FileBOX},
                       {L"Drive", Drive},
                       {L"DirList", DirList},
                       {L"B_OK", B_OK},
                       {L"B_CANCEL", B_CANCEL}});
    // What a row does not hold: how the labels draw, the default and cancel buttons. Then
    // the handlers, by name.
    std::vector<ui::Label*> labels{&ShownDir()};
    for (int i = 0; i < 4; ++i) labels.push_back(&Get<ui::Label>(L"Label2", i));
    for (ui::Label* l : labels) {
        l->SetTransparent(true);
        l->SetForeColor(RGB(0, 0, 0));
        l->SetWordWrap(false);
    }
    B_OK.SetDefault(true);
    B_CANCEL.SetCancel(true);

    FileBOX.onClick = [this] { NameBox().SetText(LowerText(FileBOX.fileName())); };
    FileBOX.onDoubleClick = [this] { OkAction(); };
    FileBOX.onRightButton = [this] { TryWave(); };
    DirList.onChange = [this] { DirectoryChanged(); };
    DirList.onError = [this](const std::wstring& text) { Complain(text); };
    Drive.onChange = [this] { DriveChanged(); };
    Drive.onError = [this](const std::wstring& text) { Complain(text); };
    B_OK.onClick = [this] { OkAction(); };
    B_CANCEL.onClick = [this] { EndModal(ui::kCancel); };
}

FILE_IO::~FILE_IO() {
    Unload();
}

void FILE_IO::OnLoad() {
    if (icon_) SetIcon(icon_);
    ui::CenterForm(*this);

    const std::wstring& pattern = request_.kind.pattern;
    SetCaption(request_.kind.title);
    namePart_ = pattern;
    FileBOX.SetPattern(pattern);
    NameBox().SetText(LowerText(pattern));
    chosen_.reset();

    // The drive first: a drive change moves the directory list to that drive's own directory.
    lists_.Quietly([&] {
        bool opened = !request_.dir.empty() && DirList.SetPath(request_.dir).empty();
        if (const std::wstring* remembered = RememberedDirFor(pattern))
            opened = !remembered->empty() && Drive.SetDrive((*remembered)[0]).empty() &&
                     DirList.SetPath(*remembered).empty();
        if (!opened) DirList.SetPath(ProgramDir());
    });
    DirectoryChanged();
}

bool FILE_IO::OnKeyDown(int vk, int shift) {
    if (vk != VK_RETURN || shift != 0) return false;
    const HWND focus = GetFocus();
    // The Cancel button takes Enter as its own press; an open drive list takes it as its choice.
    if (focus == B_CANCEL.hwnd()) return false;
    if (Drive.hwnd() && (focus == Drive.hwnd() || IsChild(Drive.hwnd(), focus)) &&
        SendMessageW(Drive.hwnd(), CB_GETDROPPEDSTATE, 0, 0))
        return false;
    // Pressed here rather than through the default button, which would take the focus and
    // with it the FocusMode that decides what Enter means.
    OkAction();
    return true;
}

void FILE_IO::OnCommand(int, int code, HWND control) {
    if (!control) return;
    if (control == NameBox().hwnd() && code == EN_SETFOCUS) focusMode_ = 1;
    else if (control == FileBOX.hwnd() && code == LBN_SETFOCUS) focusMode_ = 2;
    else if (control == DirList.hwnd() && code == LBN_SETFOCUS) focusMode_ = 3;
    else if (control == B_OK.hwnd() && code == BN_SETFOCUS) focusMode_ = 4;
    else if (control == B_CANCEL.hwnd() && code == BN_SETFOCUS) focusMode_ = 5;
}

void FILE_IO::Complain(const std::wstring& text) {
    host::prompts().ShowMessage(hwnd(), text, Caption(), MB_OK | MB_ICONEXCLAMATION);
}

void FILE_IO::DirectoryChanged() {
    lists_.DirectoryChanged();
    ShownDir().SetCaption(DirList.path());
}

void FILE_IO::DriveChanged() { lists_.DriveChanged(); }

void FILE_IO::OkAction() {
    switch (focusMode_) {
    case 1: TypedNameRule(); break;
    case 2:
    case 4: AcceptRule(); break;
    case 3: {
        // The row chosen with the arrow keys opens, as a double-click would.
        const std::wstring row = DirList.rowPath(DirList.listIndex());
        if (!row.empty() && row != DirList.path()) {
            const std::wstring error = DirList.SetPath(row);
            if (!error.empty()) Complain(error);
        }
        DirectoryChanged();
        break;
    }
    default: break;
    }
}

void FILE_IO::AcceptRule() {
    const std::wstring shown = ShownDir().caption();
    const std::wstring full = Joined(shown, NameBox().text());
    DWORD error = 0;
    const Found found = FindOrdinaryFile(full, error);
    if (found == Found::Error) {
        Complain(ui::SystemErrorText(error));
        return;
    }
    if (found == Found::No) {
        Complain(full + kNotFound);
        return;
    }
    if (HasWildcard(full)) return;
    chosen_ = LowerText(full);
    if (std::wstring* remembered = RememberedDirFor(request_.kind.pattern)) *remembered = UpperText(shown);
    // Hidden, not unloaded: this may run inside the file list's own double-click.
    EndModal(ui::kOk);
}

void FILE_IO::TypedNameRule() {
    const std::wstring typed = NameBox().text();
    if (typed.empty()) return;
    // A backslash at the very end is part of the name, not a split point.
    const std::size_t split = typed.size() >= 2 ? typed.rfind(L'\\', typed.size() - 2) : std::wstring::npos;
    const std::wstring name = LowerText(split == std::wstring::npos ? typed : typed.substr(split + 1));
    namePart_ = name;

    std::wstring target;
    if (split != std::wstring::npos) {
        std::wstring dir = typed.substr(0, split);
        const std::wstring shown = ShownDir().caption();
        if (dir.empty()) dir = L"\\";  // "\name": the root
        // "c:\*.wav" names the root of c:, not the directory c: happens to stand in.
        if (dir.size() == 2 && dir[1] == L':') dir += L'\\';
        // "\sub\*.wav" starts at the root of the shown drive.
        if (dir[0] == L'\\' && (dir.size() < 2 || dir[1] != L'\\') && shown.size() >= 2 && shown[1] == L':')
            dir = shown.substr(0, 2) + dir;
        // Relative names are read against the shown directory, never the process's own.
        if (IsAbsolute(dir)) {
            if (IsDirectory(dir)) target = dir;
        } else if (IsDirectory(Joined(shown, dir))) {
            target = Joined(shown, dir);
        }
        NameBox().SetText(name);
        if (target.empty()) return;
        const std::wstring error = DirList.SetPath(target);
        if (!error.empty()) {
            host::prompts().ShowMessage(hwnd(),
                                        L"ファイル " + LowerText(typed) + L" が見つかりません。\nパス及びファイル名を確認して下さい。",
                                        kAppTitle, MB_OK);
            NameBox().SetText(namePart_);
            return;
        }
    } else {
        NameBox().SetText(name);
    }
    FileBOX.SetPattern(namePart_);
    if (!HasWildcard(NameBox().text())) AcceptRule();
}

void FILE_IO::TryWave() {
    const std::wstring entry = FileBOX.fileName();
    if (entry.size() < 3 || UpperText(entry.substr(entry.size() - 3)) != L"WAV") return;
    if (!host::programs().PlayWave(Joined(ShownDir().caption(), entry))) host::programs().Beep();
}

// --- showing it --------------------------------------------------------------------------

ChosenFile ChooseFile(const FileRequest& request, HICON icon) {
    if (g_dialog && g_dialog->loaded()) return std::nullopt;  // one at a time: no nested loops
    g_dialog = std::make_unique<FILE_IO>(icon, request);
    if (g_dialog->Load()) g_dialog->ShowModal();
    ChosenFile chosen = g_dialog->chosen();
    g_dialog.reset();
    return chosen;
}

FILE_IO* FileDialogForm() { return g_dialog && g_dialog->loaded() ? g_dialog.get() : nullptr; }

}  // namespace kesomaru
