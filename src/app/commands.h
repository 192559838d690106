// The program's commands, reached from the popup menu, the balloon's letter keys, the
// function keys and the members' special moves: one place dispatches them all.
#pragma once

#include "character/menu_holder.h"

namespace kesomaru {

// Runs a command: each begins by closing a balloon that is up.
void RunMenuCommand(MenuCommand command);

// The end of the patrol as the exit command makes it once confirmed, without asking (another
// program asked for it): saved, the farewell, every dialog closed, the message loop ended.
void EndPatrolUnasked();

// The about box: a balloon that is up closes first.
void ShowAboutCommand();

// F2 the screen saver's settings, F3 the screen saver, F4 the Control Panel, in every
// window; true when the key was one of them. The shift state is not used.
bool CommandFunctionKeys(int vk, int shift);

// 1 the task list, 2 the Control Panel.
void RunSystemTool(int n);

// The menu holder as the program runs it: its entries run the commands above.
class AppMenuHolder final : public TovuriM {
public:
    void RunCommand(MenuCommand command) override { RunMenuCommand(command); }
};

}  // namespace kesomaru
