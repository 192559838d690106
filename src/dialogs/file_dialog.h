// FILE_IO, the program's own file selection dialog: a name box, the files of the shown
// directory, a drive list and a directory list. ChooseFile shows it for one request and
// returns the chosen path. It opens where the last file of the same kind was chosen.
#pragma once

#include "core/file_request.h"
#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/file_lists.h"
#include "ui/form.h"
#include "ui/text_box.h"

#include <functional>
#include <string>

namespace kesomaru {

// The remembered directory for a pattern's kind (its last three characters): WAV, EXE,
// ICO or DLL; null for any other kind, which remembers nothing.
std::wstring* RememberedDirFor(const std::wstring& pattern);

// A push button that tells its form when it gains the focus.
class FocusButton : public ui::CommandButton {
public:
    using ui::CommandButton::CommandButton;

protected:
    Kind Describe() const override;
};

class FILE_IO : public ui::Form {
public:
    FILE_IO(HICON icon, FileRequest request);
    ~FILE_IO() override;

    // The lists and the two buttons, of classes the table cannot make; every other control
    // is built from the dialog's table and found by its name (Get): the frame Frame1, the
    // name box FILE_NM, the shown directory DIR_NM and the captions Label2(0..3).
    ui::FileList FileBOX;
    ui::DriveList Drive;
    ui::DirList DirList;
    FocusButton B_OK;
    FocusButton B_CANCEL;

    // Which control last gained the focus: 1 name box, 2 file list, 3 directory list,
    // 4 OK, 5 Cancel, 0 none yet.
    int FocusMode() const { return focusMode_; }
    const std::wstring& namePart() const { return namePart_; }
    // The file chosen, once one is.
    const ChosenFile& chosen() const { return chosen_; }

    // The OK button's action, by FocusMode.
    void OkAction();

protected:
    void OnLoad() override;
    bool OnKeyDown(int vk, int shift) override;
    void OnCommand(int id, int code, HWND control) override;

private:
    void DirectoryChanged();
    void DriveChanged();
    void AcceptRule();
    void TypedNameRule();
    void TryWave();
    void Complain(const std::wstring& text);

    ui::TextBox& NameBox() const { return Get<ui::TextBox>(L"FILE_NM"); }
    ui::Label& ShownDir() const { return Get<ui::Label>(L"DIR_NM"); }

    HICON icon_;
    FileRequest request_;
    ChosenFile chosen_;
    int focusMode_ = 0;
    ui::DriveDirFiles lists_{Drive, DirList, &FileBOX, [this](const std::wstring& e) { Complain(e); }};
    std::wstring namePart_;
};

// Shows FILE_IO modally for the request: the chosen file's full path in lower case, or
// nothing when the dialog was cancelled (or one is already open). A choice also remembers
// its directory for the request's kind. icon: the character window's (not owned).
ChosenFile ChooseFile(const FileRequest& request, HICON icon = nullptr);

// The dialog while it is loaded, else nullptr.
FILE_IO* FileDialogForm();

}  // namespace kesomaru
