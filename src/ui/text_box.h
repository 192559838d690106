// A text box: one line or several, read-only or not, with a limit counted in code page
// 932 bytes (a full-width character takes two), the measure the program's stored texts use.
#pragma once

#include "ui/windowed.h"

namespace kesomaru::ui {

// The length of a text in code page 932 bytes.
int Cp932Length(const std::wstring& text);

class TextBox : public Windowed {
public:
    using Windowed::Windowed;
    std::wstring text() const { return hwnd() ? WindowText() : text_; }
    void SetText(const std::wstring& t);  // raises onChange, as typing does
    // At most this many code page 932 bytes may be typed or pasted; 0 for no limit.
    // What would pass it is refused at the caret. Text set in code is not cut.
    void SetMaxBytes(int bytes);
    int maxBytes() const { return maxBytes_; }
    void SetReadOnly(bool on);
    bool readOnly() const { return readOnly_; }
    // Several lines with a vertical scroll bar; Enter then stays in the box. Before the form loads.
    void SetMultiLine(bool on) { multiLine_ = on; }
    bool multiLine() const { return multiLine_; }
    void SelectAll() { Send(EM_SETSEL, 0, -1); }

    std::function<void()> onChange;
    std::function<void()> onFocus;  // the box gained the keyboard focus

protected:
    Kind Describe() const override;
    void Created() override;
    void Destroying() override { text_ = WindowText(); }
    void Command(int code) override;

private:
    std::wstring text_;
    int maxBytes_ = 0;
    bool readOnly_ = false;
    bool multiLine_ = false;
    bool cutting_ = false;
};

}  // namespace kesomaru::ui
