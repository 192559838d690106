#include "launcher/launcher_slots.h"

#include "core/paths.h"
#include "core/state.h"
#include "core/strings.h"
#include "host/host.h"
#include "launcher/launcher_state.h"
#include "ui/screen.h"

#include <shellapi.h>

#include <vector>

namespace kesomaru {

namespace {

const wchar_t kNotRegistered[] = L"番目は未登録です！";

bool IsFile(const std::wstring& path) {
    const DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool HasExtension(const std::wstring& path) {
    const std::size_t dot = path.find_last_of(L'.');
    return dot != std::wstring::npos && path.find_first_of(L"\\/", dot) == std::wstring::npos;
}

// "C:", "d:": a drive the current drive can be changed to.
bool IsDriveSpec(const std::wstring& two) {
    return two.size() == 2 && two[1] == L':' && ((two[0] >= L'A' && two[0] <= L'Z') || (two[0] >= L'a' && two[0] <= L'z'));
}

// The program's own directory without its trailing backslash (a drive root keeps it). The
// last character is looked at, not the last byte: "…\\一覧表\\" loses its backslash only.
std::wstring OwnDirectory() {
    std::wstring d = AppDir;
    if (d.size() > 3 && d.back() == L'\\') d.pop_back();
    return d;
}

LaunchError ChangeDirectory(const std::wstring& path, bool drive) {
    if (SetCurrentDirectoryW(path.c_str())) return LaunchError::None;
    return DirectoryError(GetLastError(), drive);
}

void RestoreStartDirectory() {
    if (!StartDrive.empty()) SetCurrentDirectoryW(StartDrive.c_str());
    if (!StartDir.empty()) SetCurrentDirectoryW(StartDir.c_str());
}

}  // namespace

bool LauncherSizeFor(int size, int& pitchTwips, int& imagePixels) {
    switch (size) {
    case 1: pitchTwips = 830; imagePixels = 48; return true;
    case 2: pitchTwips = 585; imagePixels = 32; return true;
    case 3: pitchTwips = 345; imagePixels = 16; return true;
    default: return false;
    }
}

int LauncherKeySlot(int vk, int shift) {
    int digit = -1;
    if (vk >= '0' && vk <= '9') digit = vk - '0';
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) digit = vk - VK_NUMPAD0;
    if (digit < 0) return 0;
    const int slot = digit == 0 ? 10 : digit;
    return (shift & 7) != 0 ? slot + 10 : slot;
}

std::wstring LaunchErrorText(LaunchError error, const std::wstring& app, const std::wstring& dir) {
    switch (error) {
    case LaunchError::None: return {};
    case LaunchError::PathNotFound: return app + L"\n" + dir + L"\n" + L"ディレクトリの指定が正しくありません.";
    case LaunchError::InvalidArgument: return app + L"\n" + dir + L"\n" + L" 入力された値が不正です。";
    case LaunchError::DeviceUnavailable: return AnsiLeft(dir, 2) + L" ドライブの準備ができていません。";
    case LaunchError::DiskNotReady: return AnsiLeft(dir, 2) + L" ディスクの準備ができていません、 確認してください。";
    case LaunchError::Other: break;
    }
    return app + L"\n" + L"プログラムを実行出来ませんでした.";
}

LaunchError DirectoryError(DWORD systemError, bool changingDrive) {
    switch (systemError) {
    case ERROR_NOT_READY: return LaunchError::DiskNotReady;
    case ERROR_INVALID_DRIVE: return LaunchError::DeviceUnavailable;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        // A drive whose root cannot be found is a drive that is not there.
        return changingDrive ? LaunchError::DeviceUnavailable : LaunchError::PathNotFound;
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_PARAMETER:
    case ERROR_BAD_PATHNAME:
        return LaunchError::InvalidArgument;
    default: return LaunchError::Other;
    }
}

std::wstring CommandLineForStart(const std::wstring& app) {
    const std::size_t begin = app.find_first_not_of(L' ');
    if (begin == std::wstring::npos || app[begin] == L'"') return app;
    // A program path written out to its ".exe", with a folder and a space in it: exactly
    // that file or nothing. Once it is gone, the system would otherwise try "C:\Program.exe"
    // and every other shorter start of the line.
    const std::wstring upper = UpperText(app);
    for (std::size_t at = upper.find(L".EXE", begin); at != std::wstring::npos; at = upper.find(L".EXE", at + 1)) {
        const std::size_t end = at + 4;
        if (end < app.size() && app[end] != L' ') continue;
        const std::wstring path = app.substr(begin, end - begin);
        if (path.find(L' ') == std::wstring::npos || path.find_first_of(L"\\/:") == std::wstring::npos) break;
        return IsFile(path) ? L"\"" + path + L"\"" + app.substr(end) : std::wstring();
    }
    // The starts of the line that end before a space (or at its end), longest first: the
    // path written in full wins over a shorter one the system would have tried before it.
    std::vector<std::size_t> ends;
    for (std::size_t at = app.find(L' ', begin); at != std::wstring::npos; at = app.find(L' ', at + 1))
        ends.push_back(at);
    ends.push_back(app.size());
    for (auto it = ends.rbegin(); it != ends.rend(); ++it) {
        const std::wstring path = app.substr(begin, *it - begin);
        if (path.empty() || path.back() == L' ' || path.find(L' ') == std::wstring::npos) continue;
        if (IsFile(path) || (!HasExtension(path) && IsFile(path + L".exe")))
            return L"\"" + path + L"\"" + app.substr(*it);
    }
    return app;
}

void RunLauncherSlot(int n, HWND owner) {
    if (n < 1 || n > kLauncherCount) return;
    LauncherEntry& slot = Launchers[n];
    if (TrimSpaces(slot.App).empty()) {
        host::prompts().ShowMessage(owner, std::to_wstring(n) + kNotRegistered, kMessageTitle, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (slot.Dir.empty()) slot.Dir = OwnDirectory();
    LaunchError error = LaunchError::None;
    const std::wstring drive = AnsiLeft(slot.Dir, 2);
    if (drive != StartDrive && IsDriveSpec(drive)) error = ChangeDirectory(drive, true);
    if (error == LaunchError::None) error = ChangeDirectory(slot.Dir, false);
    if (error == LaunchError::None) {
        const std::wstring line = CommandLineForStart(slot.App);
        if (line.empty() || !host::programs().StartProgram(line, CurrentDir(), SW_SHOWNORMAL))
            error = LaunchError::Other;
    }
    RestoreStartDirectory();
    if (error == LaunchError::None) return;
    host::programs().Beep();
    host::prompts().ShowMessage(owner, LaunchErrorText(error, slot.App, slot.Dir), kMessageTitle,
                                MB_OK | MB_ICONEXCLAMATION);
    RestoreStartDirectory();
}

std::wstring ProgramOfCommandLine(const std::wstring& app) {
    const int at = AnsiFind(UpperText(app), L".EXE");
    return at > 0 ? AnsiLeft(app, at + 3) : app;
}

ui::Picture DrawFirstIcon(const std::wstring& path, ui::Surface& surface) {
    if (path.empty()) return nullptr;
    const HINSTANCE self = GetModuleHandleW(nullptr);
    const HICON count = ExtractIconW(self, path.c_str(), static_cast<UINT>(-1));
    if (count == nullptr) return nullptr;
    HICON first = ExtractIconW(self, path.c_str(), 0);
    // 1 means "not a file icons come from".
    if (first == nullptr || first == reinterpret_cast<HICON>(1)) return nullptr;
    ui::Icon icon(first);
    DrawIcon(surface.dc(), 0, 0, icon.get());
    return surface.Image();
}

ui::Picture SlotIconRule(const std::wstring& icon, const std::wstring& app, ui::Surface& surface) {
    const std::wstring kind = UpperText(AnsiRight(icon, 3));
    if (kind == L"ICO") return ui::LoadIconFile(icon);
    if (kind == L"EXE" || kind == L"DLL") {
        // A file without icons still gives the surface, empty.
        if (ui::Picture drawn = DrawFirstIcon(icon, surface)) return drawn;
        return surface.Image();
    }
    return DrawFirstIcon(ProgramOfCommandLine(app), surface);
}

ui::Picture FitPicture(const ui::Picture& picture, int size) {
    if (!picture || picture->icon() || size <= 0) return picture;  // an image list sizes icons itself
    if (picture->width() == size && picture->height() == size) return picture;
    ui::Bitmap bitmap(CreateCompatibleBitmap(ui::ScreenDC(), size, size));
    ui::MemoryDC dc(CreateCompatibleDC(ui::ScreenDC()));
    if (!bitmap || !dc) return picture;
    {
        ui::Selection keep(dc.get(), bitmap.get());
        SetStretchBltMode(dc.get(), COLORONCOLOR);
        picture->DrawStretched(dc.get(), 0, 0, size, size);
    }
    return std::make_shared<ui::PictureData>(std::move(bitmap));
}

}  // namespace kesomaru
