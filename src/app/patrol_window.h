// The character window as the program runs it: its load event is the program's
// start-up, its clock tick drives the alarms, chatter and watches, and closing it
// closes the program.
#pragma once

#include "character/character_window.h"

namespace kesomaru {

class PatrolWindow final : public TovuriC {
public:
    PatrolWindow();

protected:
    void OnLoad() override;
    void OnQueryUnload() override;
    LRESULT HandleMessage(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    bool started_ = false;
    bool sessionEnding_ = false;  // Windows said it ends the session: the close-down shows no box
    bool sessionSaved_ = false;   // saved when Windows asked whether the session may end
};

// Makes the program's character window (replacing any other) and returns it, not yet loaded.
TovuriC& CreatePatrolWindow();

// Makes and loads the character window, which runs start-up: true when the patrol runs.
// Otherwise exitCode is the code to end with: start-up asked to end, or it could not
// start (it threw, or there is no window), and then what it made is gone again, the tray
// badge with it, and a box has said so.
bool StartPatrol(int& exitCode);

}  // namespace kesomaru
