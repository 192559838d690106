// The settings store: every option, member, launcher slot and alarm as a text value
// under HKEY_CURRENT_USER\Software\mizel\Kesomaru\<section>.
#pragma once

#include <windows.h>

#include <string>

namespace kesomaru {

inline const wchar_t* const kSettingsKey = L"Software\\mizel\\Kesomaru\\";

void WriteSetting(const std::wstring& section, const std::wstring& name, const std::wstring& value);
std::wstring ReadSetting(const std::wstring& section, const std::wstring& name);

// Writes the complete set, in the stored order.
void SaveSettings();

// Reads every stored value into the state. A value in error is repaired (start value, or
// clamped into its item's range) and the rest is still read; a number outside its item's
// range is repaired silently.
enum class LoadOutcome {
    Loaded,      // every value read
    FirstStart,  // nothing stored yet: the start values were stored
    Repaired,    // a value was in error: it was repaired, the rest read, and the set stored again
};
LoadOutcome LoadSettings();

// Where the character window stands, in twips, for CharaTop/CharaLeft when saving.
// Without it the saved place is CharaTop/CharaLeft as they are.
inline HWND SettingsPlaceWindow = nullptr;

}  // namespace kesomaru
