// The opening card TovuriX: the program's name over the patrol with the badge turning
// beside it. It closes itself after about five seconds; a right click closes it at once.
#pragma once

#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/timer.h"

#include <array>
#include <functional>

namespace kesomaru {

class TovuriX : public ui::Form {
public:
    TovuriX();

    // Drawn first, below the table's controls: fline(1)..fline(4), the raised edge of the
    // card. Every other control is built from the card's table and found by its name (Get):
    // the teal Frame1, the titles Label1 and Label2(0..1), the strip Label4 with its shadow
    // Label3, the pictures CImage(0..5) and Label6 over the whole card, where the mouse lands.
    std::array<ui::Line, 4> flines;
    std::array<ui::Picture, 5> BATImgs;  // the frames of the turning badge
    ui::Timer Timer1;

    ui::Line& fline(int i) { return flines[i - 1]; }
    const ui::Picture& BATImg(int i) const { return BATImgs[i]; }

    // Timer1: the next badge frame, and the close after the last tick.
    void Tick();
    int frameIndex() const { return frameIndex_; }
    int tickCount() const { return tickCount_; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    void OnMouseDown(int button, int shift, double x, double y) override;

private:
    int frameIndex_ = 0;
    int tickCount_ = 0;
};

// Shows the card, not modal: centred across the screen, a third of the way down.
void ShowSplash();
// Closes the card if it is up.
void CloseSplash();
// The card while it is loaded, else nullptr.
TovuriX* SplashWindow();
// Where the card takes its pictures (by icon resource number); none means the
// program's own resources. Tests give pictures from files.
void SetSplashPictureSource(std::function<ui::Picture(int id)> source);

}  // namespace kesomaru
