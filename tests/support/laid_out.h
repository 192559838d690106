// A dialog's layout test: what the form built from its table, control by control, against
// the figures the dialog is designed with, written once in the test.
#pragma once

#include "ui/form.h"

#include <span>

namespace kesomaru {

struct Placed {
    const wchar_t* name;
    int index;                         // in a control array; -1 for a single control
    double left, top, width, height;   // twips in the form's client area; a size < 0: not checked
                                       // (a drop-down list's height comes from its font)
    const wchar_t* caption;            // what the control shows; nullptr: not checked
    double points;                     // the font's size; 0: not checked
    int tab;                           // place in the tab order; -1 for a windowless control
    bool overhangs = false;            // designed to reach past the window's client area
};

// Every control the form built must be expected, and every expected one built: its place,
// size, caption and font as given, and the windowed ones in the given tab order.
void ExpectLaidOut(const ui::Form& form, std::span<const Placed> expected);
// The same for controls a page built into its form from a table of its own.
void ExpectLaidOut(const ui::Form& form, const ui::ControlSet& controls, std::span<const Placed> expected);

}  // namespace kesomaru
