/*
 * Fills lists of drives, directories and files from Win32 calls and keeps the three in step.
 * SetDrive and SetPath return an empty string on success and the system's error text otherwise;
 * when the user's own choice fails, Command passes that text to onError. In DriveDirFiles a new
 * drive moves the directory list, and a new directory reloads the files and may move the drive
 * list in turn. Those return moves go through Quietly, and DriveChanged does nothing while
 * syncing_ is set.
 */
#include "ui/file_lists.h"

#include "core/strings.h"

#include <algorithm>
#include <cwctype>

namespace kesomaru::ui {

std::wstring SystemErrorText(DWORD code) { return kesomaru::SystemErrorText(code); }

namespace {

// No "insert a disk" box from the system while a drive is looked at.
struct QuietErrors {
    // The thread's former mode, put back at the end of the scope, so these objects can be nested.
    DWORD old = 0;
    QuietErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &old); }
    ~QuietErrors() { SetThreadErrorMode(old, nullptr); }
};

// Also settles which names count as equal: FileList::Refresh drops doubles with the same
// lstrcmpiW, which works only if the sort has put them side by side.
bool LessNoCase(const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) < 0; }

std::wstring WithSlash(std::wstring p) {
    // A root such as "c:\" already has its backslash. An empty path stays empty, as a lone
    // backslash would mean the root of the current drive.
    if (!p.empty() && p.back() != L'\\') p += L'\\';
    return p;
}

}  // namespace

// --- drives --------------------------------------------------------------------------

DriveList::DriveList(Form& owner, double left, double top, double width, double height)
    : ComboBox(owner, ComboStyle::DropDownList, left, top, width, height) {}

void DriveList::Created() {
    ComboBox::Created();
    Refresh();
}

// Builds letters_ in step with the items, so that a list index is also an index into letters_;
// Command depends on this.
void DriveList::Refresh() {
    QuietErrors quiet;
    Clear();
    letters_.clear();
    wchar_t buf[256] = {};
    const DWORD n = GetLogicalDriveStringsW(255, buf);
    // The buffer holds strings one after another, each with its own null, and an empty one ends
    // them. 26 drives of 4 characters and the last null make 105, well within 255. A failed call
    // gives n = 0 and an empty list.
    for (const wchar_t* p = buf; n && *p; p += lstrlenW(p) + 1) {
        const wchar_t letter = static_cast<wchar_t>(std::towlower(p[0]));
        std::wstring item = std::wstring(1, letter) + L":";
        const UINT type = GetDriveTypeW(p);
        wchar_t label[MAX_PATH + 1] = {};
        // Removable and network drives are not asked for a label: that may spin a disk or wait on a network.
        if ((type == DRIVE_FIXED || type == DRIVE_RAMDISK) && GetVolumeInformationW(p, label, MAX_PATH, nullptr, nullptr, nullptr, nullptr, 0) && label[0])
            item += L" [" + std::wstring(label) + L"]";
        letters_.push_back(letter);
        AddItem(item);
    }
    ShowCurrent();
}

void DriveList::ShowCurrent() {
    const auto it = std::find(letters_.begin(), letters_.end(), drive_);
    const int index = it == letters_.end() ? -1 : static_cast<int>(it - letters_.begin());
    // An index of -1 clears the selection.
    Send(CB_SETCURSEL, static_cast<WPARAM>(index));
}

std::wstring DriveList::SetDrive(wchar_t letter) {
    letter = static_cast<wchar_t>(std::towlower(letter));
    const std::wstring root = std::wstring(1, letter) + L":\\";
    QuietErrors quiet;
    // Asking for the volume tests whether the drive can be read before drive_ is touched.
    if (!GetVolumeInformationW(root.c_str(), nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0)) {
        // The error is fetched first, since the message sent by ShowCurrent could overwrite it.
        // ShowCurrent then undoes the selection that the user's pick has already moved.
        const std::wstring text = SystemErrorText(GetLastError());
        ShowCurrent();
        return text;
    }
    // Compared before drive_ is overwritten. The event is raised last, so a handler sees the new
    // drive, and choosing the same drive again raises nothing.
    const bool changed = letter != drive_;
    drive_ = letter;
    ShowCurrent();
    if (changed) Raise(onChange);
    return {};
}

