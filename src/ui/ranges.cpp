/*
 * Keeps a value inside a range and mirrors it to a native scroll bar or track bar. For the scroll
 * bar the fields lead: user scrolling and code both go through SetValue, which clamps, updates the
 * window and raises onChange. For the slider the window holds the position while it exists, and
 * shown_ remembers the last one accounted for, so that repeated notifications raise nothing.
 */
#include "ui/ranges.h"

#include <algorithm>

namespace kesomaru::ui {

// --- scroll bar ---------------------------------------------------------------------

ScrollBar::ScrollBar(Form& owner, Orientation o, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height), orientation_(o) {}

Windowed::Kind ScrollBar::Describe() const {
    return {WC_SCROLLBARW, static_cast<DWORD>(WS_TABSTOP | (orientation_ == Orientation::Horizontal ? SBS_HORZ : SBS_VERT))};
}

void ScrollBar::Show() const {
    if (!hwnd()) return;
    // The native bar stops its thumb at nMax - nPage + 1, so the maximum is stretched by the page
    // less one. With max_ 100 and large_ 10 the window gets 109, and the thumb ends at 109 - 10 +
    // 1 = 100.
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_PAGE, min_, max_ + std::max(0, large_ - 1),
                  static_cast<UINT>(std::max(1, large_)), value_, 0};
    SetScrollInfo(hwnd(), SB_CTL, &si, TRUE);
}

void ScrollBar::SetRange(int min, int max) {
    min_ = min;
    // A maximum below the minimum collapses the range to the single value min. The value is then
    // pulled into the range without raising onChange.
    max_ = std::max(min, max);
    value_ = std::clamp(value_, min_, max_);
    Show();
}

void ScrollBar::SetLargeChange(int n) {
    large_ = std::max(1, n);
    Show();
}

void ScrollBar::SetValue(int v) {
    v = std::clamp(v, min_, max_);
    if (v == value_) return;
    value_ = v;
    Show();
    Raise(onChange);
}

void ScrollBar::Scroll(int code) {
    switch (code) {
    case SB_LINELEFT: SetValue(value_ - small_); break;
    case SB_LINERIGHT: SetValue(value_ + small_); break;
    case SB_PAGELEFT: SetValue(value_ - large_); break;
    case SB_PAGERIGHT: SetValue(value_ + large_); break;
    case SB_LEFT: SetValue(min_); break;
    case SB_RIGHT: SetValue(max_); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // The scroll message carries only 16 bits of position, so the full 32-bit thumb position
        // is asked from the bar.
        SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        if (GetScrollInfo(hwnd(), SB_CTL, &si)) SetValue(si.nTrackPos);
        break;
    }
    default: break;
    }
}

// --- slider ----------------------------------------------------------------------------

Slider::Slider(Form& owner, Orientation o, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height), orientation_(o) {}

Windowed::Kind Slider::Describe() const {
    return {TRACKBAR_CLASSW, static_cast<DWORD>(WS_TABSTOP | TBS_AUTOTICKS | (orientation_ == Orientation::Horizontal ? TBS_HORZ : TBS_VERT))};
}

void Slider::Created() {
    Send(TBM_SETRANGEMIN, FALSE, min_);
    Send(TBM_SETRANGEMAX, FALSE, max_);
    Send(TBM_SETPOS, TRUE, value_);
    // Handing over the kept position is not a change, so a later notification at this same
    // position stays silent.
    shown_ = value_;
}

int Slider::value() const { return hwnd() ? static_cast<int>(Send(TBM_GETPOS)) : value_; }

void Slider::SetRange(int min, int max) {
    min_ = min;
    max_ = std::max(min, max);
    // Takes the position from the window, where there is one, before the window gets its new
    // limits. As shown_ follows below, a value moved by the new range raises no onChange.
    value_ = std::clamp(value(), min_, max_);
    Send(TBM_SETRANGEMIN, FALSE, min_);
    Send(TBM_SETRANGEMAX, TRUE, max_);
    Send(TBM_SETPOS, TRUE, value_);
    shown_ = value_;
}

void Slider::SetValue(int v) {
    v = std::clamp(v, min_, max_);
    value_ = v;
    Send(TBM_SETPOS, TRUE, v);
    if (v == shown_) return;
    shown_ = v;
    Raise(onChange);
}

void Slider::Scroll(int) {
    const int v = value();
    // One drag can send several notifications at the same position, the last when the thumb is let
    // go; only the first raises onChange.
    if (v == shown_) return;
    shown_ = value_ = v;
    Raise(onChange);
}

}  // namespace kesomaru::ui
