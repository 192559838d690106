#include "app/commands.h"

#include "character/character_window.h"
#include "dialogs/about_box.h"
#include "talk/balloon.h"

namespace kesomaru {

void ShowAboutCommand() {
    CloseBalloonIfUp();
    HICON icon = reinterpret_cast<HICON>(SendMessageW(CharacterWindow().hwnd(), WM_GETICON, ICON_BIG, 0));
    ShowAboutBox(icon);
}

}  // namespace kesomaru
