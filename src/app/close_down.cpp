#include "app/close_down.h"

#include "app/startup.h"
#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/menu_holder.h"
#include "character/tray_icon.h"
#include "core/settings.h"
#include "desktop/exit_commands.h"
#include "dialogs/about_box.h"
#include "dialogs/help_viewer.h"
#include "dialogs/splash_window.h"
#include "talk/balloon.h"

namespace kesomaru {

namespace {
bool g_endingNow = false;  // the farewell was said already
}  // namespace

void EndProgramNow() {
    g_endingNow = true;
    CharacterWindow().Unload();
    g_endingNow = false;
}

void CloseDown(TovuriC&) {
    if (!g_endingNow) FarewellAnimation();
    if (TovuriA* about = AboutBoxForm()) about->Unload();
    UnloadBalloon();
    UnloadMenuHolder();
    CloseSplash();
    CloseHelpViewer();
    UnloadAuxiliaryWindow();
    TrayIcon(2);
    SettingsPlaceWindow = nullptr;
    // The patrol is over: a new start may begin while this process winds down.
    ReleaseInstanceMarker();
}

}  // namespace kesomaru
