// The alarm dialog TovuriT: five pages, one per alarm, each with its time, kind, text and
// sound. It works on copies of the five alarms; OK checks the times, re-arms the alarms
// and puts the copies back, Cancel drops them.
#pragma once

#include "alarm/alarm_state.h"
#include "core/dialog_open.h"
#include "core/file_request.h"
#include "core/state.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/form.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace kesomaru {

// A label with a one-pixel black border, the panel behind the big time.
class BorderLabel : public ui::Label {
public:
    using ui::Label::Label;
    void Paint(HDC dc) const override;
};

// "hh:mm" from an hour and a minute, each as two digits.
std::wstring FormatTimeHM(int hour, int minute);

// The dialog's working copy of one alarm.
struct AlarmCopy {
    std::wstring time;  // "hh:mm"
    std::int16_t hour = 0;
    std::int16_t minute = 0;
    std::wstring message;
    std::wstring sound;
    std::int16_t soundCheck = 0;
    std::int16_t armed = 0;
    std::int16_t kind = 1;
};

class TovuriT : public ui::Form {
public:
    // icon: the character window's icon (not owned).
    explicit TovuriT(HICON icon);
    ~TovuriT() override;

    // The file selection dialog, shown modally: the chosen path, or nothing. Unset, the
    // browse button does nothing.
    FileChooser showFileDialog;

    // The panel behind the big time; every other control is built from the dialog's table
    // and found by its name (Get): the five tabs TimerNo(1..5) with their numbers
    // TimerNoL(1..5), the time's two layers TOVURIT_PNL_TIME(0..1), the kinds
    // TOVURIT_PNL_Opt(1..3) and the rest by their own names.
    BorderLabel Label2;
    // The twenty lines that draw the tabs raised or pressed in, placed by the showing.
    ui::Line& O3DL(int i) { return lines_[i < 1 || i > 20 ? 0 : i - 1]; }

    void SelectAlarm(int n);
    void DrawAlarmTabs(int n);
    void SetTimeToNow();  // a click on the time display

    // The dialog's copies of alarm n (1..5) while it is open.
    const AlarmCopy& copy(int n) const { return copies_[Index(n)]; }

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool OnKeyDown(int vk, int shift) override;
    void OnMouseDown(int button, int shift, double x, double y) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    static int Index(int n) { return n < 1 || n > 5 ? 0 : n - 1; }
    AlarmCopy& Current() { return copies_[Index(AlarmNo)]; }
    void TimeChanged();
    void ShowTime();
    void Browse();
    void TestSound();
    void Ok();

    ui::Label& TimeLayer(int i) const { return Get<ui::Label>(L"TOVURIT_PNL_TIME", i); }
    std::array<ui::Line, 20> lines_;

    HICON icon_;
    std::array<AlarmCopy, 5> copies_{};
};

// The MNU_TIMERSET command: close-if-up, then the dialog, modal and centred.
void AlarmDialogCommand();

// The file selection dialog the browse button opens (see TovuriT::showFileDialog); the
// program sets it once at start-up.
void SetAlarmFileDialog(FileChooser show);

// The dialog while it is loaded, else nullptr.
TovuriT* AlarmForm();

}  // namespace kesomaru
