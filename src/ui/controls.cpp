/*
 * Holds the state of the windowless controls and paints them with GDI. A control enters its form's
 * list when constructed and leaves it when destroyed, so the form must outlive it. Setters store
 * the new value and call Changed, which asks the form to repaint; drawing happens only in Paint,
 * where twips become pixels.
 */
#include "ui/controls.h"

#include "ui/form.h"
#include "ui/screen.h"

#include <cmath>

namespace kesomaru::ui {

Control::Control(Form& owner) : owner_(owner) { owner_.AddControl(this); }
Control::~Control() { owner_.RemoveControl(this); }

void Control::Set(double& field, double v) {
    // An unchanged value costs no repaint.
    if (field == v) return;
    field = v;
    Changed();
}

void Control::Changed() { owner_.Repaint(); }

void Control::Move(double left, double top) {
    left_ = left;
    top_ = top;
    Changed();
}

void Control::Move(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Changed();
}

void Control::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

bool Control::Contains(double x, double y) const {
    // The right and bottom edges are outside: with left 100 and width 50, x may be 100 but not
    // 150, so two adjoining controls never both claim a point.
    return visible_ && x >= left_ && x < left_ + width_ && y >= top_ && y < top_ + height_;
}

void Image::SetPicture(Picture p) {
    picture_ = std::move(p);
    // Replaces any size set earlier through Move; an empty picture gives 0 by 0.
    if (!stretch_) {
        width_ = picture_ ? ToTwips(picture_->width()) : 0;
        height_ = picture_ ? ToTwips(picture_->height()) : 0;
    }
    Changed();
}

void Image::SetStretch(bool s) {
    stretch_ = s;
    Changed();
}

void Image::Paint(HDC dc) const {
    if (!visible_ || !picture_) return;
    if (stretch_)
        picture_->DrawStretched(dc, ToPixels(left_), ToPixels(top_), ToPixels(width_), ToPixels(height_));
    else
        picture_->Draw(dc, ToPixels(left_), ToPixels(top_));
}

// Gives Fit and Paint a font to select even if SetFont is never called.
Label::Label(Form& owner) : Control(owner) { font_ = CreateFontFor(fontSpec_); }

void Label::SetCaption(const std::wstring& c) {
    caption_ = c;
    Fit();
    Changed();
}

void Label::SetFont(const FontSpec& f) {
    fontSpec_ = f;
    font_ = CreateFontFor(f);
    Fit();
    Changed();
}

void Label::SetForeColor(COLORREF c) {
    fore_ = c;
    Changed();
}

void Label::SetBackColor(COLORREF c) {
    back_ = c;
    transparent_ = false;
    Changed();
}

void Label::SetTransparent(bool t) {
    transparent_ = t;
    Changed();
}

void Label::SetAlignment(int a) {
    alignment_ = a;
    Changed();
}

void Label::SetAutoSize(bool a) {
    autoSize_ = a;
    Fit();
    Changed();
}

void Label::SetWordWrap(bool w) {
    wordWrap_ = w;
    Changed();
}

void Label::SetMnemonicTarget(Windowed* target) {
    target_ = target;
    Fit();
    Changed();
}

// Sizes the label to its caption, so whatever alters the measured text or its font must call this
// before Changed.
void Label::Fit() {
    if (!autoSize_) return;
    WindowDC screen(nullptr);
    Selection sel(screen.get(), font_.get());
    RECT r{0, 0, 0, 0};
    // DT_CALCRECT measures without drawing. The prefix flag must match the one in Paint: without a
    // target each & is drawn and takes up width, with one it only marks a letter.
    DrawTextW(screen.get(), caption_.c_str(), static_cast<int>(caption_.size()), &r,
              DT_CALCRECT | (target_ ? 0 : DT_NOPREFIX));
    width_ = ToTwips(r.right);
    height_ = ToTwips(r.bottom);
}

void Label::Paint(HDC dc) const {
    if (!visible_) return;
    // Converts the edges rather than the width, so labels that adjoin in twips share the same
    // pixel edge.
    RECT r{ToPixels(left_), ToPixels(top_), ToPixels(left_ + width_), ToPixels(top_ + height_)};
    if (!transparent_) {
        Brush brush(CreateSolidBrush(back_));
        FillRect(dc, &r, brush.get());
    }
    Selection sel(dc, font_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, fore_);
    const UINT align = alignment_ == 1 ? DT_RIGHT : alignment_ == 2 ? DT_CENTER : DT_LEFT;
    DrawTextW(dc, caption_.c_str(), static_cast<int>(caption_.size()), &r,
              align | (wordWrap_ ? DT_WORDBREAK : 0) | (target_ ? 0 : DT_NOPREFIX));
}

void Line::Set(double x1, double y1, double x2, double y2) {
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
    Changed();
}

void Line::SetColor(COLORREF c) {
    color_ = c;
    Changed();
}

void Line::SetBorderWidth(int w) {
    borderWidth_ = w;
    Changed();
}

void Line::Paint(HDC dc) const {
    if (!visible_) return;
    // The width is already in pixels. The pen is declared before the selection, so it is destroyed
    // after it.
    Pen pen(CreatePen(PS_SOLID, borderWidth_, color_));
    Selection sel(dc, pen.get());
    MoveToEx(dc, ToPixels(x1_), ToPixels(y1_), nullptr);
    LineTo(dc, ToPixels(x2_), ToPixels(y2_));
}

}  // namespace kesomaru::ui
