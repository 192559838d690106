/*
 * Loads the character window and runs the message loop unless loading asked to end; either way the
 * window is destroyed before the exit code is returned.
 */
#include "character/character_window.h"
#include "core/startup.h"

#include <windows.h>
#include <commctrl.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);

    kesomaru::StartArguments = kesomaru::ProcessArguments();
    kesomaru::TovuriC& character = kesomaru::CharacterWindow();
    character.Load();
    if (character.endRequested) {
        // Copied first, because character refers to the window destroyed on the next line.
        const int code = character.exitCode;
        kesomaru::DestroyCharacterWindow();
        return code;
    }
    const int code = kesomaru::ui::RunMessageLoop();
    kesomaru::DestroyCharacterWindow();
    return code;
}
