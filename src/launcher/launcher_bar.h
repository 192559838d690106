// The launcher bar TovuriL: a small sizable tool window with one button per launcher
// slot, opened under the character or at the pointer. A click or a digit key starts a
// slot's program and closes the bar; its width snaps to whole buttons and is kept.
#pragma once

#include "core/dialog_open.h"
#include "ui/bars.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/surface.h"

#include <memory>
#include <optional>

namespace kesomaru {

// The bar's button strip: its buttons wrap into rows of the strip's width, and a press
// of the right button on it is reported.
class LauncherStrip : public ui::ButtonBar {
public:
    using ui::ButtonBar::ButtonBar;
    std::function<void()> onRightButton;
    // Buttons of this side in pixels, laid out again.
    void SetButtonSide(int pixels);
    int buttonSide() const { return side_; }
    // The bottom of the last button, pixels: the height the wrapped rows take.
    int RowsBottom() const;
    void Relayout() const;

protected:
    Kind Describe() const override;
    void Created() override;
    void Destroying() override;

private:
    static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
    int side_ = 0;
};

class TovuriL : public ui::Form {
public:
    TovuriL();
    ~TovuriL() override;

    ui::ImageList LunchAppImageList;
    // The button strip, which shows the list's images; the hidden Image1 that carries a
    // drawn picture into the list is built from the bar's table and found by its name (Get).
    LauncherStrip LuncherB;
    ui::Surface EXEICON;  // where icons of programs are drawn

    void BuildLauncherBar();
    void SetLauncherIconSize(int size);
    void FitLauncherBar();
    void ButtonClick(int slot);
    // Holds the bar on the screen: bottom and top edge first, then left and right.
    void KeepOnScreen();

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnResize() override;
    bool OnKeyDown(int vk, int shift) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    bool built_ = false;
};

// LauncherButtonPitch: a button's width in twips for the size in use; 0 until the bar was
// first built.
inline int LauncherButtonPitch = 0;

// The MNU_LAUNCHER command and the special move 3: the bar under the character.
void LauncherBarCommand();
// The tray's right button: the bar at the pointer.
void LauncherBarAtPointerCommand();

// The bar while it is loaded, else nullptr.
TovuriL* LauncherBarForm();

}  // namespace kesomaru
