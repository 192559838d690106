/*
 * Builds one popup menu from a table, shows it at a screen point and runs the command chosen. Its
 * hidden window also serves as a queue: an action is stored, a message is posted, and the handler
 * takes one action per message, in order, once no timer tick is running. The menu belongs to the
 * object rather than to its window, so entries can be checked before the window is loaded.
 */
#include "character/menu_holder.h"

#include "ui/function_keys.h"
#include "ui/timer.h"

namespace kesomaru {

namespace {
std::unique_ptr<TovuriM> g_holder;
constexpr UINT kRunSoon = WM_APP + 0x4D;  // one waiting action of RunSoon
}  // namespace

// Rows appear on the menu in this order. A null caption makes a separator, and level 1 puts the
// row in the submenu.
const MenuEntry kMenuEntries[] = {
    {MenuCommand::MNU_NAME, L"名前は？(&N)", 0},
    {MenuCommand::MNU_WhatTime, L"今、何時？(&D)", 0},
    {MenuCommand::None, nullptr, 0},  // sp1
    {MenuCommand::MNU_TIMERSET, L"アラームセット(&S)...", 0},
    {MenuCommand::MNU_LAUNCHER, L"ランチャー(&L)...", 0},
    {MenuCommand::MNU_SYSTEMInfo, L"システム情報(&I)...", 0},
    {MenuCommand::None, nullptr, 0},  // sp2
    {MenuCommand::MNU_CHARASTOP, L"その場に待機(&F)", 0},
    {MenuCommand::MNU_AutoChaing, L"隊員自動交代(&U)", 0},
    {MenuCommand::None, nullptr, 0},  // SP3
    {MenuCommand::MNU_JUNBI, L"パトロール準備(&P)...", 0},
    {MenuCommand::MNU_ABOUT, L"バージョン情報(&A)...", 0},
    {MenuCommand::MNU_HELP, L"ヘルプ(&H)...", 0},
    {MenuCommand::None, nullptr, 0},  // SP4
    {MenuCommand::MNU_MN_Exec1, L"タスクリスト(&T)...", 0},
    {MenuCommand::MNU_MN_Exec2, L"ｺﾝﾄﾛｰﾙパネﾙ(&C)...", 0},
    {MenuCommand::MNU_SAVER, L"ｽｸﾘｰﾝｾｲﾊﾞｰの起動(&E)", 0},
    {MenuCommand::None, nullptr, 0},  // SP6
    {MenuCommand::MNU_WINExit, L"Windows の終了(&W)...", 1},
    {MenuCommand::MNU_WINRST, L"ｺﾝﾋﾟｭｰﾀの再起動(&Q)...", 1},
    {MenuCommand::MNU_EXIT, L"パトロール終了(&X)...", 0},
    {MenuCommand::None, nullptr, 0},  // sp7
    {MenuCommand::MNU_Property, L"ﾌﾟﾛﾊﾟﾃｨ(&R)", 0},
};
const int kMenuEntryCount = static_cast<int>(sizeof kMenuEntries / sizeof kMenuEntries[0]);

// The number is an index into kMoves, so its order must stay: "3" gives MNU_LAUNCHER, "10" gives
// MNU_EXIT, and "11" or an empty text gives None.
MenuCommand SpecialMoveCommand(const std::wstring& number) {
    static const MenuCommand kMoves[] = {
        MenuCommand::MNU_NAME,   MenuCommand::MNU_WhatTime, MenuCommand::MNU_TIMERSET, MenuCommand::MNU_LAUNCHER,
        MenuCommand::MNU_SYSTEMInfo, MenuCommand::MNU_JUNBI, MenuCommand::MNU_ABOUT,   MenuCommand::MNU_SAVER,
        MenuCommand::MNU_WINExit, MenuCommand::MNU_WINRST,  MenuCommand::MNU_EXIT,
    };
    // Compared as text with "0".."10": " 5", "05" or "5.0" run nothing.
    for (int n = 0; n <= 10; ++n)
        if (number == std::to_wstring(n)) return kMoves[n];
    return MenuCommand::None;
}

TovuriM::TovuriM() : ui::Form(ui::FormStyle{WS_POPUP, WS_EX_TOOLWINDOW, RGB(192, 192, 192), true}) {
    SetCaption(L"TovuriM");
    // The menu exists before the window does: the check marks are set during start-up.
    bar_ = CreateMenu();
    popup_ = CreatePopupMenu();
    HMENU winEnd = CreatePopupMenu();
    bool winEndAdded = false;
    for (const MenuEntry& e : kMenuEntries) {
        if (e.level == 1) {
            AppendMenuW(winEnd, MF_STRING, static_cast<UINT_PTR>(e.command), e.caption);
            // The submenu is attached at its first row, which fixes its place in the popup; later
            // level 1 rows still show up, being added to the same handle.
            if (!winEndAdded) {
                AppendMenuW(popup_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(winEnd), kWinEndCaption);
                winEndAdded = true;
            }
        } else if (!e.caption) {
            AppendMenuW(popup_, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(popup_, MF_STRING, static_cast<UINT_PTR>(e.command), e.caption);
        }
    }
    AppendMenuW(bar_, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup_), L"MENU");
}

TovuriM::~TovuriM() {
    // The bar owns the popup and the popup its submenu; a window that had it as its menu bar is gone first.
    Unload();
    if (bar_) DestroyMenu(bar_);
}

// The window only has to own the menu and receive messages, so it stays hidden and off the screen.
void TovuriM::OnLoad() {
    Hide();
    Move(-1000, -1000, 1, 1);
}

bool TovuriM::OnKeyDown(int vk, int shift) { return FunctionKeys(vk, shift); }

bool TovuriM::Checked(MenuCommand entry) const {
    return (GetMenuState(popup_, static_cast<UINT>(entry), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

void TovuriM::SetChecked(MenuCommand entry, bool on) {
    CheckMenuItem(popup_, static_cast<UINT>(entry), MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED));
}

// Returns only after the menu has closed and the chosen command has run. TPM_RETURNCMD hands the
// choice back here instead of sending WM_COMMAND; 0 means nothing was chosen.
MenuCommand TovuriM::PopupAt(int xPx, int yPx) {
    if (!Load()) return MenuCommand::None;
    const int chosen = static_cast<int>(TrackPopupMenu(popup_, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD,
                                                       xPx, yPx, 0, hwnd(), nullptr));
    const MenuCommand command = static_cast<MenuCommand>(chosen);
    if (chosen != 0) RunCommand(command);
    return chosen != 0 ? command : MenuCommand::None;
}

void TovuriM::RunSoon(std::function<void()> action) {
    if (!action) return;
    // With no window to post to, the action runs at once, inside this call.
    if (!Load()) {
        action();
        return;
    }
    soon_.push_back(std::move(action));
    PostMessageW(hwnd(), kRunSoon, 0, 0);
}

void TovuriM::RunCommandSoon(MenuCommand command) {
    if (command == MenuCommand::None) return;
    RunSoon([command] { MenuHolder().RunCommand(command); });
}

void TovuriM::PopupSoon(int xPx, int yPx) {
    RunSoon([xPx, yPx] { MenuHolder().PopupAt(xPx, yPx); });
}

LRESULT TovuriM::HandleMessage(UINT msg, WPARAM wp, LPARAM lp) {
    if (msg != kRunSoon) return ui::Form::HandleMessage(msg, wp, lp);
    if (soon_.empty()) return 0;
    // The action stays queued, but its message is used up, so another has to be posted for it.
    if (ui::TickRunning()) {
        // Dispatched by a tick's own event pumping: once more when the tick has returned.
        HWND self = hwnd();
        ui::AfterTicks([self] { PostMessageW(self, kRunSoon, 0, 0); });
        return 0;
    }
    // Taken off the queue before it runs: an action that opens a menu pumps messages, and the next
    // kRunSoon would otherwise find the same action again.
    std::function<void()> action = std::move(soon_.front());
    soon_.pop_front();
    action();
    return 0;
}

TovuriM& MenuHolder() {
    if (!g_holder) g_holder = std::make_unique<TovuriM>();
    g_holder->Load();
    return *g_holder;
}

// Asks without creating or loading the holder, as MenuHolder() would.
bool MenuHolderLoaded() { return g_holder && g_holder->loaded(); }

void InstallMenuHolder(std::unique_ptr<TovuriM> holder) { g_holder = std::move(holder); }

// Unloads the window but keeps the object and its menu with the check marks; the next MenuHolder()
// call loads it again.
void UnloadMenuHolder() {
    if (g_holder) g_holder->Unload();
}

}  // namespace kesomaru
