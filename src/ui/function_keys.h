// The function keys every window of the program answers (F2 the screen saver's settings,
// F3 the screen saver, F4 the Control Panel). They run the program's commands, which sit
// above every window, so the program installs what they do; until then no key is taken.
#pragma once

#include <functional>

namespace kesomaru {

// What the keys do: true when vk was one of them. nullptr: none again.
void InstallFunctionKeys(std::function<bool(int vk, int shift)> keys);
// A window's key-down goes here first: true when the key was taken.
bool FunctionKeys(int vk, int shift);

}  // namespace kesomaru
