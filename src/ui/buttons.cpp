/*
 * Runs push buttons, check boxes, option buttons and frames on the native button class. A press
 * arrives in Command as BN_CLICKED and leaves through onClick. Check boxes and option buttons use
 * the styles that don't switch themselves, so their mark changes only when the code here sends it.
 * For option buttons the group holds the choice and the windows merely show it. A frame passes its
 * own changes on to the controls inside it.
 */
#include "ui/buttons.h"

#include "ui/form.h"

#include <algorithm>

namespace kesomaru::ui {

// --- command button ----------------------------------------------------------

Windowed::Kind CommandButton::Describe() const {
    return {WC_BUTTONW, static_cast<DWORD>(WS_TABSTOP | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON))};
}

void CommandButton::Created() {
    SetWindowTextW(hwnd(), caption_.c_str());
    // The flags may have been set before there was a window, so the form learns of them here.
    if (default_) owner_.SetDefaultButton(hwnd());
    if (cancel_) owner_.SetCancelButton(hwnd());
}

void CommandButton::SetDefault(bool on) {
    default_ = on;
    if (!hwnd()) return;
    Send(BM_SETSTYLE, on ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    owner_.SetDefaultButton(on ? hwnd() : nullptr);
}

void CommandButton::SetCancel(bool on) {
    cancel_ = on;
    if (hwnd()) owner_.SetCancelButton(on ? hwnd() : nullptr);
}

// With a window, BM_CLICK makes Windows send BN_CLICKED, which comes back through Command. Without
// one the event is raised directly. A disabled button does nothing either way.
void CommandButton::Click() {
    if (hwnd() && IsWindowEnabled(hwnd()))
        Send(BM_CLICK);
    else if (!hwnd() && enabled())
        Raise(onClick);
}

void CommandButton::Command(int code) {
    if (code == BN_CLICKED) Raise(onClick);
}

// --- check box ------------------------------------------------------------------

void CheckBox::Created() {
    SetWindowTextW(hwnd(), caption_.c_str());
    Send(BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED);
}

int CheckBox::value() const { return hwnd() ? (Send(BM_GETCHECK) == BST_CHECKED ? 1 : 0) : value_; }

void CheckBox::SetValue(int v) {
    value_ = v ? 1 : 0;
    Send(BM_SETCHECK, value_ ? BST_CHECKED : BST_UNCHECKED);
}

void CheckBox::Command(int code) {
    if (code != BN_CLICKED) return;
    // The native box doesn't flip itself, so the press does it here, before onClick, and the
    // handler reads the new value.
    SetValue(value() ? 0 : 1);
    Raise(onClick);
}

void CheckBox::OnMnemonic() {
    Focus();
    if (hwnd()) Send(BM_CLICK);
}

// --- option buttons -----------------------------------------------------------------

void OptionGroup::Select(int index) {
    selected_ = index >= 0 && index < static_cast<int>(members_.size()) ? index : -1;
    Show();
}

void OptionGroup::Show() const {
    for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->Check(static_cast<int>(i) == selected_);
}

// The choice is settled before either event. With member 1 chosen, pressing member 2 raises
// onClick and then onChange; pressing 2 again raises only onClick.
void OptionGroup::Choose(OptionButton* b) {
    const int index = static_cast<int>(std::find(members_.begin(), members_.end(), b) - members_.begin());
    const bool changed = index != selected_;
    Select(index);
    Raise(b->onClick);
    if (changed) Raise(onChange);
}

OptionButton::OptionButton(Form& owner, OptionGroup& group, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height), group_(group) {
    group_.members_.push_back(this);
}

// Keeps the choice on the same button as the indices close up: with member 3 chosen, removing
// member 1 makes it 2. Removing the chosen one leaves none.
OptionButton::~OptionButton() {
    auto& m = group_.members_;
    const int index = static_cast<int>(std::find(m.begin(), m.end(), this) - m.begin());
    if (index == group_.selected_) group_.selected_ = -1;
    else if (index < group_.selected_) --group_.selected_;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
}

void OptionButton::Created() {
    SetWindowTextW(hwnd(), caption_.c_str());
    Check(value());
}

bool OptionButton::value() const {
    const auto& m = group_.members_;
    return group_.selected_ >= 0 && m[static_cast<std::size_t>(group_.selected_)] == this;
}

void OptionButton::SetValue(bool on) {
    const auto& m = group_.members_;
    if (on)
        group_.Select(static_cast<int>(std::find(m.begin(), m.end(), this) - m.begin()));
    else if (value())
        group_.Select(-1);
}

void OptionButton::Command(int code) {
    if (code == BN_CLICKED) group_.Choose(this);
}

// With no choice made, hidden, disabled and windowless members are passed over, so Tab can still
// enter the group.
bool OptionButton::WantsFocus() const {
    if (group_.selected_ >= 0) return value();
    for (const OptionButton* b : group_.members_)
        if (b->hwnd() && IsWindowVisible(b->hwnd()) && IsWindowEnabled(b->hwnd())) return b == this;
    return false;
}

void OptionButton::OnMnemonic() {
    Focus();
    group_.Choose(this);
}

void OptionButton::Step(int direction) {
    const auto& m = group_.members_;
    const int n = static_cast<int>(m.size());
    int i = static_cast<int>(std::find(m.begin(), m.end(), this) - m.begin());
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: from 0 of 3, a step of -1 gives 2. The
        // last try comes back to this button, so the search ends even if no member can take the
        // choice.
        i = (i + direction + n) % n;
        OptionButton* b = m[static_cast<std::size_t>(i)];
        if (b->hwnd() && IsWindowVisible(b->hwnd()) && IsWindowEnabled(b->hwnd())) {
            b->Focus();
            group_.Choose(b);
            return;
        }
    }
}

// --- frame ------------------------------------------------------------------------------

Frame::Frame(Form& owner, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height) {
    SetTabStop(false);
}

Frame::~Frame() {
    // Controls can outlive their frame, so they must not keep pointing at it.
    for (Windowed* c : members_) c->frame_ = nullptr;
}

void Frame::Created() { SetWindowTextW(hwnd(), caption_.c_str()); }

void Frame::Forget(Windowed* c) { members_.erase(std::remove(members_.begin(), members_.end(), c), members_.end()); }

void Frame::Changed() {
    for (Windowed* c : members_) {
        c->Place();
        c->ApplyVisible();
        c->ApplyEnabled();
        // Carries the change into frames that lie inside this one.
        c->Changed();
    }
}

void Frame::OnMnemonic() {
    // Goes by the form's tab order, not the order in which controls joined the frame.
    for (Windowed* c : owner_.TabOrder()) {
        if (c->frame() == this && c->CanTakeFocus()) {
            c->Focus();
            return;
        }
    }
}

}  // namespace kesomaru::ui
