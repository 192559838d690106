#include "app/close_down.h"

#include "alarm/alarm_dialog.h"
#include "app/startup.h"
#include "app/stored_settings.h"
#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/menu_holder.h"
#include "character/tray_icon.h"
#include "core/settings.h"
#include "desktop/exit_commands.h"
#include "dialogs/about_box.h"
#include "dialogs/file_dialog.h"
#include "dialogs/help_viewer.h"
#include "dialogs/splash_window.h"
#include "launcher/launcher_bar.h"
#include "preparation/icon_picker.h"
#include "preparation/preparation_dialog.h"
#include "sysinfo/system_info_window.h"
#include "talk/balloon.h"
#include "talk/properties_dialog.h"

namespace kesomaru {

namespace {

bool g_endingNow = false;  // the farewell was said and the settings saved already

template <typename Form>
void UnloadIfLoaded(Form* form) {
    if (form) form->Unload();
}

// Every dialog, the ones opened from another first: each modal loop below ends as its
// window goes, and nothing is left loaded behind the ended patrol.
void CloseDialogs() {
    UnloadIfLoaded(FileDialogForm());
    UnloadIfLoaded(IconPickerForm());
    UnloadIfLoaded(PropertiesForm());
    UnloadIfLoaded(PreparationForm());
    UnloadIfLoaded(AboutBoxForm());
    UnloadIfLoaded(LauncherBarForm());
    UnloadIfLoaded(SystemInfoForm());
    UnloadIfLoaded(AlarmForm());
}

}  // namespace

void EndProgramNow() {
    g_endingNow = true;
    CharacterWindow().Unload();
    g_endingNow = false;
}

void CloseDown(TovuriC&, CloseSave save) {
    // Only a patrol whose settings were read may store its own: a window closed while
    // start-up was still reading would store the start values over the user's.
    if (!g_endingNow && SettingsInHand && save != CloseSave::Done) SaveForTheEnd(save == CloseSave::SayFailure);
    SettingsInHand = false;
    CloseDialogs();
    if (!g_endingNow) FarewellAnimation();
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
