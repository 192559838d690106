// TEMPORARY: replaced by the help viewer.
#include "dialogs/help_viewer.h"
namespace kesomaru {
void OpenHelpViewer(HWND, const std::wstring&, int) {}
}
