// The character window TovuriC: a borderless window one icon cell square that shows
// the captured background (Image1) with the member's two frames over it (CRIMG(0),
// CRIMG(1)). The program gives it its start-up, clock tick and close-down; unloading
// it ends the message loop.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/surface.h"
#include "ui/timer.h"

#include <memory>

namespace kesomaru {

class TovuriC : public ui::Form {
public:
    TovuriC();

    ui::Image& CRIMG(int i) { return i == 0 ? crimg0_ : crimg1_; }
    ui::Image Image1;
    ui::Surface Picture3;  // the invisible drawing surface the background is captured into
    ui::Timer Timer1;      // the walk tick
    ui::Timer Timer2;      // the clock tick
    HWND b_dummy = nullptr;

    // Copies w x h pixels of what the screen shows at this window's place into Picture3;
    // 0 copies 200, or all Picture3 holds when it is larger (a large member's cell).
    void CaptureBackground(int w = 0, int h = 0);
    // The same for the screen at another window's place (the window may be hidden).
    void CaptureBackgroundAt(HWND place, int w = 0, int h = 0);
    // The same for the screen at a place (twips), except where this window itself shows
    // there: that part takes the background the window already shows, so the member's own
    // frame never ends up in its background.
    void CaptureBackgroundAtPlace(double left, double top, int w = 0, int h = 0);

    // Set by start-up when the program must end at once (second instance, bad command line).
    bool endRequested = false;
    int exitCode = 0;

protected:
    void OnLoad() override;
    void OnQueryUnload() override;
    void OnUnload() override;
    void OnResize() override;
    void OnCommand(int id, int code, HWND control) override;
    bool OnKeyDown(int vk, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;
    void OnDoubleClick(double x, double y) override;
    void OnMouseMove(int button, int shift, double x, double y) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    ui::Image crimg0_;
    ui::Image crimg1_;
};

// Where a frame goes out of sight: left of the cell, or below it (the cell grows with
// the member's scale, so the places grow with it).
double OffCellLeft();
double OffCellBelow();

// The one character window of the program (a plain one unless another was installed).
TovuriC& CharacterWindow();
void InstallCharacterWindow(std::unique_ptr<TovuriC> window);
void DestroyCharacterWindow();

}  // namespace kesomaru
