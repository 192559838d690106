// FILE_IO, the program's own file selection dialog: a name box, the files of the shown
// directory, a drive list and a directory list. The caller sets FileDlgTitle,
// FileDlgPattern and FileDlgDir, shows it, and reads FileDlgResult when FileDlgOk is set.
// It opens where the last file of the same kind was chosen.
#pragma once

#include "ui/buttons.h"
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
    explicit FILE_IO(HICON icon);
    ~FILE_IO() override;

    ui::Frame Frame1;
    ui::TextBox FILE_NM;
    ui::FileList FileBOX;
    ui::DriveList Drive;
    ui::DirList DirList;
    FocusButton B_OK;
    FocusButton B_CANCEL;
    ui::Label& Label2(int i) { return *label2_[i < 0 || i > 3 ? 0 : i]; }
    ui::Label DIR_NM;

    // Which control last gained the focus: 1 name box, 2 file list, 3 directory list,
    // 4 OK, 5 Cancel, 0 none yet.
    int FocusMode() const { return focusMode_; }
    const std::wstring& namePart() const { return namePart_; }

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

    ui::Label label2Dir_, label2Dirs_, label2Files_, label2Name_;
    ui::Label* label2_[4];
    HICON icon_;
    HWND owner_ = nullptr;  // hidden: an owned window gets no task bar button
    int focusMode_ = 0;
    bool syncing_ = false;  // the lists are being set to each other, not by the user
    std::wstring namePart_;
};

// Shows FILE_IO modally for the caller's three inputs; true when a file was chosen
// (FileDlgOk), its path then in FileDlgResult. icon: the character window's (not owned).
bool ShowFileDialog(HICON icon = nullptr);

// The dialog while it is loaded, else nullptr.
FILE_IO* FileDialogForm();

}  // namespace kesomaru
