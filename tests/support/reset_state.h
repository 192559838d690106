// One reset for every fixture: the program state as a fresh start writes it, at the
// scale of a 96-dpi screen; and, apart, an empty settings store.
#pragma once

namespace kesomaru {

void ResetState();
void ResetStore();
// Unloading the character window asks the message loop to end; a test that goes on
// drops that request so later loops run. True when there was one.
bool DropQuitMessages();

}  // namespace kesomaru
