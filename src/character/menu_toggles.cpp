#include "character/menu_toggles.h"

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
    // The member stands where it is, shown, with a frame in view (a key pressed at a screen
    // edge while it walked may have left both out of view).
    TovuriC& c = CharacterWindow();
    {
        ui::UpdateScope update(c);
        c.CRIMG(0).SetLeft(0);
        c.CRIMG(1).SetLeft(0);
        c.ShowFrameShape();
    }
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
