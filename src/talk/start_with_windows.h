// "Start with Windows": a value of the current user's Run key naming this program. The
// key belongs to the system and other tools edit it too, so the dialog reads it afresh
// each time instead of keeping a setting of its own.
#pragma once

#include <string>

namespace kesomaru {

inline const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline const wchar_t* const kRunValueName = L"Kesomaru";

// The value to store for a program: its path in double quotes, so that a path with
// spaces is started as that one file.
std::wstring RunValueFor(const std::wstring& programPath);

// The program a stored value names: blanks around it dropped; a quoted start gives what
// stands between the quotes (arguments after them do not count; a quote left open runs
// to the end); an unquoted value is taken whole, as the system tries a path with spaces.
std::wstring ProgramInRunValue(const std::wstring& value);

// Whether a stored value starts this program: the same path, case ignored.
bool RunValueNamesProgram(const std::wstring& value, const std::wstring& programPath);

}  // namespace kesomaru
