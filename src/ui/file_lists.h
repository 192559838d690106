// Drive, directory and file lists, as the classic file dialogs have them. A drive or
// directory that cannot be read never shows a box: the system's error text comes back
// from the call, or through onError when the user picked it.
#pragma once

#include "ui/lists.h"

#include <functional>
#include <utility>

namespace kesomaru::ui {

// The system's text for an error code, without the line end.
std::wstring SystemErrorText(DWORD code);

// The drive letters with their volume labels ("c: [SYSTEM]"); the current one chosen.
class DriveList : public ComboBox {
public:
    DriveList(Form& owner, double left, double top, double width, double height);
    void Refresh();               // reads the drives again
    wchar_t drive() const { return drive_; }  // lower case, 0 before the first choice
    // Makes a drive current; empty when done, else the system's text (the drive stays).
    // onChange (the combo box's) follows a change of drive.
    std::wstring SetDrive(wchar_t letter);

    // Raised when the user picked a drive that cannot be read (refusedDrive() is that
    // drive); the list shows the current drive again.
    std::function<void(const std::wstring&)> onError;
    wchar_t refusedDrive() const { return refused_; }

protected:
    void Created() override;
    void Command(int code) override;

private:
    void ShowCurrent();
    std::vector<wchar_t> letters_;
    wchar_t drive_ = 0;
    wchar_t refused_ = 0;
};

// The directories on the way to the current one, opened, and its subdirectories below.
class DirList : public ListBox {
public:
    DirList(Form& owner, double left, double top, double width, double height);
    const std::wstring& path() const { return path_; }
    // Opens a directory; empty when done, else the system's text (the list stays).
    std::wstring SetPath(const std::wstring& path);
    // The directory of a row (the rows above the current one, it, and those below).
    std::wstring rowPath(int row) const;
    int openRow() const { return openRow_; }

    std::function<void()> onChange;
    std::function<void(const std::wstring&)> onError;

protected:
    void Command(int code) override;  // a double-click opens the row

private:
    std::wstring path_;
    std::vector<std::wstring> rows_;
    int openRow_ = -1;
};

// The files of a directory matching a pattern such as "*.wav;*.WAV".
class FileList : public ListBox {
public:
    using ListBox::ListBox;
    const std::wstring& path() const { return path_; }
    std::wstring SetPath(const std::wstring& dir);  // empty when done, else the system's text
    void SetPattern(const std::wstring& pattern);   // reads the files again
    const std::wstring& pattern() const { return pattern_; }
    std::wstring fileName() const { return itemText(listIndex()); }
    std::wstring Refresh();

private:
    std::wstring path_;
    std::wstring pattern_ = L"*.*";
};

}  // namespace kesomaru::ui

namespace kesomaru::ui {

// A drive list, a directory list and, where there is one, a file list that show one place
// together: a drive chosen opens that drive's own directory (a drive that cannot be opened
// is complained about and the list goes back to the directory's drive), and a directory
// shown lists its files and moves the drive list to its drive quietly. Each window keeps its
// own rules for patterns and boxes; this keeps the lists in step.
class DriveDirFiles {
public:
    // complain: shows the system's text for a drive that could not be opened.
    DriveDirFiles(DriveList& drive, DirList& dir, FileList* files, std::function<void(const std::wstring&)> complain)
        : drive_(drive), dir_(dir), files_(files), complain_(std::move(complain)) {}

    // After the directory list changed.
    void DirectoryChanged();
    // After the drive list changed (nothing while the lists are set from the program).
    void DriveChanged();
    // Sets the lists from the program (an opening, a remembered place): no drive change is
    // taken as the user's while it runs.
    template <typename F>
    void Quietly(F&& set) {
        const bool was = syncing_;
        syncing_ = true;
        set();
        syncing_ = was;
    }

private:
    DriveList& drive_;
    DirList& dir_;
    FileList* files_;
    std::function<void(const std::wstring&)> complain_;
    bool syncing_ = false;  // the lists are being set to each other, not by the user
};

}  // namespace kesomaru::ui
