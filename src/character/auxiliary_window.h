// TovuriZ: a hidden borderless window with a white background and one stretched
// picture. Stay-in-place remembers the character's place in it; the zoom effects
// show the member's picture in it.
#pragma once

#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace kesomaru {

class TovuriZ : public ui::Form {
public:
    // Its one control, the stretched picture TOVURIZ_IMG, is built from its table and found
    // by its name (Get); the zooms size it.
    TovuriZ();
};

TovuriZ& AuxiliaryWindow();  // loaded when first used
bool AuxiliaryWindowLoaded();
void UnloadAuxiliaryWindow();

}  // namespace kesomaru
