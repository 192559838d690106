#include "preparation/icon_picker.h"

#include "character/patrol_state.h"
#include "core/ini_file.h"
#include "core/path_checks.h"
#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/host.h"
#include "preparation/member_file.h"
#include "preparation/preparation_state.h"
#include "ui/picture_file.h"
#include "ui/picture_pixels.h"
#include "ui/screen.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <utility>

namespace kesomaru {

namespace {

const ui::FontSpec kGothic{L"ＭＳ ゴシック", 11.25};
const ui::FontSpec kListFont{L"ＭＳ ゴシック", 9.75};
constexpr double kFrameLeft = 60, kFrameTop = 0, kFrameWidth = 5895, kFrameHeight = 4335;
constexpr int kHelpContext = 34000;

const wchar_t kLoadCaption[] = L"新入隊員ｱｲｺﾝの選択";
const wchar_t kIconCaption[] = L"ｱﾆﾒｰｼｮﾝｱｲｺﾝの選択";
// The picture files come last: the first three keep their places.
const wchar_t* const kPatternNames[] = {L"ｱｲｺﾝﾌｧｲﾙ(*.ico)", L"隊員情報ﾌｧｲﾙ(*.ici)", L"全てのﾌｧｲﾙ(*.*)",
                                        L"画像ファイル (*.png;*.bmp)"};
const wchar_t* const kPatterns[] = {L"*.ico", L"*.ici", L"*.*", L"*.png;*.bmp"};
constexpr int kPatternCount = 4;
constexpr int kIconPattern = 0, kMemberPattern = 1, kPicturePattern = 3;

const wchar_t kImageSetQuestion[] = L"Shimeji の画像セットです。歩く 2 コマ（shime2, shime3）を使いますか？";

// Error 53 of old: the file, its directory or its server is not there.
constexpr DWORD kFileNotFound = 53;
// Not the system's: a picture smaller or larger than a member may be.
constexpr DWORD kWrongSize = 0xE0000001;

std::unique_ptr<TovuriB> g_picker;

bool HasWildcard(const std::wstring& s) { return s.find_first_of(L"*?") != std::wstring::npos; }

// The icon or picture of a file, not mirrored. An empty path is no picture and no error, as
// it always was. Else 0 when loaded, kFileNotFound when the file or its directory is
// missing, kWrongSize for a picture of a size no member may have, or the system's code of
// what went wrong.
DWORD LoadPicture(const std::wstring& path, ui::Picture& picture) {
    picture = nullptr;
    if (path.empty()) return 0;
    if (NamesDevice(path)) return kFileNotFound;  // never opened: a device is no icon file
    DWORD oldMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode);
    DWORD error = 0;
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_NETPATH)
            error = kFileNotFound;
        if (error == 0) error = ERROR_OPEN_FAILED;
    } else {
        CloseHandle(h);
        switch (ui::LoadFrameFile(path, false, picture)) {
        case ui::FrameLoad::Loaded: break;
        case ui::FrameLoad::WrongSize: error = kWrongSize; break;
        default: error = ERROR_INVALID_DATA;  // there, but not an icon or a picture
        }
    }
    SetThreadErrorMode(oldMode, nullptr);
    return error;
}

