// The icon picker TovuriB: the user chooses the two animation icons of the user-made
// member, or a member information file that names them.
#pragma once

#include <windows.h>

#include <string>

namespace kesomaru {

// "True" from the picker's opening until it closes with OK ("False"); the close box and
// Cancel leave "True". Callers test the text.
inline std::wstring PickerCancelled = L"True";

// Shows the picker modally. On OK, ProfileNewIcons(0) and (1) hold the chosen paths and,
// when a member information file was chosen, Members(6) its contents.
// icon: the character window's icon (not owned).
void ShowIconPicker(HICON icon);

}  // namespace kesomaru
