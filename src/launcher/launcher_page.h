// The launcher page of the preparation dialog: the twenty launcher slots four at a time,
// each a row of icon, command line and working directory, paged by a scroll bar; two
// browse buttons fill the row that last had the focus; three options choose the bar's
// icon size; a double-click on a row's icon tries the slot's program. Edits go straight
// into Launchers. The dialog owns the frame; the page puts its controls into it.
#pragma once

#include "core/file_request.h"
#include "ui/buttons.h"
#include "ui/control_table.h"
#include "ui/form.h"
#include "ui/picture.h"
#include "ui/ranges.h"
#include "ui/surface.h"
#include "ui/text_box.h"

#include <functional>
#include <string>

namespace kesomaru {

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
    // before the form loads. firstTabIndex: the page's first place in the form's tab
    // order; -1: after the controls made before it.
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

    // Every control of the page is built from its table and found by its name, and a
    // row's (1..4) or an option's (1..3) by its index too.
    template <typename C>
    C& Get(const wchar_t* name, int index = -1) const {
        return controls_.Get<C>(name, index);
    }
    const ui::ControlSet& controls() const { return controls_; }
    LauncherImage& TOVURI_LIMG(int r) const { return Get<LauncherImage>(L"TOVURI_LIMG", Row(r)); }
    ui::TextBox& TOVURI_LC(int r) const { return Get<ui::TextBox>(L"TOVURI_LC", Row(r)); }
    ui::TextBox& TOVURI_LD(int r) const { return Get<ui::TextBox>(L"TOVURI_LD", Row(r)); }
    ui::OptionButton& LuncherOption(int k) const { return Get<ui::OptionButton>(L"LuncherOption", k < 1 || k > 3 ? 1 : k); }
    ui::OptionGroup& LuncherGroup() const { return controls_.Group(L"LuncherOption"); }

    // The row (1..4) whose field last gained the focus, 0 for none, and its slot.
    int LauncherFocusRow = 0;
    int LauncherFocusSlot = 0;

    // Where the page draws the icons of programs.
    ui::Surface EXEICON;

private:
    static int Row(int r) { return r < 1 || r > 4 ? 1 : r; }
    void RowGotFocus(int r, ui::TextBox& field);
    void ScrollChanged();
    void ShowDrawnIcon(int r, const std::wstring& path);
    void NoPlaceYet();

    ui::Form& form_;
    ui::Frame& frame_;
    // What a row cannot make: the icons and the caption are of the page's own classes.
    LauncherImage images_[4];
    LauncherCaption Label12;
    ui::ControlSet controls_;
};

}  // namespace kesomaru
