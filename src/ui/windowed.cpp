/*
 * Ties a control object to a child window that can come and go while the object stays. Setters
 * store their value first and pass it on only if there is a window, so Create can build one from
 * the fields at any time. Whether a control shows or responds is its own flag combined with those
 * of its frame and the frames around it; the combination is worked out when applied and never
 * written back to the flag.
 */
#include "ui/windowed.h"

#include "ui/buttons.h"
#include "ui/form.h"
#include "ui/screen.h"

#include <cwctype>

namespace kesomaru::ui {

namespace {
// Counts up for every control made and is never reset, so an id is not reused. It becomes the
// child window's id in Create.
int g_nextId = 1000;
}

// AddWindowed gets this object before its derived part exists, so the form may keep the pointer
// there but must not call virtual methods on it.
Windowed::Windowed(Form& owner, double left, double top, double width, double height)
    : owner_(owner), id_(g_nextId++), tabIndex_(owner.AddWindowed(this)), left_(left), top_(top), width_(width),
      height_(height) {}

Windowed::~Windowed() {
    if (frame_) frame_->Forget(this);
    // The derived part is already gone here, so Destroy reaches the empty Destroying of this class
    // and not an override.
    Destroy();
    owner_.RemoveWindowed(this);
}

wchar_t Windowed::MnemonicOf(const std::wstring& caption) {
    // The bound leaves out a lone & at the end, which has no letter after it. In "Cut && &Paste"
    // the pair is skipped as a whole and the next & gives P.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != L'&') continue;
        if (caption[i + 1] == L'&') {
            ++i;
            continue;
        }
        return static_cast<wchar_t>(std::towupper(caption[i + 1]));
    }
    return 0;
}

void Windowed::Create(HWND parent) {
    if (hwnd_ || !parent) return;
    const Kind k = Describe();
    DWORD style = WS_CHILD | k.style;
    if (visible_ && ShownWithFrame()) style |= WS_VISIBLE;
    if (!enabled_ || !EnabledWithFrame()) style |= WS_DISABLED;
    double x = left_, y = top_;
    if (frame_) {
        x += frame_->left();
        y += frame_->top();
    }
    hwnd_ = CreateWindowExW(k.exStyle, k.cls, L"", style, ToPixels(x), ToPixels(y), ToPixels(width_),
                            ToPixels(WindowHeight()), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                            GetModuleHandleW(nullptr), nullptr);
    if (!hwnd_) return;
    font_ = CreateFontFor(fontSpec_);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.get()), FALSE);
    // Comes last so that an override finds the window and its font in place.
    Created();
}

void Windowed::Destroy() {
    if (!hwnd_) return;
    // Must run while hwnd_ is still set, because overrides read the user's changes from the
    // window.
    Destroying();
    HWND h = hwnd_;
    // Cleared before the window is destroyed, so that calls arriving meanwhile find no window and
    // do nothing. The window may already have gone with its parent, hence the IsWindow check.
    hwnd_ = nullptr;
    if (IsWindow(h)) DestroyWindow(h);
    font_.reset();  // the window that used it is gone
}

bool Windowed::ShownWithFrame() const {
    // One hidden frame anywhere up the chain is enough to hide the control; without a frame the
    // answer is true.
    for (const Frame* f = frame_; f; f = f->frame()) {
        if (!f->visible()) return false;
    }
    return true;
}

bool Windowed::EnabledWithFrame() const {
    for (const Frame* f = frame_; f; f = f->frame()) {
        if (!f->enabled()) return false;
    }
    return true;
}

void Windowed::ApplyEnabled() {
    if (hwnd_) EnableWindow(hwnd_, enabled_ && EnabledWithFrame());
}

void Windowed::Place() {
    if (!hwnd_) return;
    double x = left_, y = top_;
    if (frame_) {
        x += frame_->left();
        y += frame_->top();
    }
    SetWindowPos(hwnd_, nullptr, ToPixels(x), ToPixels(y), ToPixels(width_), ToPixels(WindowHeight()),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Windowed::ApplyVisible() {
    // SW_SHOWNA shows the window without activating it, so the focus stays where it is.
    if (hwnd_) ShowWindow(hwnd_, visible_ && ShownWithFrame() ? SW_SHOWNA : SW_HIDE);
}

void Windowed::Move(double left, double top) { Move(left, top, width_, height_); }

void Windowed::Move(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    Place();
    Changed();
}

void Windowed::SetFrame(Frame* frame) {
    if (frame_ == frame) return;
    // The old frame lets go before the new one adopts, so the control never belongs to two.
    // Position, visibility and enabled state all depend on the frame and are applied again
    // afterwards.
    if (frame_) frame_->Forget(this);
    frame_ = frame;
    if (frame_) frame_->Adopt(this);
    Place();
    ApplyVisible();
    ApplyEnabled();
}

void Windowed::SetFont(const FontSpec& font) {
    fontSpec_ = font;
    if (!hwnd_) return;
    Font made = CreateFontFor(fontSpec_);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(made.get()), TRUE);
    font_ = std::move(made);  // the old one is dropped only after the window let go of it
}

void Windowed::SetEnabled(bool on) {
    enabled_ = on;
    ApplyEnabled();
    Changed();
}

void Windowed::SetVisible(bool on) {
    visible_ = on;
    ApplyVisible();
    Changed();
}

void Windowed::Focus() {
    if (hwnd_) SetFocus(hwnd_);
}

bool Windowed::HasFocus() const {
    if (!hwnd_) return false;
    const HWND f = GetFocus();
    // Some controls give the focus to a window inside them, as a combo box does with its edit
    // field, so children count too.
    return f == hwnd_ || (f && IsChild(hwnd_, f));
}

bool Windowed::CanTakeFocus() const {
    // IsWindowVisible also looks at the parents, so a control on a hidden form is passed over.
    return hwnd_ && tabStop_ && IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_) && WantsFocus();
}

std::wstring Windowed::WindowText() const {
    const int n = GetWindowTextLengthW(hwnd_);
    std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
    // The reported length can be larger than the text, so the string is cut to what was really
    // copied. The extra character above leaves room for the terminator.
    s.resize(static_cast<std::size_t>(GetWindowTextW(hwnd_, s.data(), n + 1)));
    return s;
}

void Windowed::SetWindowTextKept(std::wstring& kept, const std::wstring& text) {
    kept = text;
    if (hwnd_) SetWindowTextW(hwnd_, text.c_str());
}

}  // namespace kesomaru::ui
