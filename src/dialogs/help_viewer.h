#pragma once

#include <windows.h>

#include <string>

namespace kesomaru {

// Opens the program's own help viewer on a help file: context 0 shows the
// contents page, any other number the topic of that context.
void OpenHelpViewer(HWND owner, const std::wstring& helpFile, int context);

}  // namespace kesomaru
