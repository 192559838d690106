// Buttons of every kind and the frame that groups controls.
#pragma once

#include "ui/windowed.h"

namespace kesomaru::ui {

// A push button: a caption with an & mnemonic; the form's default (Enter) or cancel
// (Escape) button when flagged.
class CommandButton : public Windowed {
public:
    using Windowed::Windowed;
    void SetCaption(const std::wstring& c) { SetWindowTextKept(caption_, c); }
    const std::wstring& caption() const { return caption_; }
    void SetDefault(bool on);
    void SetCancel(bool on);
    bool isDefault() const { return default_; }
    bool isCancel() const { return cancel_; }
    void Click();  // as a press would

    std::function<void()> onClick;

protected:
    Kind Describe() const override;
    void Created() override;
    void Command(int code) override;
    wchar_t Mnemonic() const override { return MnemonicOf(caption_); }
    void OnMnemonic() override { Click(); }

private:
    std::wstring caption_;
    bool default_ = false, cancel_ = false;
};

// A check box with the value 0 or 1.
class CheckBox : public Windowed {
public:
    using Windowed::Windowed;
    void SetCaption(const std::wstring& c) { SetWindowTextKept(caption_, c); }
    int value() const;
    void SetValue(int v);  // does not raise onClick

    std::function<void()> onClick;  // after the value changed by a press

protected:
    Kind Describe() const override { return {WC_BUTTONW, WS_TABSTOP | BS_CHECKBOX}; }
    void Created() override;
    void Destroying() override { value_ = value(); }
    void Command(int code) override;
    wchar_t Mnemonic() const override { return MnemonicOf(caption_); }
    void OnMnemonic() override;
    bool SeeThrough() const override { return true; }

private:
    std::wstring caption_;
    int value_ = 0;
};

class OptionButton;

// The option buttons of which exactly one is chosen; arrow keys move within it.
// Declare the group before its buttons: they leave it when they go.
class OptionGroup {
public:
    OptionGroup() = default;
    OptionGroup(const OptionGroup&) = delete;
    OptionGroup& operator=(const OptionGroup&) = delete;
    // The chosen member's index in the order of declaration, -1 for none.
    int selected() const { return selected_; }
    void Select(int index);  // does not raise onChange
    const std::vector<OptionButton*>& members() const { return members_; }

    std::function<void()> onChange;  // the user chose another member

private:
    friend class OptionButton;
    void Choose(OptionButton* b);  // from the user
    void Show() const;
    std::vector<OptionButton*> members_;
    int selected_ = -1;
};

class OptionButton : public Windowed {
public:
    OptionButton(Form& owner, OptionGroup& group, double left, double top, double width, double height);
    ~OptionButton() override;
    void SetCaption(const std::wstring& c) { SetWindowTextKept(caption_, c); }
    bool value() const;
    void SetValue(bool on);  // chooses this member; does not raise events
    OptionGroup& group() const { return group_; }
    // Moves the choice to the next (or previous) member that can take it, as an arrow key does.
    void Step(int direction);

    std::function<void()> onClick;

protected:
    Kind Describe() const override { return {WC_BUTTONW, WS_TABSTOP | BS_RADIOBUTTON}; }
    void Created() override;
    void Command(int code) override;
    // Tab stops only at the chosen member (or the first, while none is chosen).
    bool WantsFocus() const override;
    wchar_t Mnemonic() const override { return MnemonicOf(caption_); }
    void OnMnemonic() override;
    bool SeeThrough() const override { return true; }

private:
    friend class OptionGroup;
    void Check(bool on) const { Send(BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED); }
    OptionGroup& group_;
    std::wstring caption_;
};

// A group box with a caption. Controls set into it move, show and hide with it.
class Frame : public Windowed {
public:
    Frame(Form& owner, double left, double top, double width, double height);
    ~Frame() override;
    void SetCaption(const std::wstring& c) { SetWindowTextKept(caption_, c); }

protected:
    Kind Describe() const override { return {WC_BUTTONW, BS_GROUPBOX}; }
    void Created() override;
    bool WantsFocus() const override { return false; }
    wchar_t Mnemonic() const override { return MnemonicOf(caption_); }
    void OnMnemonic() override;  // focuses the first control inside
    bool SeeThrough() const override { return true; }
    void Changed() override;

private:
    friend class Windowed;
    void Adopt(Windowed* c) { members_.push_back(c); }
    void Forget(Windowed* c);
    std::wstring caption_;
    std::vector<Windowed*> members_;
};

}  // namespace kesomaru::ui
