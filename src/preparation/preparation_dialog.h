// The preparation dialog Tovuri ("パトロール準備"): four pages in one tab control (the
// members' control and profile pages, the launcher page, the wallpaper page) over a row
// of four buttons. Every edit goes straight into the program state; only "記録(&S)"
// (and the exit) stores it.
//
// The frame and its bottom buttons are in preparation_dialog.cpp, the two member pages'
// handlers in members_page.cpp.
#pragma once

#include "core/dialog_open.h"
#include "desktop/wallpaper_page.h"
#include "launcher/launcher_page.h"
#include "ui/bars.h"
#include "ui/control_table.h"
#include "ui/form.h"
#include "ui/surface.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace kesomaru {

// The member tool tips, the same on the member buttons and the member tabs (member 1..6).
const std::wstring& MemberTip(int member);

class Tovuri : public ui::Form {
public:
    // icon: the character window's icon (not owned).
    explicit Tovuri(HICON icon);
    ~Tovuri() override;

    // Every control is built from the dialog's table and found by its name (Get); these are
    // what a row cannot make. The member buttons show the members' first frames, one image
    // each in ImageList1; Picture1 is the greeting preview's drawing, shown by the image
    // Picture1Image.
    ui::ImageList ImageList1;
    ui::ButtonBar ToolbarCntrol;
    ui::Surface Picture1;

private:
    // The table is built here, so that the pages below are made in the frames it built.
    bool built_;

public:
    LauncherPage Launcher;    // the launcher page's controls, in TOVURI_P3_LUNCHER
    WallpaperPage Wallpaper;  // the wallpaper page's controls, in TOVURI_P4_Wall

    // --- what the dialog calls outside itself ---
    // The file selection dialog: the chosen path, or nothing. Unset, "サウンド参照(&W)"
    // does nothing.
    FileChooser showFileDialog;
    // The icon picker, shown modally; it sets PickerCancelled, ProfileNewIcons and maybe
    // Members(6). Defaults to ShowIconPicker with the dialog's icon.
    std::function<void()> showIconPicker;
    // The member information file (MemberFileIO): mode 0 writes; true when a step failed.
    std::function<bool(int, const std::wstring&)> memberFileIO;
    // The exit command, run once the dialog has been hidden by "PATROL終了(&X)".
    std::function<void()> endPatrol;
    // The wallpaper page's preparation, run at load and again whenever the wallpaper page
    // is left (by default the page's own).
    std::function<void()> prepareWallpaperPage;

    // --- the frame's steps ---
    int helpContext() const { return helpContext_; }
    int currentTab() const { return currentTab_; }
    void LayoutBalloonPreview(const std::wstring& text);
    void SaveAll();  // "記録(&S)"

    // --- the member pages' steps (members_page.cpp) ---
    void SelectMember();
    void MemberButtonClick(int member);
    void SliderMoveChange();
    void SliderSpeedChange();
    void BrowseSound();
    void TestSound();
    void Enlist();
    void StoreMember();

    // True once "PATROL終了(&X)" hid the dialog; OpenPreparationDialog then runs the exit.
    bool endRequested() const { return endRequested_; }
    void ClearEndRequest() { endRequested_ = false; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool OnKeyDown(int vk, int shift) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    void TabClick(int previous);
    void ShowPage(int tab);
    void EnablePages(int tab);
    void EndPatrolClick();
    void ShowHelp();
    void PressMemberButton();
    void SelectProfileTab(int member);
    void SetSliders();
    void ShowMemberFields();
    void EnableNewMemberControls();
    void FillImageList();
    void ShowMemberPicture();
    void ShowPreview();

    bool BuildTable();
    void ShowPageControls(std::initializer_list<const wchar_t*> names, bool on) const;
    HICON icon_;
    int helpContext_ = 5000;
    int currentTab_ = 0;
    bool endRequested_ = false;
};

// The command "パトロール準備(&P)..." (menu, balloon key P, special move 5): closes the
// balloon, lets the character and balloon windows fall behind, shows the dialog modally.
// A dialog still loaded (hidden by "PATROL終了(&X)") is shown again as it was.
void OpenPreparationDialog();

// Start-up: the dialog is loaded and unloaded once without showing, which sets the walk
// step and the walk timer of the current member through its sliders.
void LoadAndUnloadPreparationDialog();

// What the dialog calls outside itself, set once by the program (see Tovuri's members).
void SetPreparationFileDialog(FileChooser show);
void SetPreparationEndPatrol(std::function<void()> endPatrol);

// The dialog while it is loaded, else nullptr.
Tovuri* PreparationForm();

}  // namespace kesomaru
