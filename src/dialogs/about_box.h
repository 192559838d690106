// The about box TovuriA: the program's name and version in engraved letters beside
// the character's icon, and an OK button.
#pragma once

#include "core/dialog_open.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <optional>

namespace kesomaru {

class TovuriA : public ui::Form {
public:
    // icon: the character window's icon, shown as the window's icon and as the picture (not owned).
    explicit TovuriA(HICON icon);
    ~TovuriA() override;

    // The two lines of the etched rule; every other control is built from the box's table
    // and found by its name (Get): the picture TOVURI_AP_PIC, the title and the version
    // with their grey twins (Title(0..1), ver(0..1)) and the OK button TOVURIA_OK.
    ui::Line& Line1(int i) { return i == 0 ? line1Dark_ : line1Light_; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool OnKeyDown(int vk, int shift) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    // Drawn first, below the table's controls.
    ui::Line line1Dark_;
    ui::Line line1Light_;

    HICON icon_;
};

// Shows the about box modally, centred on the screen; returns when it is closed.
void ShowAboutBox(HICON icon);

// The about box while it is loaded, else nullptr.
TovuriA* AboutBoxForm();

}  // namespace kesomaru
