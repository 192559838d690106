// A dialog's controls as one table: each row names a control and gives its kind, the frame
// it stands in, its index in a control array, its place and size in twips (within the frame
// when it has one), its caption, its font, its place in the tab order and, for option
// buttons, the group they choose in. The form builds every control of its table
// (Form::Build) and owns it; code and tests find a control by its name (Form::Get). A
// control the engine cannot make from a row alone (a class of the dialog's own, a list
// that needs its images) is given to Build as a member bound to its name, and the table
// lays it out like the others. The handlers are bound by name beside the table.
#pragma once

#include "ui/fonts.h"
#include "ui/form.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace kesomaru::ui {

class Control;
class Frame;
class OptionGroup;
class Windowed;

// ComboBox is a drop-down list (pick only), TypedComboBox one that can also be typed into;
// ScrollBar runs across, VScrollBar up and down; Slider runs across. A ButtonBar shows the
// images of its list: the engine cannot make one from a row, so it is always given. Own is a
// windowed control of a class of the dialog's own that no other kind names: given too.
enum class ControlKind {
    Label,
    Image,
    CheckBox,
    OptionButton,
    TextBox,
    ComboBox,
    TypedComboBox,
    ListBox,
    ScrollBar,
    VScrollBar,
    Frame,
    CommandButton,
    TabStrip,
    Slider,
    ButtonBar,
    Own
};

struct ControlRow {
    const wchar_t* name;
    ControlKind kind;
    const wchar_t* frame;  // the frame's name (a row after the frame's own); nullptr: the form
    int index;             // in a control array; -1: a single control
    double left, top, width, height;
    const wchar_t* caption;  // nullptr: none set here (a text box's text is the program's)
    const FontSpec* font;    // nullptr: the control's own
    int tabIndex;  // windowed controls; -1 for a label, which takes no focus
    // Option buttons: the group of which exactly one is chosen; nullptr: the row's name
    // (a control array of option buttons is one group).
    const wchar_t* group = nullptr;
};

// One member of the form, bound to its name (and index in a control array).
class ControlSlot {
public:
    template <typename C>
    ControlSlot(const wchar_t* name, C& control, int index = -1);

    const wchar_t* name;
    int index;
    ControlKind kind;
    Frame* asFrame = nullptr;
    Control* asControl = nullptr;    // a windowless control
    Windowed* asWindowed = nullptr;  // a windowed one
    std::function<void(const ControlRow&, Frame* frame)> apply;
};

// Lays out every bound control from its row. Every row must find its control, of the kind
// the row says, and every control its row: a table that does not match its form is a
// mistake in the program, and throws std::logic_error when the form is made.
// within: the frame a row without a frame stands in (a page's controls); nullptr: the form.
void LayOut(std::span<const ControlRow> rows, std::span<const ControlSlot> slots, Frame* within = nullptr);
inline void LayOut(std::span<const ControlRow> rows, std::initializer_list<ControlSlot> slots) {
    LayOut(rows, std::span<const ControlSlot>(slots.begin(), slots.size()));
}

// The controls a form built from its table, with the option groups of its option buttons.
// Controls leave their form when they go, and option buttons their group: the set goes
// before the rest of its form, and its groups after its buttons.
class ControlSet {
public:
    // within: as for LayOut; a page of a form builds its controls into its frame so.
    ControlSet(Form& form, std::span<const ControlRow> rows, std::span<const ControlSlot> given,
               Frame* within = nullptr);
    ~ControlSet();
    ControlSet(const ControlSet&) = delete;
    ControlSet& operator=(const ControlSet&) = delete;

    // The control of that name (and index in its array), as C; a name the table does not
    // hold, or a control of another class, is a mistake in the program: std::logic_error.
    template <typename C>
    C& Get(const wchar_t* name, int index = -1) const;
    OptionGroup& Group(const wchar_t* name) const;

    // Every control, in the table's order: a windowless one (control) or a windowed one.
    struct Entry {
        const wchar_t* name;
        int index;
        Control* control;
        Windowed* windowed;
    };
    const std::vector<Entry>& entries() const { return entries_; }

private:
    const Entry& Find(const wchar_t* name, int index) const;
    [[noreturn]] static void WrongClass(const wchar_t* name, int index);

