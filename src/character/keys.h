// The pointer and the keyboard on the character: presses, the double-click, tray events,
// and the movement keys of a member that stays in place. (The function keys every window
// answers are in ui/function_keys.h.)
#pragma once

#include "ui/function_keys.h"

namespace kesomaru {

// A press on the character: left greets, right runs the member's special move.
void MemberClick(int button);

// A tray event: the mouse message the tray reports (513 left press, 516 right press).
void TrayEvent(int message);

// Key-down on the character window (after FunctionKeys): Enter and the movement keys.
void CharacterKeyDown(int vk);

// The movement keys: -1 when vk is none of them, else 0 left, 1 up, 2 right, 3 down.
int MovementDirection(int vk);

}  // namespace kesomaru
