// The icon picker TovuriB: the user chooses the two animation icons of the user-made
// member, or a member information file that names them.
#pragma once

#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/file_lists.h"
#include "ui/form.h"
#include "ui/lists.h"
#include "ui/text_box.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace kesomaru {

// The box for a picture frame smaller or larger than a member may be.
inline const wchar_t kPictureSizeText[] = L"画像の大きさは 16～128 ドットにしてください。";

// "True" from the picker's opening until it closes with OK ("False"); the close box and
// Cancel leave "True". Callers test the text.
inline std::wstring PickerCancelled = L"True";

// An image drawn stretched to its place inside a thin black border.
class BorderedImage : public ui::Image {
public:
    explicit BorderedImage(ui::Form& owner);
    void Paint(HDC dc) const override;
};

class TovuriB : public ui::Form {
public:
    // icon: the character window's icon (not owned).
    explicit TovuriB(HICON icon);
    ~TovuriB() override;

    // Every control is built from the dialog's table and found by its name (Get); these are
    // what a row cannot make: the lists, kept in step, and the bordered images.
    ui::DriveList IconDrive1;
    ui::DirList IconDir1;
    ui::FileList IconFile1;
    BorderedImage& IconImage(int k) const { return Get<BorderedImage>(L"IconImage", Slot(k)); }
    ui::TextBox& IconName(int k) const { return Get<ui::TextBox>(L"IconName", Slot(k)); }
    ui::CommandButton& TovuriIconBTN(int i) const { return Get<ui::CommandButton>(L"TovuriIconBTN", i < 1 || i > 3 ? 1 : i); }

    // Which icon field takes the next icon picked from the file list: 0 or 1.
    int ActiveIconSlot() const { return activeIconSlot_; }
    // Whether the frames shown (and taken at OK) are mirrored: an image set's are.
    bool Mirror() const { return mirror_; }

    // The file list's click: the pairing rule for icons, both paths of a member
    // information file.
    void FileClicked();
    void Ok();
    void Cancel();

protected:
    void OnLoad() override;
    void OnCommand(int id, int code, HWND control) override;
    void OnMouseDown(int button, int shift, double x, double y) override;

private:
    static int Slot(int k) { return k == 1 ? 1 : 0; }
    // Loads the icon at path into frame k, as a click does. False when the click is to end
    // there (an error other than a missing file).
    bool TakeIcon(int k, const std::wstring& path);
    // Frame k's picture as loaded; its image shows it mirrored while the frames are.
    void SetFramePicture(int k, ui::Picture picture);
    void SetMirror(bool mirror);
    // shime2.png and shime3.png of dir (with its backslash) as the frames, mirrored.
    void TakeImageSet(const std::wstring& dir);
    // The "ERR:" box with the system's text for error.
    void ShowError(unsigned long error);
    // Whether a path named by a member information file may be opened: true for a path on
    // this computer; for one on another computer, the user's answer to the question.
    bool MayOpen(const std::wstring& path);
    void DirectoryChanged();
    void DriveChanged();
    void PatternClicked();
    std::wstring ShownDir() const;

    BorderedImage image0_, image1_;

    HICON icon_;
    int activeIconSlot_ = 0;
    std::array<ui::Picture, 2> frames_;  // as loaded, not mirrored
    bool mirror_ = false;
    std::vector<std::pair<std::wstring, bool>> remoteAnswers_;  // computer (upper case), allowed
    void DriveRefused(const std::wstring& error);
    ui::DriveDirFiles lists_{IconDrive1, IconDir1, &IconFile1, [this](const std::wstring& e) { DriveRefused(e); }};
};

// Shows the picker modally. On OK, ProfileNewIcons(0) and (1) hold the chosen paths and,
// when a member information file was chosen, Members(6) its contents.
// icon: the character window's icon (not owned).
void ShowIconPicker(HICON icon);

// The picker while it is loaded, else nullptr.
TovuriB* IconPickerForm();

}  // namespace kesomaru
