// Where the task list and the Control Panel are started from, for tests that check it.
#pragma once

#include "core/paths.h"

#include <string>

namespace kesomaru {

inline std::wstring TaskListFile() { return WindowsDir() + L"\\TASKMAN.EXE"; }
inline std::wstring ControlPanelFile() { return SystemDir() + L"\\CONTROL.EXE"; }

}  // namespace kesomaru
