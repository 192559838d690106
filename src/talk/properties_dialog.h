// The properties dialog TovuriP: always on top, the screen-saver stand-in, chatter, how
// long the balloon stays up and how wide it is, the patrol over every monitor, and the
// start with Windows. It works on copies; OK puts them back into the program state, and
// the settings are written when the settings are saved. The start with Windows is no
// setting: it shows the system's Run key as it is found at each opening, and OK writes it.
#pragma once

#include "core/dialog_open.h"
#include "talk/talk_state.h"
#include "ui/control_table.h"
#include "ui/form.h"
#include "ui/text_box.h"

#include <cstdint>
#include <optional>
#include <string>

namespace kesomaru {

// The balloon delay field: right-aligned, four characters, its whole text selected
// when it gets the focus.
class DelayBox : public ui::TextBox {
public:
    using ui::TextBox::TextBox;

protected:
    Kind Describe() const override;
    void Created() override;
    void Command(int code) override;
};

// What a delay text holds: a plain decimal number (sign, fraction, blanks around it,
// full-width digits as the IME types them); a sign or point alone, a number still being
// typed; or anything else, no number (the empty text too).
enum class DelayText { Number, Unfinished, NotNumber };
DelayText ReadDelayText(const std::wstring& text, double& value);

// The balloon width in twips for a balloon type (1 standard, 2 large, 3 extra large;
// anything else the standard width).
std::int32_t BalloonWidthForType(int type);

class TovuriP : public ui::Form {
public:
    // icon: the character window's icon (not owned); programPath: this program's file, as
    // the Run key names it.
    TovuriP(HICON icon, std::wstring programPath);
    ~TovuriP() override;

    // The delay field; every other control is built from the dialog's table and found by
    // its name (Get).
    DelayBox AutoRerunTime;

    // The dialog's copies while it is open: an on/off box holds its own, as -1 or 0.
    std::int16_t screenSaverCopy() const { return FlagOf(L"TovuriP_ScrenSaver"); }
    std::int16_t randomMessageCopy() const { return FlagOf(L"TovuriP_RandomMsg"); }
    std::int16_t topWindowCopy() const { return FlagOf(L"CharaTop"); }
    std::int16_t balloonTypeCopy() const { return balloonType_; }
    std::int32_t rerunTimeCopy() const { return rerunTime_; }
    std::int16_t allMonitorsCopy() const { return FlagOf(L"AllMonitorsCheck"); }

protected:
    void OnLoad() override;
    void OnUnload() override;
    bool OnKeyDown(int vk, int shift) override;

private:
    std::optional<DialogOpenGuard> dialogOpen_;  // from load to unload
    void DelayChanged();
    void Ok();
    std::int16_t FlagOf(const wchar_t* box) const;

    HICON icon_;
    std::int16_t balloonType_ = 0;
    std::int32_t rerunTime_ = 0;
    std::wstring programPath_;
    bool startsWithWindows_ = false;  // as the Run key was found at load
};

// Puts the character window and the balloon above all other windows, or back among
// them, as TopWindowCheck says.
void SetTopmost();

// The MNU_Property command: the dialog, modal and centred; a changed always-on-top
// setting is applied as soon as it closes.
void PropertiesCommand();
// The same for a program file given (the Run key names it).
void PropertiesCommand(const std::wstring& programPath);

// The dialog while it is loaded, else nullptr.
TovuriP* PropertiesForm();

}  // namespace kesomaru
