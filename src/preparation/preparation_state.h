// The preparation dialog's own values: the names of the commands a member's special move
// runs, and the folder the icon picker last showed (stored under Browse).
#pragma once

#include "core/table.h"

#include <string>

namespace kesomaru {

inline Table<std::wstring, 0, 10> CommandNames;
inline std::wstring AnimeIcoDir;

// currentDir: the current directory at start.
void WritePreparationStartValues(const std::wstring& currentDir);
void RepairPreparationAfterLoad(const std::wstring& currentDir);

}  // namespace kesomaru
