#pragma once

#include <windows.h>

#include <string>

namespace kesomaru {

// Opens the program's own help viewer on a help file: context 0 shows the
// contents page, any other number the topic of that context (an unknown one
// shows the contents). A viewer already open is reused and brought to the front.
void OpenHelpViewer(HWND owner, const std::wstring& helpFile, int context);

// The open viewer's window, or nullptr.
HWND HelpViewerWindow();

// Destroys the viewer if it is open; for the close-down and for tests.
void CloseHelpViewer();

}  // namespace kesomaru
