#include "alarm/alarm_check.h"

#include "alarm/alarm_state.h"
#include "character/auxiliary_window.h"
#include "character/character_window.h"
#include "character/image_store.h"
#include "character/members.h"
#include "character/monitors.h"
#include "character/patrol_state.h"
#include "character/walk.h"
#include "core/dialog_open.h"
#include "core/numbers.h"
#include "core/state.h"
#include "host/host.h"
#include "talk/balloon.h"
#include "talk/chatter.h"
#include "talk/talk_state.h"
#include "ui/screen.h"

#include <cmath>

namespace kesomaru {

namespace {
std::wstring g_deferred;  // the text of an alarm that fired while a full-screen program was up
bool g_hasDeferred = false;
}  // namespace

void ShowDeferredAlarm() {
    if (!g_hasDeferred) return;
    g_hasDeferred = false;
    TalkMode = 0;
    AlarmZoom();
    CharacterWindow().Show();
    ShowBalloon(g_deferred);
    ChatterWaitsFromNow();
}

void ArmAlarms(double secondsOfDay) {
    for (AlarmEntry& a : Alarms) {
        int due = 0;
        // The alarm's whole minute counts: "10:00" is still due at 10:00:59.
        a.Armed = ParseTimeHM(a.TimeHM, due) && std::floor(secondsOfDay) <= due + 59 ? 1 : 0;
    }
}

void AlarmZoom() {
    TovuriZ& z = AuxiliaryWindow();
    ui::Image& picture = z.Get<ui::Image>(L"TOVURIZ_IMG");
    const int slot = 2 * CharaNo;
    // Square, so a picture member of another shape grows undistorted.
    if (slot >= ImageStore.first && slot <= ImageStore.last) picture.SetPicture(MemberFrame(slot));
    z.Move(z.Left(), z.Top(), IconSize, IconSize);
    picture.Move(0, 0, IconSize, IconSize);
    ui::CenterForm(z);
    z.Show();
    for (int i = 1; i <= 7; ++i) {
        const double b = static_cast<double>(i) * IconSize;
        z.Move(-b, z.Top(), b, b);
        picture.Move(0, 0, b, b);
        ui::CenterForm(z);
        picture.SetLeft(-b);
        picture.SetLeft(0);
        if (z.hwnd()) UpdateWindow(z.hwnd());
    }
    UnloadAuxiliaryWindow();
}

void AlarmCheck() {
    host::Clock& clock = host::clock();
    const std::wstring today = clock.TodayYmd();
    if (TodayYmd < today) {
        TodayYmd = today;
        int ignored = 0;
        // A time that is no "hh:mm" stays unarmed until the dialog sets it again.
        for (AlarmEntry& a : Alarms) a.Armed = ParseTimeHM(a.TimeHM, ignored) ? 1 : 0;
    }
    const double now = clock.SecondsSinceMidnight();
    for (int j = 1; j <= kAlarmCount; ++j) {
        AlarmEntry& a = Alarms[j];
        if (a.Armed != 1 || a.TimerSetType <= 1) continue;
        // A time that is no "hh:mm" (only a hand-edited store holds one) never fires.
        int due = 0;
        if (!ParseTimeHM(a.TimeHM, due) || now < due) continue;
        if (AnyDialogOpen()) continue;
        if (FullScreenQuiet != 0) {
            // A full-screen program is up: the sound comes at its time, the text once it ends.
            a.Armed = 0;
            if (a.TimerSetType == 2) a.TimerSetType = 1;
            g_deferred = a.Message;
            g_hasDeferred = true;
            if (a.SoundCheck != 0 && !host::programs().PlayWave(a.Soundfile)) host::programs().Beep();
            continue;
        }
        if (!MemberInView() && !StayInPlace()) continue;

        TalkMode = 0;
        a.Armed = 0;
        if (a.TimerSetType == 2) a.TimerSetType = 1;
        AlarmZoom();
        CharacterWindow().Show();
        ShowBalloon(a.Message);
        if (a.SoundCheck != 0 && !host::programs().PlayWave(a.Soundfile)) host::programs().Beep();
        ChatterWaitsFromNow();
    }
}

}  // namespace kesomaru
