// The menu holder TovuriM: a hidden window that owns the popup menu MNU_MENU with every
// command of the program and its two check marks. The program gives it the dispatch of
// the commands (RunCommand); the character and the balloon only ask for a command.
#pragma once

#include "ui/form.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace kesomaru {

// The entries of the popup menu (their menu identifiers) and the commands that only
// keys reach (the screen saver's settings, the launcher bar at the pointer).
enum class MenuCommand : int {
    None = 0,
    MNU_NAME = 1001,
    MNU_WhatTime,
    MNU_TIMERSET,
    MNU_LAUNCHER,
    MNU_SYSTEMInfo,
    MNU_CHARASTOP,
    MNU_AutoChaing,
    MNU_JUNBI,
    MNU_ABOUT,
    MNU_HELP,
    MNU_MN_Exec1,  // MNU_MN_Exec(1): the task list
    MNU_MN_Exec2,  // MNU_MN_Exec(2): the Control Panel
    MNU_SAVER,
    MNU_WINExit,
    MNU_WINRST,
    MNU_EXIT,
    MNU_Property,
    SaverSettings = 1101,     // F2 and the balloon's O key
    LauncherAtPointer,        // the tray's right button
};

// One line of the popup menu, in order: a caption, a separator (empty caption) or the submenu.
struct MenuEntry {
    MenuCommand command;
    const wchar_t* caption;  // nullptr: separator
    int level;               // 0 in MNU_MENU, 1 in the submenu MNU_WINEND above it
};
extern const MenuEntry kMenuEntries[];
extern const int kMenuEntryCount;
inline const wchar_t* const kWinEndCaption = L"WIN 終了､再起動(&W)...";

// The command a special move number (as text, "0".."10") runs; None for any other text.
MenuCommand SpecialMoveCommand(const std::wstring& number);

class TovuriM : public ui::Form {
public:
    TovuriM();
    ~TovuriM() override;

    // The command of an entry, run after the menu closed. The program overrides it.
    virtual void RunCommand(MenuCommand) {}

    HMENU MNU_MENU() const { return popup_; }
    bool Checked(MenuCommand entry) const;
    void SetChecked(MenuCommand entry, bool on);

    // Shows MNU_MENU at a screen point in pixels and waits for it to close; runs the chosen
    // entry's command. Returns the command chosen (None when the menu was dismissed).
    MenuCommand PopupAt(int xPx, int yPx);

    // For the pointer and the keys: runs what opens a menu or a dialog from the message
    // loop, never inside a timer tick that lets events run (that tick, the walk, would
    // stand still until the menu or the dialog closed). In the order asked.
    void RunSoon(std::function<void()> action);
    void RunCommandSoon(MenuCommand command);
    void PopupSoon(int xPx, int yPx);

protected:
    void OnLoad() override;
    bool OnKeyDown(int vk, int shift) override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    HMENU bar_ = nullptr;
    HMENU popup_ = nullptr;
    std::deque<std::function<void()>> soon_;
};

// The program's menu holder (a plain one unless another was installed); loaded when first used.
TovuriM& MenuHolder();
bool MenuHolderLoaded();
void InstallMenuHolder(std::unique_ptr<TovuriM> holder);
void UnloadMenuHolder();

}  // namespace kesomaru
