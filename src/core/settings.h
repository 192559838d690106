// The settings store: every option, member, launcher slot and alarm as a text value
// under HKEY_CURRENT_USER\Software\mizel\Kesomaru\<section>.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// How a stored value is read back.
enum class SettingForm { Text, Number, StrictNumber };

// What a number outside an item's valid range becomes. Stored values are outside input:
// a hand-edited registry must never stop, hide or freeze the walking member.
struct SettingRepair {
    enum Kind { None, Clamp, StartValue } kind = None;
    double low = 0, high = 0;
    double startValue = 0;  // StartValue only
};
SettingRepair ClampInto(double low, double high);
SettingRepair StartValueOutside(double low, double high, double startValue);

// One stored value: where it lives, how it is read back, and where it is kept.
struct SettingItem {
    const wchar_t* section;
    std::wstring name;
    SettingForm form;
    // The text to store; nothing: leave the stored value as it is. Empty: never written.
    std::function<std::optional<std::wstring>()> get;
    // Takes the stored text; false when it was an error (repaired in place). Empty: never read.
    std::function<bool(const std::wstring&)> set;
};
using SettingsList = std::vector<SettingItem>;

SettingItem NumberItem(const wchar_t* section, std::wstring name, std::int16_t& target,
                       SettingForm form = SettingForm::Number, SettingRepair repair = {});
SettingItem NumberItem(const wchar_t* section, std::wstring name, std::int32_t& target,
                       SettingForm form = SettingForm::Number, SettingRepair repair = {});
SettingItem TextItem(const wchar_t* section, std::wstring name, std::wstring& target);
// A stored number as a plain number item reads it; false when it was an error.
bool ReadStoredNumber(std::int32_t& target, const std::wstring& text);

// Every stored value but Version, in the stored order: the values belong to the parts of
// the program that use them, so the program assembles the list and gives it here once.
void UseSettingsList(std::function<SettingsList()> list);
// True while the load stores a repaired set: values are stored as just read.
bool SavingRepairedLoad();

// Reads every stored value into the state, which holds the start values. A value in error
// is repaired (start value, or clamped into its item's range) and the rest is still read;
// a number outside its item's range is repaired silently; a value that is not there keeps
// its start value (an empty text stored is read as empty).
enum class LoadOutcome {
    Loaded,      // every value read
    FirstStart,  // nothing stored yet: the start values were stored
    Repaired,    // a value was in error: it was repaired, the rest read, and the set stored again
};
// The caller opens the help on a first start and after a repair.
LoadOutcome LoadSettings();

// The registry's write call (RegSetValueExW); tests put a failing one in its place.
using SetValueCall = LONG(WINAPI*)(HKEY key, LPCWSTR name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
extern SetValueCall SetRegistryValue;

}  // namespace kesomaru