    std::vector<std::pair<std::wstring, std::unique_ptr<OptionGroup>>> groups_;
    std::vector<std::unique_ptr<Control>> controls_;
    std::vector<std::unique_ptr<Windowed>> windowed_;
    std::vector<Entry> entries_;
};

}  // namespace kesomaru::ui

#include "ui/bars.h"
#include "ui/buttons.h"
#include "ui/controls.h"
#include "ui/lists.h"
#include "ui/ranges.h"
#include "ui/text_box.h"

#include <stdexcept>

#include <type_traits>

namespace kesomaru::ui {

template <typename C>
ControlSlot::ControlSlot(const wchar_t* n, C& control, int i) : name(n), index(i) {
    if constexpr (std::is_base_of_v<Label, C>) kind = ControlKind::Label;
    else if constexpr (std::is_base_of_v<Image, C>) kind = ControlKind::Image;
    else if constexpr (std::is_base_of_v<ComboBox, C>) kind = ControlKind::ComboBox;
    else if constexpr (std::is_base_of_v<ListBox, C>) kind = ControlKind::ListBox;
    else if constexpr (std::is_base_of_v<ScrollBar, C>) kind = ControlKind::ScrollBar;
    else if constexpr (std::is_base_of_v<CheckBox, C>) kind = ControlKind::CheckBox;
    else if constexpr (std::is_base_of_v<OptionButton, C>) kind = ControlKind::OptionButton;
    else if constexpr (std::is_base_of_v<TextBox, C>) kind = ControlKind::TextBox;
    else if constexpr (std::is_base_of_v<Frame, C>) kind = ControlKind::Frame;
    else if constexpr (std::is_base_of_v<CommandButton, C>) kind = ControlKind::CommandButton;
    else if constexpr (std::is_base_of_v<TabStrip, C>) kind = ControlKind::TabStrip;
    else if constexpr (std::is_base_of_v<Slider, C>) kind = ControlKind::Slider;
    else if constexpr (std::is_base_of_v<ButtonBar, C>) kind = ControlKind::ButtonBar;
    else if constexpr (std::is_base_of_v<Windowed, C>) kind = ControlKind::Own;
    else static_assert(!sizeof(C), "a control kind the table does not know");
    if constexpr (std::is_base_of_v<Frame, C>) asFrame = &control;
    if constexpr (std::is_base_of_v<Windowed, C>) asWindowed = &control;
    else asControl = &control;
    apply = [&control](const ControlRow& row, Frame* frame) {
        if constexpr (std::is_base_of_v<Windowed, C>) {
            control.Move(row.left, row.top, row.width, row.height);
        } else {
            // A windowless control is drawn by the form: in a frame, it stands at the frame's place.
            const double dx = frame ? frame->left() : 0, dy = frame ? frame->top() : 0;
            control.Move(dx + row.left, dy + row.top, row.width, row.height);
        }
        if (row.font) {
            if constexpr (requires { control.SetFont(*row.font); }) control.SetFont(*row.font);
            else throw std::logic_error("a font for a control that shows no text");
        }
        if (row.caption) {
            if constexpr (std::is_base_of_v<TextBox, C>) control.SetText(row.caption);
            else if constexpr (requires { control.SetCaption(row.caption); }) control.SetCaption(row.caption);
            else throw std::logic_error("a caption for a control that has none");
        }
        if constexpr (std::is_base_of_v<Windowed, C>) {
            control.SetFrame(frame);
            if (row.tabIndex >= 0) control.SetTabIndex(row.tabIndex);
        }
    };
}

template <typename C>
C& ControlSet::Get(const wchar_t* name, int index) const {
    const Entry& e = Find(name, index);
    C* c = nullptr;
    if constexpr (std::is_base_of_v<Windowed, C>) c = dynamic_cast<C*>(e.windowed);
    else c = dynamic_cast<C*>(e.control);
    if (!c) WrongClass(name, index);
    return *c;
}

template <typename C>
C& Form::Get(const wchar_t* name, int index) const {
    return BuiltControls().Get<C>(name, index);
}

}  // namespace kesomaru::ui