bool IsFile(const std::wstring& path) {
    const DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

// A Shimeji-ee image set: the picture clicked is its shime1.png, or its folder holds
// shime1.png to shime3.png. dir ends in a backslash.
bool IsImageSet(const std::wstring& dir, const std::wstring& name) {
    if (UpperText(name) == L"SHIME1.PNG") return true;
    return IsFile(dir + L"shime1.png") && IsFile(dir + L"shime2.png") && IsFile(dir + L"shime3.png");
}

// A file the OK button accepts: there, and not a directory, hidden or system file.
bool IsOrdinaryFile(const std::wstring& path) {
    if (path.empty() || HasWildcard(path) || NamesDevice(path)) return false;
    const DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES &&
           !(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

}  // namespace

// --- the bordered image -------------------------------------------------------------------

BorderedImage::BorderedImage(ui::Form& owner) : ui::Image(owner) { SetStretch(true); }

void BorderedImage::Paint(HDC dc) const {
    if (!visible()) return;
    RECT r{ui::ToPixels(left()), ui::ToPixels(top()), ui::ToPixels(left() + width()), ui::ToPixels(top() + height())};
    if (picture()) picture()->DrawStretched(dc, r.left + 1, r.top + 1, r.right - r.left - 2, r.bottom - r.top - 2);
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// --- the picker -----------------------------------------------------------------------------

namespace {

using K = ui::ControlKind;

// Every control of the picker: the figures it is laid out from, written once. The frame
// fills the window; the controls stand in it, at places within it.
const wchar_t kFrame[] = L"TovuriIconF";
const ui::ControlRow kPickerTable[] = {
    // name              kind              frame   index left         top         width         height         caption       font       tab
    {kFrame,             K::Frame,         nullptr, -1,  kFrameLeft,  kFrameTop,  kFrameWidth,  kFrameHeight,  L"",          nullptr,   0},
    {L"IconDrive1",      K::ComboBox,      kFrame,  -1,  180,         240,        2655,         315,           nullptr,      nullptr,   1},
    {L"IconDir1",        K::ListBox,       kFrame,  -1,  180,         600,        2655,         1605,          nullptr,      nullptr,   2},
    {L"IconPtnList",     K::ComboBox,      kFrame,  -1,  3000,        240,        2715,         315,           nullptr,      &kListFont, 3},
    {L"IconFile1",       K::ListBox,       kFrame,  -1,  3000,        600,        2715,         1620,          nullptr,      &kListFont, 4},
    {L"IconImage",       K::Image,         kFrame,  0,   300,         2340,       540,          540,           nullptr,      nullptr,   -1},
    {L"IconImage",       K::Image,         kFrame,  1,   300,         3000,       540,          540,           nullptr,      nullptr,   -1},
    {L"IconName",        K::TextBox,       kFrame,  0,   960,         2520,       4695,         330,           nullptr,      &kGothic,  5},
    {L"IconName",        K::TextBox,       kFrame,  1,   960,         3180,       4695,         330,           nullptr,      &kGothic,  6},
    {L"TovuriIconBTN",   K::CommandButton, kFrame,  1,   300,         3720,       1155,         375,           L"&OK",       &kGothic,  7},
    {L"TovuriIconBTN",   K::CommandButton, kFrame,  2,   1620,        3720,       1155,         375,           L"ｷｬﾝｾﾙ",     &kGothic,  8},
    {L"TovuriIconBTN",   K::CommandButton, kFrame,  3,   4500,        3720,       1155,         375,           L"ﾍﾙﾌﾟ(&H)",  &kGothic,  9},
};

}  // namespace

TovuriB::TovuriB(HICON icon)
    : ui::Form(ui::FormStyle{WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, GetSysColor(COLOR_BTNFACE), false, nullptr, true, /*hiddenOwner*/ true}),
      IconDrive1(*this, 0, 0, 0, 0),
      IconDir1(*this, 0, 0, 0, 0),
      IconFile1(*this, 0, 0, 0, 0),
      image0_(*this),
      image1_(*this),
      icon_(icon) {
    Move(0, 0, 6015, 4440);
    Build(kPickerTable, {{L"IconDrive1", IconDrive1},
                         {L"IconDir1", IconDir1},
                         {L"IconFile1", IconFile1},
                         {L"IconImage", image0_, 0},
                         {L"IconImage", image1_, 1}});

    auto& ok = TovuriIconBTN(1);
    auto& cancel = TovuriIconBTN(2);
    ok.SetDefault(true);
    cancel.SetCancel(true);

    IconDrive1.onChange = [this] { DriveChanged(); };
    IconDrive1.onError = [this](const std::wstring& text) {
        host::prompts().ShowMessage(hwnd(), text, Caption(), MB_OK | MB_ICONEXCLAMATION);
    };
    IconDir1.onChange = [this] { DirectoryChanged(); };
    IconDir1.onError = [this](const std::wstring& text) {
        host::prompts().ShowMessage(hwnd(), text, Caption(), MB_OK | MB_ICONEXCLAMATION);
    };
    Get<ui::ComboBox>(L"IconPtnList").onClick = [this] { PatternClicked(); };
    IconFile1.onClick = [this] { FileClicked(); };
    ok.onClick = [this] { Ok(); };
    cancel.onClick = [this] { Cancel(); };
    TovuriIconBTN(3).onClick = [this] { host::help().ShowHelpContext(hwnd(), HelpFilePath, kHelpContext); };
}

TovuriB::~TovuriB() {
    Unload();
}

void TovuriB::OnLoad() {
    SetCaption(kLoadCaption);
    // The size was made for a caption and border thinner than most systems draw today:
    // where they are thicker, the window grows so that the frame shows whole.
    const double roomWidth = kFrameLeft + kFrameWidth + kFrameLeft;
    const double roomHeight = kFrameTop + kFrameHeight + kFrameLeft;
    if (ScaleWidth() < roomWidth) SetWidth(Width() + roomWidth - ScaleWidth());
    if (ScaleHeight() < roomHeight) SetHeight(Height() + roomHeight - ScaleHeight());
    ui::CenterForm(*this);
    if (icon_) SetIcon(icon_);

    // The remembered directory, when it can be opened; else the process's own. No box:
    // a directory gone since is no news at opening.
    lists_.Quietly([&] {
        IconDir1.SetPath(CurrentDir());
        if (AnimeIcoDir.size() >= 2 && AnimeIcoDir[1] == L':' && IconDrive1.SetDrive(AnimeIcoDir[0]).empty())
            IconDir1.SetPath(AnimeIcoDir.substr(0, 2));
        if (!AnimeIcoDir.empty()) IconDir1.SetPath(AnimeIcoDir);
    });
    DirectoryChanged();

    auto& patterns = Get<ui::ComboBox>(L"IconPtnList");
    patterns.Clear();
    for (const wchar_t* name : kPatternNames) patterns.AddItem(name);
    patterns.SetListIndex(kMemberPattern);
    if (IconFile1.listCount() == 0) patterns.SetListIndex(kIconPattern);
    // A folder of pictures alone (an image set's) opens with them.
    if (IconFile1.listCount() == 0) {
        patterns.SetListIndex(kPicturePattern);
        if (IconFile1.listCount() == 0) patterns.SetListIndex(kIconPattern);
    }

    mirror_ = ProfileNewIconsMirror != 0;
    for (int k = 0; k <= 1; ++k) {
        ui::Picture picture;
        LoadPicture(ProfileNewIcons[k], picture);
        SetFramePicture(k, picture);
        IconName(k).SetText(ProfileNewIcons[k]);
    }

    activeIconSlot_ = 0;
    remoteAnswers_.clear();
    PickerCancelled = L"True";
}

void TovuriB::OnCommand(int, int code, HWND control) {
    if (!control || code != EN_SETFOCUS) return;
    for (int k = 0; k <= 1; ++k)
        if (control == IconName(k).hwnd()) {
            IconName(k).SelectAll();
            activeIconSlot_ = k;
        }
}

void TovuriB::OnMouseDown(int button, int, double x, double y) {
    if (button != 1) return;
    for (int k = 0; k <= 1; ++k)
        if (IconImage(k).Contains(x, y)) IconName(k).Focus();
}

std::wstring TovuriB::ShownDir() const { return IconDir1.path(); }

void TovuriB::DirectoryChanged() { lists_.DirectoryChanged(); }

void TovuriB::DriveChanged() { lists_.DriveChanged(); }

void TovuriB::DriveRefused(const std::wstring& error) {
    host::prompts().ShowMessage(hwnd(), error, Caption(), MB_OK | MB_ICONEXCLAMATION);
}

void TovuriB::PatternClicked() {
    const int i = Get<ui::ComboBox>(L"IconPtnList").listIndex();
    if (i >= 0 && i < kPatternCount) IconFile1.SetPattern(kPatterns[i]);
}

bool TovuriB::TakeIcon(int k, const std::wstring& path) {
    ui::Picture picture;
    const DWORD error = LoadPicture(path, picture);
    if (error == 0) {
        SetFramePicture(k, picture);
        IconName(k).SetText(path);
        return true;
    }
    if (error == kWrongSize) {
        host::prompts().ShowMessage(hwnd(), kPictureSizeText, Caption(), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (error == kFileNotFound) {
        const std::wstring text = std::wstring(k == 0 ? L"１" : L"２") + L"番目のアイコンファイルが見つかりません！\r\r" + path +
                                  L"\r\r隊員情報ﾌｧｲﾙ作成後に削除か移動か名前変更された可能性があります。\r\r"
                                  L"再度アイコンファイルを設定し隊員情報ﾌｧｲﾙを作成し直して下さい！";
        host::prompts().ShowMessage(hwnd(), text, Caption(), MB_OK | MB_ICONEXCLAMATION);
        SetFramePicture(k, nullptr);
        IconName(k).SetText(L"");
        return true;
    }
    ShowError(error);
    return false;
}

void TovuriB::ShowError(unsigned long error) {
    host::prompts().ShowMessage(hwnd(), L"ERR:" + std::to_wstring(error) + L"  " + ui::SystemErrorText(error), kAppTitle,
                                MB_OK | MB_ICONEXCLAMATION);
}

bool TovuriB::MayOpen(const std::wstring& path) {
    const std::wstring computer = RemoteHost(path);
    if (computer.empty()) return true;
    // Opening a file there hands the user's credentials to that computer: once asked,
    // the answer holds for this showing of the picker.
    const std::wstring known = UpperText(computer);
    for (const auto& [name, allowed] : remoteAnswers_)
        if (name == known) return allowed;
    const bool allowed =
        host::prompts().ShowMessage(hwnd(), L"別のコンピューター（" + computer + L"）のファイルを開きます。よろしいですか？",
                                    Caption(), MB_YESNO | MB_ICONQUESTION) == IDYES;
    remoteAnswers_.emplace_back(known, allowed);
    return allowed;
}

void TovuriB::FileClicked() {
    const std::wstring name = IconFile1.fileName();
    if (name.empty()) return;
    const std::wstring kind = UpperText(AnsiRight(name, 3));
    const std::wstring dir = WithBackslash(ShownDir());
    const bool picture = kind == L"PNG" || kind == L"BMP";
    if (kind == L"ICO" || picture) {
        SetCaption(kIconCaption);
        if (picture && IsImageSet(dir, name) &&
            host::prompts().ShowMessage(hwnd(), kImageSetQuestion, Caption(), MB_YESNO | MB_ICONQUESTION) == IDYES) {
            TakeImageSet(dir);
            return;
        }
        const int k = activeIconSlot_;
        if (!TakeIcon(k, dir + name)) return;
        SetMirror(false);
        if (k == 1 || UpperText(AnsiRight(name, 5)) != L"1." + kind) return;
        // CAT1.ICO for the first frame brings CAT2.ico into the second (CAT1.PNG, CAT2.png).
        TakeIcon(1, dir + AnsiLeft(name, AnsiLen(name) - 5) + L"2." + LowerText(kind));
    } else if (kind == L"ICI") {
        // Only the icons now; the rest of the file is read when OK closes the picker.
        IniFile file;
        if (const unsigned long error = file.Load(ProfilePath(dir + name))) {
            ShowError(error);
            return;
        }
        SetMirror(MirrorEntryOn(file.Get(L"Files", L"Mirror")));
        for (int k = 0; k <= 1; ++k) {
            const std::wstring path = file.Get(L"Files", L"Icon" + std::to_wstring(k + 1));
            if (!MayOpen(path)) {
                SetFramePicture(k, nullptr);
                IconName(k).SetText(L"");
                continue;
            }
            if (!TakeIcon(k, path)) return;
        }
        // The member's sound is played at its greetings without a word: asked now, with
        // the rest of the file.
        MayOpen(file.Get(L"Profile", L"Sound"));
    }
}

void TovuriB::Ok() {
    std::wstring chosen[2];
    for (int k = 0; k <= 1; ++k) {
        chosen[k] = TrimSpaces(IconName(k).text());
        const std::wstring number = std::to_wstring(k + 1);
        if (chosen[k].empty()) {
            host::prompts().ShowMessage(hwnd(), number + L" 番目のアイコンがセットされていません！", kAppTitle,
                                        MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (!IsOrdinaryFile(chosen[k])) {
            host::prompts().ShowMessage(hwnd(), number + L" 番目のアイコンが見つかりません！\r\r" + IconName(k).text(),
                                        kAppTitle, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    const std::wstring selected = IconFile1.fileName();
    if (UpperText(AnsiRight(selected, 3)) == L"ICI") {
        // All of the member or, when the file cannot be read now, nothing and the picker
        // stays open; the icons are the ones shown.
        MemberFileContent read{{}, Members[6]};
        if (const unsigned long error = ReadMemberFile(WithBackslash(ShownDir()) + selected, read)) {
            ShowError(error);
            return;
        }
        if (!MayOpen(read.member.Soundfile)) read.member.Soundfile.clear();
        Members[6] = read.member;
    }
    ProfileNewIcons[0] = chosen[0];
    ProfileNewIcons[1] = chosen[1];
    ProfileNewIconsMirror = mirror_ ? kTrue : kFalse;
    AnimeIcoDir = ShownDir();
    PickerCancelled = L"False";
    EndModal(ui::kOk);
}

void TovuriB::SetFramePicture(int k, ui::Picture picture) {
    frames_[Slot(k)] = std::move(picture);
    ui::Picture shown = frames_[Slot(k)];
    if (shown && mirror_) shown = ui::Mirrored(shown);
    // Centred in a square, as the member's cell shows it: the image stretches to its square.
    if (shown && shown->width() != shown->height())
        shown = ui::Centred(shown, std::max(shown->width(), shown->height()), 1);
    IconImage(k).SetPicture(shown);
}

void TovuriB::SetMirror(bool mirror) {
    if (mirror == mirror_) return;
    mirror_ = mirror;
    for (int k = 0; k <= 1; ++k) SetFramePicture(k, frames_[Slot(k)]);
}

void TovuriB::TakeImageSet(const std::wstring& dir) {
    // Its walking steps, drawn facing left: mirrored, the member faces the way it walks.
    const bool before = mirror_;
    SetMirror(true);
    if (!TakeIcon(0, dir + L"shime2.png")) {
        SetMirror(before);
        return;
    }
    TakeIcon(1, dir + L"shime3.png");
}

void TovuriB::Cancel() {
    PickerCancelled = L"True";
    EndModal(ui::kCancel);
}

// --- showing it --------------------------------------------------------------------------------

void ShowIconPicker(HICON icon) {
    PickerCancelled = L"True";
    if (g_picker && g_picker->loaded()) return;  // one at a time: no nested loops
    g_picker = std::make_unique<TovuriB>(icon);
    if (g_picker->Load()) g_picker->ShowModal();
    g_picker.reset();
}

TovuriB* IconPickerForm() { return g_picker && g_picker->loaded() ? g_picker.get() : nullptr; }

}  // namespace kesomaru