void DriveList::Command(int code) {
    if (code != CBN_SELCHANGE) return;
    const int index = listIndex();
    if (index < 0 || index >= static_cast<int>(letters_.size())) return;
    const wchar_t letter = letters_[static_cast<std::size_t>(index)];
    const std::wstring error = SetDrive(letter);
    if (error.empty()) return;
    // Set before the event so that its handler can already read it.
    refused_ = letter;
    Raise(onError, error);
}

// --- directories ------------------------------------------------------------------------

DirList::DirList(Form& owner, double left, double top, double width, double height)
    : ListBox(owner, left, top, width, height) {}

// Opens a directory and shows the way down to it with its subdirectories below. Everything that
// can fail is done before rows_ is cleared, so after an error the list and path_ are as they were.
std::wstring DirList::SetPath(const std::wstring& wanted) {
    QuietErrors quiet;
    wchar_t full[MAX_PATH] = {};
    if (!GetFullPathNameW(wanted.c_str(), MAX_PATH, full, nullptr)) return SystemErrorText(GetLastError());
    std::wstring path = full;
    // Cuts "c:\music\" to "c:\music" but leaves the three characters of "c:\", because "c:" alone
    // would mean the drive's current directory.
    if (path.size() > 3 && path.back() == L'\\') path.pop_back();
    const DWORD attr = GetFileAttributesW(path.c_str());
    if (attr == INVALID_FILE_ATTRIBUTES) return SystemErrorText(GetLastError());
    if (!(attr & FILE_ATTRIBUTE_DIRECTORY)) return SystemErrorText(ERROR_DIRECTORY);

    std::vector<std::wstring> subdirs;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileExW((WithSlash(path) + L"*").c_str(), FindExInfoBasic, &fd, FindExSearchLimitToDirectories,
                                nullptr, 0);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD e = GetLastError();
        // The root of an empty drive has no "." entry either, so finding nothing there means no
        // subdirectories, not a failure.
        if (e != ERROR_FILE_NOT_FOUND) return SystemErrorText(e);
    } else {
        do {
            // The directory limit given to the search is only a hint to the file system, so the
            // attribute is still tested here.
            if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && lstrcmpW(fd.cFileName, L".") != 0 &&
                lstrcmpW(fd.cFileName, L"..") != 0)
                subdirs.push_back(fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    std::sort(subdirs.begin(), subdirs.end(), LessNoCase);

    // The way down: "c:\", then each directory on the path.
    rows_.clear();
    Clear();
    // For "c:\music\old" the rows are "c:\", "c:\music" and "c:\music\old", indented by 0, 2 and 4
    // spaces. depth ends at 3, so the subdirectories get 6. rows_ and the list items grow
    // together, which lets rowPath turn a list index into a path.
    std::wstring so_far = path.substr(0, 3);
    rows_.push_back(so_far);
    AddItem(std::wstring(1, static_cast<wchar_t>(std::towlower(path[0]))) + L":\\");
    int depth = 1;
    for (std::size_t start = 3; start < path.size(); ++depth) {
        std::size_t end = path.find(L'\\', start);
        if (end == std::wstring::npos) end = path.size();
        const std::wstring name = path.substr(start, end - start);
        so_far = WithSlash(so_far) + name;
        rows_.push_back(so_far);
        AddItem(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + name);
        start = end + 1;
    }
    // Taken before the subdirectories are added, while the last row is still the open directory: 2
    // in the example above.
    openRow_ = static_cast<int>(rows_.size()) - 1;
    for (const auto& name : subdirs) {
        rows_.push_back(WithSlash(path) + name);
        AddItem(std::wstring(static_cast<std::size_t>(depth) * 2, L' ') + name);
    }
    // Another spelling of the same path in upper or lower case refills the list but raises no
    // event.
    const bool changed = lstrcmpiW(path.c_str(), path_.c_str()) != 0;
    path_ = path;
    Send(LB_SETCURSEL, static_cast<WPARAM>(openRow_));
    if (changed) Raise(onChange);
    return {};
}

std::wstring DirList::rowPath(int row) const {
    return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[static_cast<std::size_t>(row)] : std::wstring();
}

void DirList::Command(int code) {
    ListBox::Command(code);
    if (code != LBN_DBLCLK) return;
    // A copy, because SetPath clears rows_. With no row selected it is empty and nothing is
    // opened.
    const std::wstring target = rowPath(listIndex());
    if (target.empty()) return;
    const std::wstring error = SetPath(target);
    if (!error.empty()) Raise(onError, error);
}

// --- files -----------------------------------------------------------------------------------

std::wstring FileList::SetPath(const std::wstring& dir) {
    const std::wstring old = path_;
    // Refresh reads path_, so the new directory must be in place first. If it fails, the old path
    // returns and still fits the files shown, since Refresh clears the list only after every
    // search has succeeded.
    path_ = dir;
    const std::wstring error = Refresh();
    if (!error.empty()) path_ = old;
    return error;
}

void FileList::SetPattern(const std::wstring& pattern) {
    pattern_ = pattern.empty() ? L"*.*" : pattern;
    Refresh();
}

std::wstring FileList::Refresh() {
    QuietErrors quiet;
    std::vector<std::wstring> files;
    std::size_t start = 0;
    // Takes the patterns between semicolons one by one. With "*.wav;*.mid" the first ends at 5,
    // the second runs from 6 to 11, and start = 12 ends the loop. Empty pieces are skipped.
    while (start <= pattern_.size()) {
        std::size_t end = pattern_.find(L';', start);
        if (end == std::wstring::npos) end = pattern_.size();
        const std::wstring one = pattern_.substr(start, end - start);
        start = end + 1;
        if (one.empty()) continue;
        WIN32_FIND_DATAW fd;
        HANDLE h = FindFirstFileExW((WithSlash(path_) + one).c_str(), FindExInfoBasic, &fd, FindExSearchNameMatch,
                                    nullptr, 0);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD e = GetLastError();
            // One pattern without a match is no error; the others are still searched.
            if (e == ERROR_FILE_NOT_FOUND || e == ERROR_NO_MORE_FILES) continue;
            return SystemErrorText(e);
        }
        do {
            if (!(fd.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)))
                files.push_back(fd.cFileName);
        } while (FindNextFileW(h, &fd));
        FindClose(h);
    }
    // "*.wav;*.WAV" finds a file twice on a file system that ignores case.
    std::sort(files.begin(), files.end(), LessNoCase);
    // unique removes only neighbours, hence the sort before it.
    files.erase(std::unique(files.begin(), files.end(),
                            [](const std::wstring& a, const std::wstring& b) { return lstrcmpiW(a.c_str(), b.c_str()) == 0; }),
                files.end());
    Clear();
    for (const auto& f : files) AddItem(f);
    return {};
}

// The path's letter is lowered before the comparison because SetDrive stores drive_ in lower case.
void DriveDirFiles::DirectoryChanged() {
    const std::wstring& path = dir_.path();
    if (files_) files_->SetPath(path);  // a directory that cannot be read shows its files as they were
    // A typed path may lead to another drive: the drive list follows it quietly.
    if (path.size() >= 2 && path[1] == L':' && drive_.drive() != static_cast<wchar_t>(towlower(path[0])))
        Quietly([&] { drive_.SetDrive(path[0]); });
}

void DriveDirFiles::DriveChanged() {
    if (syncing_) return;
    // A copy, so the drive to go back to is fixed before SetPath and the complaint run.
    const std::wstring old = dir_.path();
    // "d:" alone is the drive's own current directory.
    const std::wstring error = dir_.SetPath(std::wstring(1, drive_.drive()) + L":");
    if (error.empty()) return;
    if (complain_) complain_(error);
    // The drive list shows the drive whose directories are shown.
    if (old.size() >= 2 && old[1] == L':') Quietly([&] { drive_.SetDrive(old[0]); });
}

}  // namespace kesomaru::ui
