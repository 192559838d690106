// The pointer and the keyboard on the character: presses, the double-click, tray events,
// the movement keys of a member that stays in place, and the function keys every window
// of the program answers.
#pragma once

namespace kesomaru {

// F2 the screen saver's settings, F3 the screen saver, F4 the Control Panel; true when
// the key was one of them. The shift state is not used.
bool FunctionKeys(int vk, int shift);

// 1 the task list, 2 the Control Panel.
void RunSystemTool(int n);

// A press on the character: left greets, right runs the member's special move.
void MemberClick(int button);

// A tray event: the mouse message the tray reports (513 left press, 516 right press).
void TrayEvent(int message);

// Key-down on the character window (after FunctionKeys): Enter and the movement keys.
void CharacterKeyDown(int vk);

// The movement keys: -1 when vk is none of them, else 0 left, 1 up, 2 right, 3 down.
int MovementDirection(int vk);

}  // namespace kesomaru
