// The balloon window TovuriF: a borderless window, never in the task bar, shaped like the
// balloon, that shows the finished balloon picture (Image5) with the text label over it.
// Picture1 is the invisible surface the picture, and from it the shape, is drawn on.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/surface.h"

namespace kesomaru {

class TovuriF : public ui::Form {
public:
    TovuriF();

    ui::Image Image5;
    ui::Label TOVURIF_MSG;
    ui::Label LBL_TOMEI;     // over the whole window; the mouse presses go here
    ui::Surface Picture1;
    HWND Bd = nullptr;       // Enter and Escape press it
    HWND Fd(int i) const { return fd_[i == 0 ? 0 : 1]; }

    static constexpr double kHeight = 570;  // twips, from load on

protected:
    void OnLoad() override;
    void OnCommand(int id, int code, HWND control) override;
    bool OnKeyDown(int vk, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;

private:
    HWND fd_[2] = {nullptr, nullptr};
};

// The one balloon window of the program.
TovuriF& BalloonWindow();

// Pops up the character's menu at a point given in twips from the balloon's top left
// (from the message loop: never inside a tick that lets events run).
void PopupMenuAt(double x, double y);

// The command a letter key runs on the balloon (G and M are the balloon's own); None for other keys.
enum class MenuCommand : int;
MenuCommand BalloonLetterCommand(int vk);

}  // namespace kesomaru
