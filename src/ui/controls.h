// Windowless controls, painted by their form in the order they were added.
// Places and sizes are in twips.
#pragma once

#include "ui/fonts.h"
#include "ui/handles.h"
#include "ui/picture.h"

#include <string>

namespace kesomaru::ui {

class Form;
class Windowed;

class Control {
public:
    explicit Control(Form& owner);
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control();

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    bool visible() const { return visible_; }
    void SetLeft(double v) { Set(left_, v); }
    void SetTop(double v) { Set(top_, v); }
    void SetWidth(double v) { Set(width_, v); }
    void SetHeight(double v) { Set(height_, v); }
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    void SetVisible(bool v);
    bool Contains(double x, double y) const;  // twips in the form's client area

    virtual void Paint(HDC dc) const = 0;

protected:
    void Set(double& field, double v);
    void Changed();
    Form& owner_;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
};

// An image: shows a picture at its place. Without stretch it takes the picture's size.
class Image : public Control {
public:
    using Control::Control;
    const Picture& picture() const { return picture_; }
    void SetPicture(Picture p);
    void SetStretch(bool s);
    void Paint(HDC dc) const override;

private:
    Picture picture_;
    bool stretch_ = false;
};

// A label: a caption in a font, opaque or transparent.
class Label : public Control {
public:
    explicit Label(Form& owner);
    const std::wstring& caption() const { return caption_; }
    void SetCaption(const std::wstring& c);
    void SetFont(const FontSpec& f);
    const FontSpec& font() const { return fontSpec_; }
    void SetForeColor(COLORREF c);
    void SetBackColor(COLORREF c);  // also makes it opaque
    void SetTransparent(bool t);
    void SetAlignment(int a);       // 0 left, 1 right, 2 centre
    void SetAutoSize(bool a);
    // Without word wrap the caption stays on one line (breaking only at its own line ends).
    void SetWordWrap(bool w);
    // A label naming a windowed control: the & letter of the caption shows underlined,
    // and Alt+letter (or the letter alone outside text boxes) focuses the control.
    void SetMnemonicTarget(Windowed* target);
    Windowed* mnemonicTarget() const { return target_; }
    void Paint(HDC dc) const override;

private:
    void Fit();
    std::wstring caption_;
    FontSpec fontSpec_;
    Font font_;
    COLORREF fore_ = RGB(0, 0, 0), back_ = RGB(255, 255, 255);
    bool transparent_ = false;
    int alignment_ = 0;
    bool autoSize_ = false;
    bool wordWrap_ = true;
    Windowed* target_ = nullptr;
};

// A line from x1, y1 to x2, y2 (twips), of a colour and a width in pixels.
class Line : public Control {
public:
    using Control::Control;
    void Set(double x1, double y1, double x2, double y2);
    void SetColor(COLORREF c);
    void SetBorderWidth(int w);
    void Paint(HDC dc) const override;
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    COLORREF color_ = RGB(0, 0, 0);
    int borderWidth_ = 1;
};

}  // namespace kesomaru::ui
