// Every stored value, in the order the store holds them: the one list the settings store
// reads at start-up and writes at each save.
#pragma once

#include "core/settings.h"

#include <windows.h>

namespace kesomaru {

// Every stored value but Version, in the stored order.
SettingsList StoredSettings();
// Gives the settings store this list.
void UseStoredSettings();

// Where the character window stands, in twips, for CharaTop/CharaLeft when saving.
// Without it the saved place is CharaTop/CharaLeft as they are.
inline HWND SettingsPlaceWindow = nullptr;

}  // namespace kesomaru
