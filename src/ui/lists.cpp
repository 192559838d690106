/*
 * Keeps each list twice, in a vector and in the native control, so that items and choice outlast
 * the window. Created replays the vector into a new window, and Destroying reads the choice back
 * while the window still answers. In between, listIndex asks the window, because a user's pick
 * reaches Command, which raises the callback without touching index_.
 */
#include "ui/lists.h"

#include "ui/guard.h"
#include "ui/screen.h"

namespace kesomaru::ui {

// --- list box ---------------------------------------------------------------------

Windowed::Kind ListBox::Describe() const {
    // LBS_NOTIFY makes the box send the codes Command waits for; LBS_NOINTEGRALHEIGHT keeps the
    // placed height instead of cutting it to whole items.
    return {WC_LISTBOXW, WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE};
}

void ListBox::Created() {
    for (const auto& item : items_) Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // An index_ of -1 is what LB_SETCURSEL takes for no selection.
    Send(LB_SETCURSEL, static_cast<WPARAM>(index_));
    SetWindowSubclass(hwnd(), &ListBox::Subclass, 1, reinterpret_cast<DWORD_PTR>(this));
}

void ListBox::Destroying() {
    index_ = listIndex();
    RemoveWindowSubclass(hwnd(), &ListBox::Subclass, 1);
}

LRESULT CALLBACK ListBox::Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR, DWORD_PTR ref) {
    return Guarded<LRESULT>(0, [&] {
        // The press still goes on to DefSubclassProc; an exception that gets this far skips that
        // and gives 0.
        if (msg == WM_RBUTTONDOWN) Raise(reinterpret_cast<ListBox*>(ref)->onRightButton);
        return DefSubclassProc(h, msg, wp, lp);
    });
}

void ListBox::AddItem(const std::wstring& item) {
    items_.push_back(item);
    Send(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void ListBox::RemoveItem(int index) {
    if (index < 0 || index >= listCount()) return;
    items_.erase(items_.begin() + index);
    Send(LB_DELETESTRING, static_cast<WPARAM>(index));
    if (index_ == index) index_ = -1;
}

void ListBox::Clear() {
    items_.clear();
    index_ = -1;
    Send(LB_RESETCONTENT);
}

std::wstring ListBox::itemText(int index) const {
    return index >= 0 && index < listCount() ? items_[static_cast<std::size_t>(index)] : std::wstring();
}

int ListBox::listIndex() const {
    if (!hwnd()) return index_;
    const LRESULT sel = Send(LB_GETCURSEL);
    return sel == LB_ERR ? -1 : static_cast<int>(sel);
}

void ListBox::SetListIndex(int index) {
    // With three items, 0 to 2 are kept and 3 becomes -1. The system sends no LBN_SELCHANGE for
    // LB_SETCURSEL, so onClick is raised here.
    index_ = index >= 0 && index < listCount() ? index : -1;
    Send(LB_SETCURSEL, static_cast<WPARAM>(index_));
    Raise(onClick);
}

void ListBox::Command(int code) {
    if (code == LBN_SELCHANGE) Raise(onClick);
    if (code == LBN_DBLCLK) Raise(onDoubleClick);
}

// --- combo box ----------------------------------------------------------------------

ComboBox::ComboBox(Form& owner, ComboStyle style, double left, double top, double width, double height)
    : Windowed(owner, left, top, width, height), style_(style) {}

Windowed::Kind ComboBox::Describe() const {
    const DWORD list = style_ == ComboStyle::DropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    return {WC_COMBOBOXW, WS_TABSTOP | WS_VSCROLL | list};
}

void ComboBox::Created() {
    for (const auto& item : items_) Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    // The closed box is as high as it was placed: its edit part is that less the edges.
    const int edit = ToPixels(height()) - 6;
    // Item -1 stands for the closed box: a height of 21 pixels gives 15, while 6 or less leaves
    // the system's own.
    if (edit > 0) Send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), edit);
    // A chosen item wins over text_, which is put back only where the user can type.
    if (index_ >= 0)
        Send(CB_SETCURSEL, static_cast<WPARAM>(index_));
    else if (style_ == ComboStyle::DropDown)
        SetWindowTextW(hwnd(), text_.c_str());
}

void ComboBox::Destroying() {
    index_ = listIndex();
    text_ = text();
}

void ComboBox::AddItem(const std::wstring& item) {
    items_.push_back(item);
    Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
}

void ComboBox::Clear() {
    items_.clear();
    index_ = -1;
    Send(CB_RESETCONTENT);
}

std::wstring ComboBox::itemText(int index) const {
    return index >= 0 && index < listCount() ? items_[static_cast<std::size_t>(index)] : std::wstring();
}

int ComboBox::listIndex() const {
    if (!hwnd()) return index_;
    const LRESULT sel = Send(CB_GETCURSEL);
    return sel == CB_ERR ? -1 : static_cast<int>(sel);
}

void ComboBox::SetListIndex(int index) {
    index_ = index >= 0 && index < listCount() ? index : -1;
    // Keeps text() in step while there is no window; choosing none leaves the old text_.
    if (index_ >= 0) text_ = items_[static_cast<std::size_t>(index_)];
    Send(CB_SETCURSEL, static_cast<WPARAM>(index_));
    Raise(onClick);
}

std::wstring ComboBox::text() const {
    if (!hwnd()) return text_;
    return WindowText();
}

void ComboBox::SetText(const std::wstring& t) {
    if (style_ == ComboStyle::DropDownList) {
        // Takes the first exact match and raises onClick through SetListIndex; without a match the
        // choice stays and nothing is raised.
        for (int i = 0; i < listCount(); ++i)
            if (items_[static_cast<std::size_t>(i)] == t) return SetListIndex(i);
        return;
    }
    text_ = t;
    // Typed text counts as no item even if it equals one, so Created restores it as text.
    index_ = -1;
    if (hwnd()) SetWindowTextW(hwnd(), t.c_str());
}

void ComboBox::Command(int code) {
    if (code == CBN_SELCHANGE) Raise(onClick);
    if (code == CBN_EDITCHANGE) Raise(onChange);
}

}  // namespace kesomaru::ui
