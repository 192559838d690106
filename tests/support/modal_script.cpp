/*
 * Drives a modal window through two thread timers, whose callbacks are dispatched by the message
 * loop that open() runs. A timer callback gets no context of its own, so both reach the current
 * run through g_active, which RunModal sets before opening and puts back afterwards.
 */
#include "support/modal_script.h"

#include <windows.h>

namespace kesomaru {

namespace {

struct Active {
    const std::function<bool()>* step;
    const std::function<bool()>* end;
    ModalRun* run;
    bool oneStepAtATime;
    bool stepping = false;
};
Active* g_active = nullptr;

void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    // A step that pumps messages can let this callback in again; the flag turns that tick away.
    if (!g_active || (g_active->oneStepAtATime && g_active->stepping)) return;
    g_active->stepping = true;
    // The run may be over when the step returns (the step closed the window).
    Active* active = g_active;
    if ((*active->step)()) ++active->run->ran;
    active->stepping = false;
}

void CALLBACK GiveUp(HWND, UINT, UINT_PTR id, DWORD) {
    // Timers repeat, so this one is stopped first and end() is asked just once.
    KillTimer(nullptr, id);
    if (g_active && (*g_active->end)()) g_active->run->gaveUp = true;
}

}  // namespace

void ReleaseModifiers() {
    BYTE ks[256] = {};
    GetKeyboardState(ks);
    ks[VK_CONTROL] = ks[VK_LCONTROL] = 0;
    ks[VK_SHIFT] = ks[VK_LSHIFT] = 0;
    ks[VK_MENU] = ks[VK_LMENU] = 0;
    SetKeyboardState(ks);
}

ModalRun RunModal(const std::function<void()>& open, const std::function<bool()>& step,
                  const std::function<bool()>& end, const ModalOptions& options) {
    ModalRun run;
    Active active{&step, &end, &run, options.oneStepAtATime};
    // Kept so that a run started from within another's step can hand control back to it.
    Active* outer = g_active;
    g_active = &active;
    const UINT_PTR ticking = SetTimer(nullptr, 0, 40, &Tick);
    const UINT_PTR giveUp = SetTimer(nullptr, 0, static_cast<UINT>(options.giveUpMs), &GiveUp);
    open();
    KillTimer(nullptr, ticking);
    KillTimer(nullptr, giveUp);
    g_active = outer;
    if (options.releaseModifiers) ReleaseModifiers();
    return run;
}

}  // namespace kesomaru
