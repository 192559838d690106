// List boxes and combo boxes. Their items are kept by the control too, so a form can
// fill them before it loads and read them after it unloads.
#pragma once

#include "ui/windowed.h"

namespace kesomaru::ui {

class ListBox : public Windowed {
public:
    using Windowed::Windowed;
    void AddItem(const std::wstring& item);
    void RemoveItem(int index);
    void Clear();
    int listCount() const { return static_cast<int>(items_.size()); }
    std::wstring itemText(int index) const;  // empty out of range
    int listIndex() const;                    // -1 for none
    void SetListIndex(int index);             // raises onClick, as picking does
    const std::vector<std::wstring>& items() const { return items_; }

    std::function<void()> onClick;        // the chosen item changed
    std::function<void()> onDoubleClick;  // an item was double-clicked
    // A right-button press over the list: only told, the choice stays as it is.
    std::function<void()> onRightButton;

protected:
    Kind Describe() const override;
    void Created() override;
    void Destroying() override;
    void Command(int code) override;

private:
    static LRESULT CALLBACK Subclass(HWND h, UINT msg, WPARAM wp, LPARAM lp, UINT_PTR id, DWORD_PTR ref);
    std::vector<std::wstring> items_;
    int index_ = -1;
};

enum class ComboStyle { DropDownList, DropDown };  // pick only / also type

class ComboBox : public Windowed {
public:
    ComboBox(Form& owner, ComboStyle style, double left, double top, double width, double height);
    void AddItem(const std::wstring& item);
    void Clear();
    int listCount() const { return static_cast<int>(items_.size()); }
    std::wstring itemText(int index) const;
    int listIndex() const;
    void SetListIndex(int index);  // raises onClick
    std::wstring text() const;
    void SetText(const std::wstring& t);  // in a drop-down list: picks the item of that text
    ComboStyle style() const { return style_; }

    std::function<void()> onClick;   // an item was picked
    std::function<void()> onChange;  // the text was typed into (editable style)

protected:
    Kind Describe() const override;
    void Created() override;
    void Destroying() override;
    void Command(int code) override;
    // The window is made with room for its list below the closed box.
    double WindowHeight() const override { return height() * 9; }

private:
    ComboStyle style_;
    std::vector<std::wstring> items_;
    int index_ = -1;
    std::wstring text_;
};

}  // namespace kesomaru::ui
