// The character window TovuriC: a borderless window one icon cell square that shows
// the member's two frames (CRIMG(0), CRIMG(1)). It is see-through wherever the member is not
// drawn: it is layered with a key colour, its ground is that colour and the frames draw it
// nowhere else. While the pointer is over the cell it also takes the shape of the frame in
// view, so a press on a see-through pixel reaches the window behind it. The program gives it
// its start-up, clock tick and close-down; unloading it ends the message loop.
#pragma once

#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

#include <memory>

namespace kesomaru {

// The character window's see-through colour: its ground, and drawn by no frame it shows.
constexpr COLORREF kSeeThroughKey = RGB(19, 203, 122);  // in no palette, far from any built-in colour

class TovuriC : public ui::Form {
public:
    TovuriC();

    ui::Image& CRIMG(int i) { return i == 0 ? crimg0_ : crimg1_; }
    ui::Timer Timer1;      // the walk tick
    ui::Timer Timer2;      // the clock tick
    HWND b_dummy = nullptr;

    // While the pointer is over the cell or within a cell of it, takes the shape of the
    // frame in view (at left 0, top 0), or an empty one when both are out of view; otherwise
    // drops any shape (a new shape at every flip costs as much as a move, and only the
    // pointer needs it). Whoever moves the window or a frame or changes a frame's picture
    // calls it, inside the same update, so a press never finds the shape of the frame before.
    void ShowFrameShape();
    // The same at a tick's frame flip, where the pointer, while away, is asked only every
    // kPointerAskEveryMs.
    void FlipFrameShape();
    static constexpr ULONGLONG kPointerAskEveryMs = 25;
    // Whether the window has a shape now, and the picture it is the shape of (null: an
    // empty shape, the frames out of view).
    bool shaped() const { return shaped_; }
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
    // Takes the shape or drops it, by where the pointer is.
    void FollowPointer(bool pointerNear);
    bool PointerNearCell() const;
    // Paints the key colour over the cell outside a shape (all of it for none), as far as the
    // shape the window has lets it.
    void ClearOutside(HRGN shape);
    SIZE shapedSize_{};  // the cell's size when it took its shape
    ULONGLONG pointerAsked_ = 0;  // when the pointer was last asked, in the system's ms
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
