// The launcher page of the preparation dialog: the twenty launcher slots four at a time,
// each a row of icon, command line and working directory, paged by a scroll bar; two
// browse buttons fill the row that last had the focus; three options choose the bar's
// icon size; a double-click on a row's icon tries the slot's program. Edits go straight
// into Launchers. The dialog owns the frame; the page puts its controls into it.
#pragma once

#include "core/file_request.h"
#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/ranges.h"
#include "ui/surface.h"
#include "ui/text_box.h"

#include <array>
#include <functional>
#include <string>

namespace kesomaru {

// A text box that tells when it gains the focus.
class LauncherField : public ui::TextBox {
public:
    using ui::TextBox::TextBox;
    std::function<void()> onFocus;

protected:
    void Command(int code) override;
};

// A bordered image that answers a click and a double-click.
class LauncherImage : public ui::Windowed {
public:
    using ui::Windowed::Windowed;
    void SetPicture(ui::Picture p);  // null empties it
    const ui::Picture& picture() const { return picture_; }

    std::function<void()> onClick;
    std::function<void()> onDoubleClick;

protected:
    Kind Describe() const override;
    void Created() override;
    void Command(int code) override;
    bool WantsFocus() const override { return false; }
    bool SeeThrough() const override { return true; }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    ui::Picture picture_;
};

// A caption standing on the form's colour, inside a frame.
class LauncherCaption : public ui::Windowed {
public:
    using ui::Windowed::Windowed;
    void SetCaption(const std::wstring& c) { SetWindowTextKept(caption_, c); }
    const std::wstring& caption() const { return caption_; }

protected:
    Kind Describe() const override { return {L"STATIC", SS_LEFT | SS_NOPREFIX}; }
    void Created() override;
    bool WantsFocus() const override { return false; }
    bool SeeThrough() const override { return true; }

private:
    std::wstring caption_;
};

class LauncherPage {
public:
    // The page's controls go into the frame, at places relative to it. Make the page
    // before the form loads. firstTabIndex: where the page's controls stand in the form's
    // tab order, in the order they are declared; -1: after the controls made before them.
    LauncherPage(ui::Form& form, ui::Frame& TOVURI_P3_LUNCHER, int firstTabIndex = -1);
    LauncherPage(const LauncherPage&) = delete;
    LauncherPage& operator=(const LauncherPage&) = delete;

    // The dialog's load: rows 1 to 4 from slots 1 to 4, the size option, the icons.
    void Load();
    // The dialog changed pages: the focus row is forgotten, and the page's controls
    // answer only while it is the page shown (tab 2).
    void PageChanged(int previousTab, int shownTab);
    // Enables or disables the frame with every control of the page.
    void SetEnabled(bool on);

    // The icons of the four rows shown.
    void ShowLauncherPageIcons();
    // The slot row r (1..4) shows now.
    int SlotOfRow(int r) const;
    void BrowseProgram();  // "EXE参照(&E)"
    void BrowseIcon();     // "ICO参照(&I)"

    // The file selection dialog, shown modally: the chosen path, or nothing (a program
    // chosen also sets AppExeDir). Unset, the browse buttons do nothing after their first check.
    FileChooser showFileDialog;

    LauncherImage& TOVURI_LIMG(int r) { return *images_[Row(r)]; }
    LauncherField& TOVURI_LC(int r) { return *commands_[Row(r)]; }
    LauncherField& TOVURI_LD(int r) { return *dirs_[Row(r)]; }
    ui::ScrollBar TOVURI_P3_VScroll1;
    ui::CommandButton TOVURI_P2_OPNEXE;
    ui::CommandButton TOVURI_P2_OPNICO;
    LauncherCaption Label12;
    ui::OptionGroup LuncherGroup;
    ui::OptionButton& LuncherOption(int k) { return *options_[k < 1 || k > 3 ? 0 : k - 1]; }

    // The row (1..4) whose field last gained the focus, 0 for none, and its slot.
    int LauncherFocusRow = 0;
    int LauncherFocusSlot = 0;

    // Where the page draws the icons of programs.
    ui::Surface EXEICON;

private:
    static int Row(int r) { return r < 1 || r > 4 ? 0 : r - 1; }
    void RowGotFocus(int r, LauncherField& field);
    void ScrollChanged();
    void ShowDrawnIcon(int r, const std::wstring& path);
    void NoPlaceYet();

    ui::Form& form_;
    ui::Frame& frame_;
    LauncherImage img1_, img2_, img3_, img4_;
    LauncherField lc1_, ld1_, lc2_, ld2_, lc3_, ld3_, lc4_, ld4_;
    std::array<LauncherImage*, 4> images_;
    std::array<LauncherField*, 4> commands_;
    std::array<LauncherField*, 4> dirs_;
    ui::OptionButton large_, medium_, small_;
    std::array<ui::OptionButton*, 3> options_;
};

}  // namespace kesomaru
