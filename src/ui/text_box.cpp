/*
 * Wraps a native edit control and limits typed text by its encoded bytes, not its characters. The
 * control's change notification reaches Command, which trims a text that is too long and then
 * raises onChange. cutting_ is set around the writes made in Created and while trimming, so that
 * their own notifications are ignored.
 */
#include "ui/text_box.h"

namespace kesomaru::ui {

int Cp932Length(const std::wstring& text) {
    if (text.empty()) return 0;
    // Without an output buffer the call only returns the size needed, and with an explicit length
    // no terminator is counted. One ASCII letter and one full-width character give 1 + 2 = 3.
    return WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
}

Windowed::Kind TextBox::Describe() const {
    DWORD style = WS_TABSTOP;
    // The edit control takes its multi-line style only at creation, so multiLine_ has to be set
    // before that.
    style |= multiLine_ ? (ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL | WS_VSCROLL) : ES_AUTOHSCROLL;
    if (readOnly_) style |= ES_READONLY;
    return {WC_EDITW, style, WS_EX_CLIENTEDGE};
}

void TextBox::Created() {
    cutting_ = true;  // the first text is not a change
    SetWindowTextW(hwnd(), text_.c_str());
    cutting_ = false;
    // A cheap first guard: no character is less than one byte.
    if (maxBytes_ > 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(maxBytes_));
}

void TextBox::SetText(const std::wstring& t) {
    text_ = t;
    if (hwnd())
        SetWindowTextW(hwnd(), t.c_str());  // EN_CHANGE raises onChange
    else
        Raise(onChange);
}

void TextBox::SetMaxBytes(int bytes) {
    maxBytes_ = bytes > 0 ? bytes : 0;
    Send(EM_LIMITTEXT, static_cast<WPARAM>(maxBytes_));
}

void TextBox::SetReadOnly(bool on) {
    readOnly_ = on;
    Send(EM_SETREADONLY, on ? TRUE : FALSE);
}

void TextBox::Command(int code) {
    if (code == EN_SETFOCUS) {
        Raise(onFocus);
        return;
    }
    if (code != EN_CHANGE || cutting_) return;
    if (maxBytes_ > 0) {
        std::wstring t = WindowText();
        if (Cp932Length(t) > maxBytes_) {
            DWORD start = 0, end = 0;
            Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            // With a limit of 5, three full-width characters (6 bytes) and the caret at 3, one
            // erase leaves 4 bytes and the caret at 2. If the text before the caret runs out
            // first, the rest is cut from the end.
            std::size_t caret = std::min<std::size_t>(end, t.size());
            // What was just typed or pasted sits before the caret: take it back from there.
            while (caret > 0 && Cp932Length(t) > maxBytes_) t.erase(--caret, 1);
            while (!t.empty() && Cp932Length(t) > maxBytes_) t.pop_back();
            cutting_ = true;
            SetWindowTextW(hwnd(), t.c_str());
            // Setting the text moves the caret to the start, so it is put back where the cut
            // ended.
            Send(EM_SETSEL, caret, caret);
            cutting_ = false;
        }
    }
    Raise(onChange);
}

}  // namespace kesomaru::ui
