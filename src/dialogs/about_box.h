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

    ui::Line& Line1(int i) { return i == 0 ? line1Dark_ : line1Light_; }
    ui::Image& TOVURI_AP_PIC() { return picture_; }
    ui::Label& Title(int i) { return i == 0 ? title0_ : title1_; }
    ui::Label& ver(int i) { return i == 0 ? ver0_ : ver1_; }
    HWND TOVURIA_OK() const { return ok_; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnCommand(int id, int code, HWND control) override;
    bool OnKeyDown(int vk, int shift) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;
    void Paint(HDC dc) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    // Drawn from the back to the front in the order declared here: each grey twin
    // (index 1) lies behind its black label (index 0).
    ui::Line line1Dark_;
    ui::Line line1Light_;
    ui::Image picture_;
    ui::Label title1_;
    ui::Label title0_;
    ui::Label ver1_;
    ui::Label ver0_;

    HICON icon_;
    HWND ok_ = nullptr;
    ui::Font okFont_;
};

// Shows the about box modally, centred on the screen; returns when it is closed.
void ShowAboutBox(HICON icon);

// The about box while it is loaded, else nullptr.
TovuriA* AboutBoxForm();

}  // namespace kesomaru
