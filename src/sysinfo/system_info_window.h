// The system-information window TovuriS: the system page reports the version, processor,
// memory, display and the drivers of System.ini once a second; the disk page surveys the
// drives and holds the drive and threshold of the low-space watch.
#pragma once

#include "core/dialog_open.h"
#include "ui/buttons.h"
#include "ui/controls.h"
#include "ui/file_lists.h"
#include "ui/form.h"
#include "ui/lists.h"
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

    ui::Label TOVURIL_PN;
    ui::Image TOVURIS_ICO;
    ui::Label Label1;
    ui::Frame FrameOPSys;
    ui::Frame FrameDiskFree;
    ui::CommandButton FrameChaing;
    ui::CommandButton TOVURIS_OK;
    ui::CommandButton TOVURIT_HELP;
    ui::DriveList DriveInfoDrive;
    ui::ComboBox ComboFreeSize;
    ui::Label& SystemIfo(int i) { return *systemIfo_[i < 0 || i > 12 ? 0 : i]; }
    ui::Label& Label2(int i) { return i == 0 ? mbLabel_ : halfLabel_; }
    ui::Image& ImagePatrolCar(int i) { return i == 0 ? carImage_ : ambulanceImage_; }
    ui::Line& Line1(int i) { return i == 0 ? darkLine_ : lightLine_; }
    ui::Label DriveInfoLabel;
    ui::Timer tmrSysInfo;

    // Rewrites SystemIfo(0) to SystemIfo(12) from the system's values.
    void Refresh();
    // FrameChaing: from the system page to the disk page (surveying the drives) and back.
    void SwitchPage();
    void Survey();
    bool systemPageShown() const { return FrameOPSys.visible(); }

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

    std::array<std::unique_ptr<ui::Label>, 13> systemIfo_;
    ui::Label mbLabel_, halfLabel_;
    ui::Image carImage_, ambulanceImage_;
    ui::Line darkLine_, lightLine_;
    HICON icon_;
    bool flash_ = false;    // which frame of each warning pair shows
};

// The MNU_SYSTEMInfo command: close-if-up, then the window, modal and centred, on the
// system page. icon: the character window's icon.
void SystemInformationCommand(HICON icon);

// The window while it is loaded, else nullptr.
TovuriS* SystemInfoForm();

}  // namespace kesomaru
