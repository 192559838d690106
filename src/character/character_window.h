// The character window TovuriC: a borderless window one icon cell square that shows
// the member's two frames (CRIMG(0), CRIMG(1)) and takes the shape of the frame in view,
// so the desktop shows through wherever the member is not drawn. The program gives it its start-up, clock tick and close-down; unloading
// it ends the message loop.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

#include <memory>

namespace kesomaru {

class TovuriC : public ui::Form {
public:
    TovuriC();

    ui::Image& CRIMG(int i) { return i == 0 ? crimg0_ : crimg1_; }
    ui::Timer Timer1;      // the walk tick
    ui::Timer Timer2;      // the clock tick
    HWND b_dummy = nullptr;

    // Takes the shape of the frame in view (at left 0, top 0), or no shape at all when
    // both are out of view. Whoever moves a frame or changes its picture calls it, inside
    // the same update, so the window never shows one frame through the other's shape.
    void ShowFrameShape();
    // The picture whose shape the window has now (null: none).
    const ui::PictureData* shapeShown() const { return shapeOf_.get(); }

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
    ui::Picture shapeOf_;  // held, so a new picture never passes for it
    bool shaped_ = false;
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
