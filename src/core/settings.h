// The settings store: every option, member, launcher slot and alarm as a text value
// under HKEY_CURRENT_USER\Software\mizel\Kesomaru\<section>.
#pragma once

#include <windows.h>

#include <string>

namespace kesomaru {

inline const wchar_t* const kSettingsKey = L"Software\\mizel\\Kesomaru\\";

void WriteSetting(const std::wstring& section, const std::wstring& name, const std::wstring& value);
std::wstring ReadSetting(const std::wstring& section, const std::wstring& name);

// Writes the complete set, in the stored order. ERROR_SUCCESS, or the system's code for
// the first value that could not be written (the others are written all the same).
DWORD SaveSettings();

// The box that says the store could not be written, with the system's reason.
void SayNotSaved(HWND owner, DWORD error);
// SaveSettings, and that box when it failed.
bool SaveSettingsOrSay(HWND owner);

// Reads every stored value into the state, which holds the start values. A value in error
// is repaired (start value, or clamped into its item's range) and the rest is still read;
// a number outside its item's range is repaired silently; a value that is not there keeps
// its start value (an empty text stored is read as empty).
enum class LoadOutcome {
    Loaded,      // every value read
    FirstStart,  // nothing stored yet: the start values were stored
    Repaired,    // a value was in error: it was repaired, the rest read, and the set stored again
};
LoadOutcome LoadSettings();

// The registry's write call (RegSetValueExW); tests put a failing one in its place.
using SetValueCall = LONG(WINAPI*)(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
extern SetValueCall SetRegistryValue;

// Where the character window stands, in twips, for CharaTop/CharaLeft when saving.
// Without it the saved place is CharaTop/CharaLeft as they are.
inline HWND SettingsPlaceWindow = nullptr;

}  // namespace kesomaru
