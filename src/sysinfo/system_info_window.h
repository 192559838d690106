// The system-information window TovuriS: the system page reports the version, processor,
// memory, display and the drivers of System.ini once a second; the disk page surveys the
// drives and holds the drive and threshold of the low-space watch.
#pragma once

#include "core/dialog_open.h"
#include "ui/control_table.h"
#include "ui/controls.h"
#include "ui/file_lists.h"
#include "ui/form.h"
#include "ui/timer.h"

#include <array>
#include <memory>
#include <optional>

namespace kesomaru {

class TovuriS : public ui::Form {
public:
    // icon: the character window's icon (not owned).
    explicit TovuriS(HICON icon);
    ~TovuriS() override;

    // The drive list of the disk page; every other control is built from the window's table
    // and found by its name (Get): the panel TOVURIL_PN, the two pages' frames FrameOPSys
    // and FrameDiskFree, the report's lines SystemIfo(0..12), the threshold ComboFreeSize,
    // the warning pictures ImagePatrolCar(0..1) and the rest by their own names.
    ui::DriveList DriveInfoDrive;
    // The etched rule of the disk page.
    ui::Line& Line1(int i) { return i == 0 ? *darkLine_ : *lightLine_; }
    ui::Timer tmrSysInfo;

    // Rewrites SystemIfo(0) to SystemIfo(12) from the system's values.
    void Refresh();
    // FrameChaing: from the system page to the disk page (surveying the drives) and back.
    void SwitchPage();
    void Survey();
    bool systemPageShown() const { return Get<ui::Frame>(L"FrameOPSys").visible(); }

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool OnKeyDown(int vk, int shift) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    void ShowSystemPage(bool system);
    void Tick();
    void Animate();
    void DriveChanged();
    void DriveRefused(const std::wstring& systemText);
    void ThresholdChanged(const std::wstring& text);
    void Ok();

    // Made after the table's controls, so drawn over the panel behind them.
    std::optional<ui::Line> darkLine_, lightLine_;
    HICON icon_;
    bool flash_ = false;    // which frame of each warning pair shows
};

// The MNU_SYSTEMInfo command: close-if-up, then the window, modal and centred, on the
// system page. icon: the character window's icon.
void SystemInformationCommand(HICON icon);

// The window while it is loaded, else nullptr.
TovuriS* SystemInfoForm();

}  // namespace kesomaru
