// Windowed controls: child windows of a form, declared as members of the form with a
// place and size in twips. Their windows are made when the form loads (in tab order)
// and go when it unloads; what is set before that is kept and handed to the window.
// Events are std::function members, called from the form's window procedure.
//
// A control given a frame (SetFrame) is placed in the frame's coordinates, twips from
// the frame's top left corner, and shows and hides with it. It stays a child window of
// the form, so its notifications come to the form like any other control's.
#pragma once

#include "ui/fonts.h"
#include "ui/handles.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace kesomaru::ui {

class Form;
class Frame;

class Windowed {
public:
    Windowed(Form& owner, double left, double top, double width, double height);
    Windowed(const Windowed&) = delete;
    Windowed& operator=(const Windowed&) = delete;
    virtual ~Windowed();

    HWND hwnd() const { return hwnd_; }
    Form& form() const { return owner_; }
    int id() const { return id_; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void Move(double left, double top);
    void Move(double left, double top, double width, double height);
    // Places the control in a frame (see above); null puts it back on the form.
    void SetFrame(Frame* frame);
    Frame* frame() const { return frame_; }

    void SetFont(const FontSpec& font);
    const FontSpec& font() const { return fontSpec_; }
    // A control in a disabled frame does not respond either, whatever its own flag says.
    void SetEnabled(bool on);
    bool enabled() const { return enabled_; }
    void SetVisible(bool on);
    bool visible() const { return visible_; }
    // Tab order: by tab index, then in the order of declaration. Every control starts
    // with the next index, so the declared order is the tab order.
    void SetTabIndex(int index) { tabIndex_ = index; }
    int tabIndex() const { return tabIndex_; }
    void SetTabStop(bool on) { tabStop_ = on; }
    bool tabStop() const { return tabStop_; }

    void Focus();
    bool HasFocus() const;
    // The letter after & in a caption, upper case; 0 when none ("&&" is a plain &).
    static wchar_t MnemonicOf(const std::wstring& caption);
    // Whether Tab may stop here now.
    bool CanTakeFocus() const;

protected:
    struct Kind {
        const wchar_t* cls;
        DWORD style;  // WS_CHILD, WS_VISIBLE and WS_DISABLED are added here
        DWORD exStyle = 0;
    };
    virtual Kind Describe() const = 0;
    // The window exists: hand it what was kept.
    virtual void Created() {}
    // The window is about to go: keep what the user changed.
    virtual void Destroying() {}
    // A notification from the window (WM_COMMAND code, WM_NOTIFY, WM_HSCROLL/WM_VSCROLL).
    virtual void Command(int /*code*/) {}
    virtual bool Notify(NMHDR* /*n*/, LRESULT& /*result*/) { return false; }
    virtual void Scroll(int /*code*/) {}
    // The tool tip text for a command id, for bars with tips.
    virtual bool TipFor(UINT_PTR /*id*/, std::wstring& /*text*/) const { return false; }
    virtual bool WantsFocus() const { return true; }
    // The letter after & in the caption, upper case; 0 when none.
    virtual wchar_t Mnemonic() const { return 0; }
    // Alt+letter (or the letter alone): the default focuses the control.
    virtual void OnMnemonic() { Focus(); }
    // The height the window is made with (a combo box adds its list).
    virtual double WindowHeight() const { return height_; }
    // Whether the form's back colour shows behind it (check boxes, option buttons, frames).
    virtual bool SeeThrough() const { return false; }
    // After a move or a change of visibility (a frame carries its controls along).
    virtual void Changed() {}

    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) const {
        return hwnd_ ? SendMessageW(hwnd_, msg, wp, lp) : 0;
    }
    // Text of the window, or the kept text while there is none.
    std::wstring WindowText() const;
    void SetWindowTextKept(std::wstring& kept, const std::wstring& text);
    void Place();
    void ApplyVisible();
    void ApplyEnabled();

    Form& owner_;

private:
    friend class Form;
    friend class Frame;
    void Create(HWND parent);
    void Destroy();
    bool ShownWithFrame() const;
    bool EnabledWithFrame() const;

    HWND hwnd_ = nullptr;
    int id_;
    int tabIndex_;
    double left_, top_, width_, height_;
    Frame* frame_ = nullptr;
    FontSpec fontSpec_;
    Font font_;
    bool enabled_ = true;
    bool visible_ = true;
    bool tabStop_ = true;
};

// Joins a handler's call: a handler that is not set does nothing.
template <typename F, typename... A>
void Raise(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

}  // namespace kesomaru::ui
