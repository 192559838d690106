// A picture box: a child window showing a persistent drawing surface. What is drawn on
// the surface stays (also while the form is unloaded); Refresh shows it.
#pragma once

#include "ui/surface.h"
#include "ui/windowed.h"

namespace kesomaru::ui {

class PictureBox : public Windowed {
public:
    PictureBox(Form& owner, double left, double top, double width, double height);
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }
    // The surface's contents as a picture, and a picture drawn onto it at 0, 0.
    Picture Image() const { return surface_.Image(); }
    void SetPicture(const Picture& p);
    void SetBackColor(COLORREF c);  // also clears
    void SetBorder(bool on) { border_ = on; }
    void Refresh() const;

    std::function<void(int button, double x, double y)> onClick;  // twips in the box
    // The pointer moving over the box (or dragging, held by it while the left button is
    // down) and the left button's release; twips in the box. Set, they make the box
    // follow the pointer.
    std::function<void(bool leftDown, double x, double y)> onMouseMove;
    std::function<void(double x, double y)> onMouseUp;
    // The pointer's shape over the box; null for the arrow.
    void SetPointer(HCURSOR cursor) { pointer_ = cursor; }

protected:
    Kind Describe() const override;
    bool WantsFocus() const override { return false; }
    bool SeeThrough() const override { return true; }
    void Command(int code) override;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static LRESULT Handle(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    static inline PictureBox* pendingSelf_ = nullptr;
    int clickX_ = 0, clickY_ = 0;  // pixels
    bool leftDown_ = false;
    HCURSOR pointer_ = nullptr;
    Surface surface_;
    bool border_ = true;
};

}  // namespace kesomaru::ui
