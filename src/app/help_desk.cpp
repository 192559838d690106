/*
 * Answers the program's help requests with its own viewer window, once InstallHelpViewer has put
 * it behind the host seam.
 */
#include "app/help_desk.h"

#include "character/character_window.h"
#include "core/state.h"
#include "dialogs/help_viewer.h"
#include "host/host.h"

namespace kesomaru {

namespace {

class ViewerHelp final : public host::Help {
public:
    void ShowHelpContents(HWND owner, const std::wstring& helpFile) override { OpenHelpViewer(owner, helpFile, 0); }
    // The topic number goes through unchanged; 0 is what the contents call above passes.
    void ShowHelpContext(HWND owner, const std::wstring& helpFile, int context) override {
        OpenHelpViewer(owner, helpFile, context);
    }
    void CloseHelp(HWND, const std::wstring&) override { CloseHelpViewer(); }
};

}  // namespace

void InstallHelpViewer() {
    // Static, so the address given to the host stays valid after this returns.
    static ViewerHelp viewer;
    host::Install(&viewer);
}

void ShowHelpContents() { host::help().ShowHelpContents(CharacterWindow().hwnd(), HelpFilePath); }

}  // namespace kesomaru
