// Controls with a value in a range: scroll bars and sliders.
#pragma once

#include "ui/windowed.h"

namespace kesomaru::ui {

enum class Orientation { Horizontal, Vertical };

// The fields hold the state and the window only displays it; the one thing read back is the
// thumb's position during a drag.
class ScrollBar : public Windowed {
public:
    ScrollBar(Form& owner, Orientation o, double left, double top, double width, double height);
    int min() const { return min_; }
    int max() const { return max_; }
    int value() const { return value_; }
    void SetRange(int min, int max);
    void SetValue(int v);  // raises onChange when it changes
    void SetSmallChange(int n) { small_ = n; }
    void SetLargeChange(int n);
    int smallChange() const { return small_; }
    int largeChange() const { return large_; }

    std::function<void()> onChange;

protected:
    Kind Describe() const override;
    // Range, page and value set before the window existed were only stored, because Show does
    // nothing without a window; this hands them over together.
    void Created() override { Show(); }
    void Scroll(int code) override;

private:
    void Show() const;
    Orientation orientation_;
    // min_ <= value_ <= max_ holds after every setter, and large_ is at least 1. small_ is taken
    // as given: with 0 an arrow click changes nothing and raises nothing.
    int min_ = 0, max_ = 32767, value_ = 0, small_ = 1, large_ = 1;
};

class Slider : public Windowed {
public:
    Slider(Form& owner, Orientation o, double left, double top, double width, double height);
    int min() const { return min_; }
    int max() const { return max_; }
    int value() const;
    void SetRange(int min, int max);
    void SetValue(int v);  // raises onChange when it changes

    std::function<void()> onChange;

protected:
    Kind Describe() const override;
    void Created() override;
    // Last chance to ask the window: afterwards value() answers from value_, and Created restores
    // it in the next window.
    void Destroying() override { value_ = value(); }
    void Scroll(int code) override;
    bool SeeThrough() const override { return true; }

private:
    Orientation orientation_;
    int min_ = 0, max_ = 10, value_ = 0, shown_ = 0;
};

}  // namespace kesomaru::ui
