#include "character/menu_toggles.h"

#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/menu_holder.h"
#include "character/patrol_state.h"
#include "character/speech.h"
#include "core/state.h"

namespace kesomaru {

void ToggleStayInPlace() {
    speech().CloseIfUp();
    TovuriM& m = MenuHolder();
    // The option is the mode; the menu's check mark only shows it.
    const bool on = StopCheck == 0;
    StopCheck = on ? kTrue : kFalse;
    m.SetChecked(MenuCommand::MNU_CHARASTOP, on);
    // The window that remembers the standing place goes with the mode.
    if (!on) UnloadAuxiliaryWindow();
    // A fresh background at the place the member stands now.
    TovuriC& c = CharacterWindow();
    c.Hide();
    c.Image1.SetLeft(0);
    c.CRIMG(0).SetLeft(OffCellLeft());
    c.CRIMG(1).SetLeft(OffCellLeft());
    c.CaptureBackground();
    c.Image1.SetPicture(c.Picture3.Image());
    c.CRIMG(0).SetLeft(0);
    c.CRIMG(1).SetLeft(0);
    c.Show();
    TickStamp = 0;
    ActiveAtShow = GetActiveWindow();
}

void ToggleAutoChange() {
    speech().CloseIfUp();
    TovuriM& m = MenuHolder();
    const bool on = AutoChaingChara == 0;
    AutoChaingChara = on ? kTrue : kFalse;
    m.SetChecked(MenuCommand::MNU_AutoChaing, on);
}

}  // namespace kesomaru
