/*
 * Turns a table of rows into a form's controls and places them. Form::Build makes one ControlSet,
 * whose constructor creates the controls that a row can describe, adds the slots handed in by the
 * caller and passes both to LayOut. LayOut pairs rows with slots by name and index, and a pair
 * that fails ends in std::logic_error. What stays afterwards is a list of entries for lookup by
 * name; it keeps the name pointers, so those strings must outlive the set.
 */
#include "ui/control_table.h"

#include "core/strings.h"

#include <stdexcept>
#include <vector>

namespace kesomaru::ui {

namespace {

// Makes the name for an error message: index 2 gives "name(2)", while -1 leaves the name bare.
std::string Named(const wchar_t* name, int index) {
    std::string s = WideToUtf8(name);
    if (index >= 0) s += "(" + std::to_string(index) + ")";
    return s;
}

// Compares the text, not the addresses: equal literals from two source files need not share one
// pointer.
bool Same(const wchar_t* a, const wchar_t* b) { return std::wstring(a) == b; }

// The kinds that differ only in a style share their class.
ControlKind ClassOf(ControlKind k) {
    switch (k) {
    case ControlKind::TypedComboBox: return ControlKind::ComboBox;
    case ControlKind::VScrollBar: return ControlKind::ScrollBar;
    default: return k;
    }
}

}  // namespace

void LayOut(std::span<const ControlRow> rows, std::span<const ControlSlot> slots, Frame* within) {
    // One flag per slot, set by find and read by the last loop. Of two slots with the same name
    // and index only the first is ever found, so the second ends as a control without a row.
    std::vector<bool> used(slots.size(), false);
    auto find = [&](const wchar_t* name, int index) -> const ControlSlot* {
        std::size_t i = 0;
        for (const ControlSlot& s : slots) {
            if (Same(s.name, name) && s.index == index) {
                used[i] = true;
                return &s;
            }
            ++i;
        }
        return nullptr;
    };
    for (const ControlRow& row : rows) {
        const ControlSlot* slot = find(row.name, row.index);
        if (!slot) throw std::logic_error("no control for the row " + Named(row.name, row.index));
        // A slot takes its kind from the C++ class, which cannot tell a VScrollBar from a
        // ScrollBar. Both sides go through ClassOf so that such a row still fits its slot.
        if (ClassOf(slot->kind) != ClassOf(row.kind)) throw std::logic_error("the row " + Named(row.name, row.index) + " is of another kind");
        Frame* frame = within;
        if (row.frame) {
            // Cleared so that an unknown name is noticed instead of falling back to within.
            frame = nullptr;
            for (const ControlSlot& s : slots)
                if (s.asFrame && Same(s.name, row.frame)) frame = s.asFrame;
            if (!frame) throw std::logic_error("no frame " + Named(row.frame, -1) + " for " + Named(row.name, row.index));
        }
        // A windowless control adds the frame's left and top as they are now, so the frame's own
        // row must come earlier: in a frame at 1000, a row at 200 lands at 1200.
        slot->apply(row, frame);
    }
    std::size_t i = 0;
    for (const ControlSlot& s : slots)
        if (!used[i++]) throw std::logic_error("no row for the control " + Named(s.name, s.index));
}

ControlSet::ControlSet(Form& form, std::span<const ControlRow> rows, std::span<const ControlSlot> given,
                       Frame* within) {
    auto isGiven = [&](const ControlRow& row) {
        for (const ControlSlot& s : given)
            if (Same(s.name, row.name) && s.index == row.index) return true;
        return false;
    };
    // Finds the row's option group or makes it on first use. The groups are held by pointer, so
    // the reference a button receives stays good when groups_ grows.
    auto group = [&](const ControlRow& row) -> OptionGroup& {
        const wchar_t* name = row.group ? row.group : row.name;
        for (auto& [n, g] : groups_)
            if (n == name) return *g;
        groups_.emplace_back(name, std::make_unique<OptionGroup>());
        return *groups_.back().second;
    };
    // Made in the table's order: windows are created, and windowless controls painted, in
    // the order their controls were made.
    std::vector<ControlSlot> slots;
    for (const ControlRow& row : rows) {
        if (isGiven(row)) continue;
        // The slot is bound before the pointer is moved away. The control itself stays where it is
        // on the heap, so the reference inside the slot remains valid.
        auto own = [&]<typename C>(std::unique_ptr<C> c) {
            slots.emplace_back(row.name, *c, row.index);
            if constexpr (std::is_base_of_v<Windowed, C>) windowed_.push_back(std::move(c));
            else controls_.push_back(std::move(c));
        };
        // The zero places and sizes hold only until LayOut applies the rows. Style and orientation
        // must be right here, because LayOut's kind check does not tell them apart.
        switch (row.kind) {
        case ControlKind::Label: own(std::make_unique<Label>(form)); break;
        case ControlKind::Image: own(std::make_unique<Image>(form)); break;
        case ControlKind::CheckBox: own(std::make_unique<CheckBox>(form, 0, 0, 0, 0)); break;
        case ControlKind::OptionButton: own(std::make_unique<OptionButton>(form, group(row), 0, 0, 0, 0)); break;
        case ControlKind::TextBox: own(std::make_unique<TextBox>(form, 0, 0, 0, 0)); break;
        case ControlKind::ComboBox:
            own(std::make_unique<ComboBox>(form, ComboStyle::DropDownList, 0, 0, 0, 0));
            break;
        case ControlKind::TypedComboBox: own(std::make_unique<ComboBox>(form, ComboStyle::DropDown, 0, 0, 0, 0)); break;
        case ControlKind::ListBox: own(std::make_unique<ListBox>(form, 0, 0, 0, 0)); break;
        case ControlKind::ScrollBar:
            own(std::make_unique<ScrollBar>(form, Orientation::Horizontal, 0, 0, 0, 0));
            break;
        case ControlKind::VScrollBar: own(std::make_unique<ScrollBar>(form, Orientation::Vertical, 0, 0, 0, 0)); break;
        case ControlKind::Frame: own(std::make_unique<Frame>(form, 0, 0, 0, 0)); break;
        case ControlKind::CommandButton: own(std::make_unique<CommandButton>(form, 0, 0, 0, 0)); break;
        case ControlKind::TabStrip: own(std::make_unique<TabStrip>(form, 0, 0, 0, 0)); break;
        case ControlKind::Slider: own(std::make_unique<Slider>(form, Orientation::Horizontal, 0, 0, 0, 0)); break;
        case ControlKind::ButtonBar:
            throw std::logic_error("the button bar " + Named(row.name, row.index) + " needs its images: give it to Build");
        case ControlKind::Own:
            throw std::logic_error("the control " + Named(row.name, row.index) + " is of the dialog's own class: give it");
        }
    }
    slots.insert(slots.end(), given.begin(), given.end());
    LayOut(rows, slots, within);
    // Only pointers are kept. The controls in given are not owned by this set and must live as
    // long as they are looked up.
    for (const ControlSlot& s : slots) entries_.push_back({s.name, s.index, s.asControl, s.asWindowed});
}

ControlSet::~ControlSet() = default;

const ControlSet::Entry& ControlSet::Find(const wchar_t* name, int index) const {
    for (const Entry& e : entries_)
        if (Same(e.name, name) && e.index == index) return e;
    throw std::logic_error("the table holds no control " + Named(name, index));
}

void ControlSet::WrongClass(const wchar_t* name, int index) {
    throw std::logic_error("the control " + Named(name, index) + " is of another class");
}

// The name is the row's group or, where it has none, the row's own name. Rows whose control was
// given add no group here.
OptionGroup& ControlSet::Group(const wchar_t* name) const {
    for (const auto& [n, g] : groups_)
        if (n == name) return *g;
    throw std::logic_error("the table holds no option group " + Named(name, -1));
}

// --- the form's side ----------------------------------------------------------------

void Form::Build(std::span<const ControlRow> rows, std::span<const ControlSlot> given) {
    if (built_) throw std::logic_error("a form is built from its table once");
    // built_ is set only once the constructor has returned, so a table that throws leaves the form
    // unbuilt.
    built_ = std::make_unique<ControlSet>(*this, rows, given);
}

void Form::Build(std::span<const ControlRow> rows, std::initializer_list<ControlSlot> given) {
    Build(rows, std::span<const ControlSlot>(given.begin(), given.size()));
}

OptionGroup& Form::Group(const wchar_t* name) const { return BuiltControls().Group(name); }

const ControlSet& Form::BuiltControls() const {
    if (!built_) throw std::logic_error("the form was not built from a table");
    return *built_;
}

}  // namespace kesomaru::ui
