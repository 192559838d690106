#include "ui/control_table.h"

#include "core/strings.h"

#include <stdexcept>
#include <vector>

namespace kesomaru::ui {

namespace {

std::string Named(const wchar_t* name, int index) {
    std::string s = WideToUtf8(name);
    if (index >= 0) s += "(" + std::to_string(index) + ")";
    return s;
}

bool Same(const wchar_t* a, const wchar_t* b) { return std::wstring(a) == b; }

}  // namespace

void LayOut(std::span<const ControlRow> rows, std::span<const ControlSlot> slots) {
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
        if (slot->kind != row.kind) throw std::logic_error("the row " + Named(row.name, row.index) + " is of another kind");
        Frame* frame = nullptr;
        if (row.frame) {
            for (const ControlSlot& s : slots)
                if (s.asFrame && Same(s.name, row.frame)) frame = s.asFrame;
            if (!frame) throw std::logic_error("no frame " + Named(row.frame, -1) + " for " + Named(row.name, row.index));
        }
        slot->apply(row, frame);
    }
    std::size_t i = 0;
    for (const ControlSlot& s : slots)
        if (!used[i++]) throw std::logic_error("no row for the control " + Named(s.name, s.index));
}

}  // namespace kesomaru::ui
