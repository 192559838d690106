/*
 * Builds the balloon's form and turns its key presses, mouse presses and hidden button into the
 * show-or-close toggle, the popup menu or a menu command. The single instance is made on first
 * use; its constructor sets the look of the controls, and OnLoad later adds the native children
 * and parks the window off the screen. TalkMode, shared with the toggle, tells whether the balloon
 * is up.
 */
#include "talk/balloon_window.h"

#include "character/menu_holder.h"
#include "core/state.h"
#include "talk/balloon.h"
#include "talk/talk_state.h"
#include "ui/function_keys.h"
#include "ui/screen.h"

#include <memory>

namespace kesomaru {

namespace {
constexpr int kBdId = 101;
// The two text boxes take 102 and 103, so both ids are in use.
constexpr int kFdId = 102;
std::unique_ptr<TovuriF> g_balloon;
}  // namespace

TovuriF::TovuriF()
    : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(192, 192, 192), true}),
      Image5(*this),
      TOVURIF_MSG(*this),
      LBL_TOMEI(*this) {
    SetCaption(L"ふきだし");
    // SizeBalloon takes this font as the one for scale 1 and sets its own only when the scale
    // changes, so name and size must match there.
    TOVURIF_MSG.SetFont(ui::FontSpec{L"ＭＳ ゴシック", 9.75, false, SHIFTJIS_CHARSET});
    TOVURIF_MSG.SetForeColor(RGB(0, 0, 0));
    TOVURIF_MSG.SetTransparent(true);
    // SizeBalloon reads the label's width to choose the balloon's, so the label has to grow with
    // its text on a single line.
    TOVURIF_MSG.SetWordWrap(false);
    TOVURIF_MSG.SetAutoSize(true);
    TOVURIF_MSG.SetCaption(L"どうするの？XXX");
    LBL_TOMEI.SetTransparent(true);
    Picture1.SetBackColor(RGB(255, 255, 255));
    Picture1.SetFillColor(RGB(255, 255, 255));
}

void TovuriF::OnLoad() {
    // Below the visible 570 twips: Bd only carries Enter and Escape; the text boxes just sit there.
    Bd = CreateChild(L"BUTTON", L"D", WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 700, 400, 300, kBdId);
    SetDefaultButton(Bd);
    SetCancelButton(Bd);
    for (int i = 0; i < 2; ++i)
        fd_[i] = CreateChild(L"EDIT", L"", WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 500 + 600 * i, 700, 500, 300,
                             kFdId + i, WS_EX_CLIENTEDGE);
    Hide();
    const double width = FukidashiWidht;
    Move(-width, -kHeight, width, kHeight);
    SizeBalloon(L"");
    // The toggle loads the window before it sets TalkMode to 1, so this reset does not undo an
    // opening.
    TalkMode = 0;
}

void TovuriF::OnCommand(int id, int code, HWND) {
    // ShowBalloon is a toggle: without the TalkMode test, a click while the balloon is closed
    // would open it.
    if (id == kBdId && code == BN_CLICKED && TalkMode == 1) {
        ShowBalloon();
        TalkMode = 0;
    }
}

bool TovuriF::OnKeyDown(int vk, int shift) {
    if (shift & 4) PopupMenuAt(0, 0);
    bool taken = false;
    if (vk == VK_RETURN || vk == VK_ESCAPE) {
        ShowBalloon();
        taken = true;  // Bd would otherwise answer the same press
    }
    // Enter and Escape run on through here and the letter lookup, which has no command for them;
    // taken carries their result to the end.
    if (FunctionKeys(vk, shift)) taken = true;
    if (vk == 'G') {
        ShowBalloon();
        return true;
    }
    if (vk == 'M') {
        PopupMenuAt(0, 0);
        return true;
    }
    const MenuCommand command = BalloonLetterCommand(vk);
    if (command != MenuCommand::None) {
        MenuHolder().RunCommandSoon(command);
        return true;
    }
    return taken;
}

void TovuriF::OnMouseDown(int button, int, double x, double y) {
    // LBL_TOMEI lies over the whole window: every press on the balloon is a press on it.
    if (button == 1)
        PopupMenuAt(x, y);
    else if (button == 2)
        ShowBalloon();
}

// Virtual key codes of letters equal the capitals' character codes, so one case serves both
// shifted and unshifted presses. G and M give None here, as OnKeyDown handles them before asking.
MenuCommand BalloonLetterCommand(int vk) {
    switch (vk) {
    case 'N': return MenuCommand::MNU_NAME;
    case 'D': return MenuCommand::MNU_WhatTime;
    case 'C': return MenuCommand::MNU_MN_Exec2;
    case 'S': return MenuCommand::MNU_TIMERSET;
    case 'L': return MenuCommand::MNU_LAUNCHER;
    case 'I': return MenuCommand::MNU_SYSTEMInfo;
    case 'F': return MenuCommand::MNU_CHARASTOP;
    case 'T': return MenuCommand::MNU_MN_Exec1;
    case 'P': return MenuCommand::MNU_JUNBI;
    case 'A': return MenuCommand::MNU_ABOUT;
    case 'H': return MenuCommand::MNU_HELP;
    case 'U': return MenuCommand::MNU_AutoChaing;
    case 'E': return MenuCommand::MNU_SAVER;
    case 'O': return MenuCommand::SaverSettings;
    case 'X': return MenuCommand::MNU_EXIT;
    case 'W': return MenuCommand::MNU_WINExit;
    case 'Q': return MenuCommand::MNU_WINRST;
    case 'R': return MenuCommand::MNU_Property;
    default: return MenuCommand::None;
    }
}

void PopupMenuAt(double x, double y) {
    // Both parts are twips and are added before the conversion: a left edge of 3000 and an x of
    // 150 make 3150, or pixel 210 at 15 twips to the pixel.
    TovuriF& f = BalloonWindow();
    // The point is taken now, where the balloon stands at the press.
    MenuHolder().PopupSoon(ui::ToPixels(f.Left() + x), ui::ToPixels(f.Top() + y));
}

TovuriF& BalloonWindow() {
    // The TovuriF constructor must not call BalloonWindow(): g_balloon is still empty until it
    // returns, so each call would start building another form.
    if (!g_balloon) g_balloon = std::make_unique<TovuriF>();
    return *g_balloon;
}

}  // namespace kesomaru
