#include "talk/balloon_shape.h"

#include "core/numbers.h"

#include <cstdint>

namespace kesomaru {

namespace {
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Every measure of the shape is a 16-bit whole number, halves going to the even neighbour.
std::int16_t Whole(double v) { return static_cast<std::int16_t>(RoundHalfEven(v)); }
}  // namespace

void DrawBalloonShape(ui::Surface& s, int mode) {
    s.SetScaleMode(ui::ScaleMode::Pixels);
    s.SetDrawWidth(1);
    int a = 0;
    if (mode != 1) {
        s.Clear();
        a = 15;
    }
    // Measured before the widening, so the body keeps its width and the tail gets the new strip.
    const int H = s.height(), Wd = s.width();
    const int p = Whole(H / 10.0);
    const int q = 2 * p;
    const int r = Whole(H / 2.0 - p);
    const int cy = H - r - 1;
    const int cxR = Wd - r - 1;
    const int mid = Whole(Wd / 2.0);
    if (a > 0) s.Widen(a);

    s.Circle(a + r, cy, r, kBlack);
    s.Circle(a + cxR, cy, r, kBlack);
    // Hides the inner halves of both circles.
    s.Box(a + r, cy + r, a + cxR, cy - r, kWhite);
    s.Line(a + r, cy - r, a + cxR + 1, cy - r, kBlack);
    s.Line(a + r, cy + r, a + cxR + 1, cy + r, kBlack);

    const int top = cy - r + 1;  // the row just under the top edge
    if (mode == 1) {
        // The white strokes cross the top edge and open the tail into the body.
        for (int i = 1; i <= q; ++i) {
            s.Line(mid, i, mid + i - q, top, kWhite);
            s.Line(mid, i, mid + q - i, top, kWhite);
        }
        s.Line(mid, 0, mid - q, top, kBlack);
        s.Line(mid, 0, mid + q, top, kBlack);
    } else {
        for (int i = 0; i <= 5; ++i) {
            s.Line(1, cy, a + 2, cy - i, kWhite);
            s.Line(1, cy, a + 2, cy + i, kWhite);
        }
        s.Line(1, cy, a, cy - 5, kBlack);
        s.Line(1, cy, a, cy + 5, kBlack);
    }
}

}  // namespace kesomaru
